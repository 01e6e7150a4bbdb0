// mark as the user drives it through an exchange with the design program: once the image that
// came shows, it is converted (1030), and the outline goes back on "Einfügen beim Verlassen"
// (32790).

#include "tracer/window/MainFrame.h"
#include "tracer/window/MarkApp.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkMain.h"
#include "tracer/window/MarkView.h"

#include <QTimer>

int main(int argc, char** argv) {
    return mark::MarkMain(argc, argv, [](mark::CMarkApp& app) {
        auto* pUser = new QTimer(&app.MainFrame());
        QObject::connect(pUser, &QTimer::timeout, &app.MainFrame(), [&app] {
            if (app.View().GetMode() == mark::CMarkView::modeImage)
                app.MainFrame().DispatchCommand(mark::IDC_CONVERT);
            if (app.View().GetMode() == mark::CMarkView::modeOutline)
                app.MainFrame().DispatchCommand(mark::ID_INSERT_AND_EXIT);
        });
        pUser->start(50);
    });
}
