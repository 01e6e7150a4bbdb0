#pragma once
// The registration mark dialog's layout preview: the frame (the sheet) fitted into the layout
// area, and on it the marks' guide lines, the marks and their numbers, drawn off screen.

#include "output/RegMarkSettings.h"

#include <QImage>
#include <QWidget>

class CLayoutPreviewCtrl : public QWidget {
public:
    explicit CLayoutPreviewCtrl(QWidget* pParent = nullptr);

    // The record it shows stays the caller's.
    void Attach(const CRegMarkSettings& marks) { m_pMarks = &marks; }
    // The frame and the document's extents, millimetres.
    void SetFrame(double dWidth, double dHeight, double dXExtent, double dYExtent);

    // Pixels per millimetre of the frame fitted into the area less 8 pixels.
    double GetScale() const;
    // The picture of the fitted frame.
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    const CRegMarkSettings* m_pMarks = nullptr;
    double m_dFrameWidth = 210.0;
    double m_dFrameHeight = 297.0;
    double m_dXExtent = 210.0;
    double m_dYExtent = 297.0;
};
