// The smallest program with a window of the toolkit: one empty widget of the main
// window's default size, ended when it has first been painted.
#include <QApplication>
#include <QWidget>

#include "startup/first_paint.h"

namespace {
void watchForFirstPaint() { velmaroon::bench::watchForFirstPaint(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(watchForFirstPaint)

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return application.exec();
}
