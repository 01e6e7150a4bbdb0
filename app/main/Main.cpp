// The VOLTARI program: the design program's start-up and event loop.

#include "app/DesignDocument.h"
#include "app/HeadlessBatch.h"
#include "app/MainApp.h"
#include "platform/ProgramStart.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <clocale>
#include <iostream>

namespace {

constexpr CProgramUsage kUsage{"VOLTARI", R"(VOLTARI [/CONVERT [/COMMANDLINE] [/LINEONLY]] [/DEMO] [FILE...]
Design and cut for cutting plotters. Opens the designs (.ZVD), memory-card files (.ZVP) and DXF
drawings named, and places a template (.ZVT) into the active design; a VOLTARI that runs already
takes the first file instead. Switches begin with "/" or "-", in any case:
  /CONVERT      read each metafile (.WMF) named into a new design
  /COMMANDLINE  with /CONVERT: convert without a window, save each design beside its metafile
                (FILE.ZVD) and end; no display is needed
  /LINEONLY     with /CONVERT: keep only the metafile's cut lines
  /DEMO         start in demonstration mode)",
                               "run it on a desktop, or use /CONVERT /COMMANDLINE to convert metafiles "
                               "into designs without one"};

std::vector<std::string> ArgumentsAfterProgram(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> programArgs = ArgumentsAfterProgram(argc, argv);
    // The batch conversion runs without a display.
    SelectPlatformForBatch(programArgs);
    if (const std::optional<int> nExit = AnswerBeforeStart(kUsage, programArgs, std::cout, std::cerr))
        return *nExit;
    QApplication qtApp(argc, argv);
    // Numbers in files and plotter commands are written with '.', whatever the user's locale; the
    // program's own helpers apply the user's decimal separator where the user sees numbers.
    std::setlocale(LC_NUMERIC, "C");

    // Qt has taken its own options out of the arguments by now.
    std::vector<std::string> args;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        args.push_back(QFile::encodeName(arguments[i]).toStdString());
    CMainApp app(std::move(args), QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString(),
                 std::make_unique<CDesignFactory>());
    if (!app.InitInstance())
        return app.ExitCode();
    return QApplication::exec();
}
