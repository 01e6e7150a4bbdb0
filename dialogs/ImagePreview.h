#pragma once
// The preview pane of the image file dialog: the highlighted file read through the same import as
// the command uses, but quietly (no document, no message boxes, no progress bar, not stopped by the
// process-wide Escape), and shown reduced to the pane. A new highlight, or the dialog closing, drops
// a read under way; a file the import refuses shows an empty pane.

#include "exchange/ImageFormatList.h"

#include <QImage>
#include <QWidget>
#include <optional>
#include <string>

class CImagePreview : public QWidget {
public:
    static constexpr int kSide = 200; // pixels

    CImagePreview(const CProfileStore* pProfile, QWidget* pParent);

    void Show(const std::string& strPath);
    // What the pane shows: null when it shows nothing.
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void Read(const std::string& strPath);

    CImageFormatList m_formats;
    QImage m_picture;
    std::optional<std::string> m_strNext;
    bool m_bReading = false;
    bool m_bStop = false;
};
