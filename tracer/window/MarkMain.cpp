#include "tracer/window/MarkMain.h"

#include "tracer/window/MainFrame.h"
#include "tracer/window/MarkApp.h"
#include "tracer/window/MarkNames.h"
#include "tracer/window/MarkPrompter.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace mark {

namespace {

// The program ends with its main window. Qt ends it by itself only when a primary window closes,
// and a window that the design program owns is none.
class CEndWithWindow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Hide && !pEvent->spontaneous())
            QCoreApplication::quit();
        return QObject::eventFilter(pWatched, pEvent);
    }
};

} // namespace

int MarkMain(int argc, char** argv, const std::function<void(CMarkApp&)>& onStarted) {
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kAppName.data(), qsizetype(kAppName.size())));
    // Qt has taken its own options out of the arguments by now.
    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        args.push_back(QFile::encodeName(arguments[i]).toStdString());
    const std::unique_ptr<CPrompter> pBoxes = MarkMessageBoxes();
    const std::filesystem::path programFolder =
        QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath()).toStdString();
    const std::unique_ptr<CMarkApp> pApp = StartMark({std::move(args), programFolder, *pBoxes});
    if (!pApp)
        return 1;
    CEndWithWindow endWithWindow;
    pApp->MainFrame().installEventFilter(&endWithWindow);
    if (onStarted)
        onStarted(*pApp);
    return QApplication::exec();
}

} // namespace mark
