// The VOLTARI program: the design program's start-up and event loop.

#include "app/DesignDocument.h"
#include "app/HeadlessBatch.h"
#include "app/MainApp.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <clocale>

namespace {

std::vector<std::string> ArgumentsAfterProgram(int argc, char** argv) {
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

} // namespace

int main(int argc, char** argv) {
    SelectPlatformForBatch(ArgumentsAfterProgram(argc, argv));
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
