// The mark program: the tracing program's start-up and event loop.

#include "platform/ProgramStart.h"
#include "tracer/window/MarkApp.h"
#include "tracer/window/MarkNames.h"
#include "tracer/window/MarkPrompter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <iostream>

namespace {

constexpr CProgramUsage kUsage{"mark", R"(mark [-O<window>] [FILE.ZMK]
Traces pictures into outlines for the cutting plotter, and opens the data file (.ZMK) named.
  -O<window>  the number of the design program's window that started it (also /O<window>))",
                               "run it on a desktop"};

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> programArgs(argv + std::min(argc, 1), argv + argc);
    if (const std::optional<int> nExit = AnswerBeforeStart(kUsage, programArgs, std::cout, std::cerr))
        return *nExit;
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(
        QString::fromUtf8(mark::kAppName.data(), qsizetype(mark::kAppName.size())));
    // Qt has taken its own options out of the arguments by now.
    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        args.push_back(QFile::encodeName(arguments[i]).toStdString());
    const std::unique_ptr<CPrompter> pBoxes = mark::MarkMessageBoxes();
    const std::filesystem::path programFolder =
        QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath()).toStdString();
    const std::unique_ptr<mark::CMarkApp> pApp = mark::StartMark({std::move(args), programFolder, *pBoxes});
    if (!pApp)
        return 1;
    return QApplication::exec();
}
