#pragma once

// An axis-parallel rectangle of the model in millimetres: the bounding box of a drawing object.
struct CRectD {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};
