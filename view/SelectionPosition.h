#pragma once
// Where the selection stands: its unrotated frame in millimetres (lowest x and y, and the extents)
// and the frame's angle, for the mirror commands and the position dialog.

struct CSelectionPosition {
    bool m_bFrame = false; // the frame round two or more objects
    double m_dLeft = 0.0;
    double m_dTop = 0.0;
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
    double m_dAngle = 0.0;
    // Clear for a single line, an image or a metafile: the angle then reads 0.
    bool m_bAngleValid = true;
};
