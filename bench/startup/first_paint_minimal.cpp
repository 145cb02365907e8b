// The smallest program with a window of the toolkit: one empty widget, ended when
// it has first been painted. 640 x 480, or with the argument "program-size" the
// size the program's main window takes at a first start: three quarters of the
// screen, at most 1440 x 1200. With "program-size-menu" the window of that size
// also has a menu bar with the program's five menu titles: the least any window
// with text pays, the toolkit's font set-up (reading the system's font
// configuration) and the drawing of a line of text.
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "startup/first_paint.h"

namespace {
void watchForFirstPaint() { velmaroon::bench::watchForFirstPaint(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(watchForFirstPaint)

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    const bool menu = argc > 1 && std::strcmp(argv[1], "program-size-menu") == 0;
    if (menu) {
        auto* bar = new QMenuBar(&window);
        for (const char* title : {"&Velmaroon", "&Aspecten", "&Relaties", "&Solars", "&Help"}) bar->addMenu(title);
    }
    if (argc > 1 && (menu || std::strcmp(argv[1], "program-size") == 0)) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window.resize(std::min(screen.width() * 3 / 4, 1440), std::min(screen.height() * 3 / 4, 1200));
    } else {
        window.resize(640, 480);
    }
    window.show();
    return application.exec();
}
