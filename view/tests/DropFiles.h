#pragma once
// Files dragged onto a window and dropped there, as a file manager hands them over.

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <string>
#include <vector>

// True when the window took the drag and the drop.
inline bool DropFiles(QWidget& target, const std::vector<std::string>& paths,
                      const QPointF& at = {200, 200}) {
    QList<QUrl> urls;
    for (const std::string& strPath : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(strPath));
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &drop);
    QCoreApplication::processEvents();
    return enter.isAccepted() && drop.isAccepted();
}
