// The Vistrel program: the shape library viewer's start-up and event loop.

#include "common/SettingsContext.h"
#include "library-viewer/LibraryPlaces.h"
#include "library-viewer/window/SplashWindow.h"
#include "library-viewer/window/VistrelInstance.h"
#include "library-viewer/window/VistrelWindow.h"
#include "platform/IniProfileStore.h"
#include "platform/ProgramStart.h"
#include "platform/RuntimeFolder.h"
#include "platform/qt/QtPrompter.h"

#include <QApplication>
#include <QStringList>
#include <algorithm>
#include <iostream>

namespace {

constexpr CProgramUsage kUsage{"Vistrel", R"(Vistrel
The shape library viewer: shows the templates of the installation that InstallPath of [Setup]
names in Quorvane/Voltari.ini under $XDG_CONFIG_DIRS (such as /etc/xdg), files them into folders
of the user's own and opens one in VOLTARI.)",
                               "run it on a desktop"};

} // namespace

int main(int argc, char** argv) {
    // The program's own name is left out. The min covers an argc of 0, where argv + 1 would lie
    // beyond the end of the range.
    const std::vector<std::string> programArgs(argv + std::min(argc, 1), argv + argc);
    // Comes before QApplication, so arguments answered here need no desktop; the value is then the
    // exit code.
    if (const std::optional<int> nExit = AnswerBeforeStart(kUsage, programArgs, std::cout, std::cerr))
        return *nExit;
    QApplication app(argc, argv);
    QApplication::setApplicationName("My Library");
    // Stays null until the window exists. The callback below holds it by reference, so a call that
    // comes earlier does nothing, and a later one finds the window.
    CVistrelWindow* pWindow = nullptr;
    const CVistrelInstance instance = ClaimVistrelInstance(UserRuntimeFolder("Quorvane"), [&pWindow] {
        if (pWindow)
            pWindow->BringToFront();
    });
    // A second start leaves here, before it shows a splash or opens a window.
    if (instance.m_bRunsAlready)
        return 0;

    CSplashWindow splash;
    splash.show();
    splash.SetInformation("initializing");
    CQtPrompter prompter(0);
    // Both editions' profiles serve only to find the install path; the viewer's own settings and
    // those of the update component are separate stores.
    const auto pVoltari = CIniProfileStore::ForProgram("Quorvane", "Voltari");
    const auto pVoltariForLumbrae = CIniProfileStore::ForProgram("Quorvane", "Voltari for Lumbrae");
    const auto pSettings = CIniProfileStore::ForProgram("Quorvane", "Vistrel");
    const auto pUpdateSettings = CIniProfileStore::ForProgram("Lumbrae", "Vistrel2");
    // The prompter, the stores and the splash are declared before the window, so they are
    // destroyed after it.
    CVistrelWindow window({prompter, *pSettings, *pUpdateSettings,
                           ReadInstallPath(*pVoltari, *pVoltariForLumbrae),
                           GetSettingsContext().m_programFolder, DatabaseFile(), VISTREL_VERSION, &splash});
    pWindow = &window;
    // The caption carries the first argument, which the design program never gives.
    if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
        window.setWindowTitle("My Library " + arguments[1]);
    // When the start fails, the program ends with exit code 1, without showing the window or
    // entering the event loop.
    if (!window.Start())
        return 1;
    window.show();
    return QApplication::exec();
}
