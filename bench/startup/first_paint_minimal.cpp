// The smallest program with a window of the toolkit: one empty widget, ended when
// it has first been painted. 640 x 480, or with the argument "program-size" the
// size the program's main window takes at a first start: three quarters of the
// screen, at most 1440 x 1200.
#include <QApplication>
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
    if (argc > 1 && std::strcmp(argv[1], "program-size") == 0) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window.resize(std::min(screen.width() * 3 / 4, 1440), std::min(screen.height() * 3 / 4, 1200));
    } else {
        window.resize(640, 480);
    }
    window.show();
    return application.exec();
}
