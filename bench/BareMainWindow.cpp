// The start-up benchmark's peer: a bare Qt program of the same build that shows a main window with
// a menu bar and paints it.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu("&File")->addAction("E&xit", &app, &QApplication::quit);
    window.resize(1024, 768);
    window.show();
    return QApplication::exec();
}
