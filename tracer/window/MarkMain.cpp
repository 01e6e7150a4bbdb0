#include "tracer/window/MarkMain.h"

#include "tracer/window/MarkApp.h"
#include "tracer/window/MarkNames.h"
#include "tracer/window/MarkPrompter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace mark {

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
    if (onStarted)
        onStarted(*pApp);
    return QApplication::exec();
}

} // namespace mark
