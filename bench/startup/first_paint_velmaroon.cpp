// The program as a user starts it, ended when its main window has first been
// painted. The data folder is the one given (an empty folder: a first start).
#include <QCoreApplication>

#include "app/startup.h"
#include "startup/first_paint.h"

namespace {
void watchForFirstPaint() { velmaroon::bench::watchForFirstPaint(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(watchForFirstPaint)

int main(int argc, char** argv) {
    velmaroon::StartOptions options;
    if (argc > 1) options.dataFolder = argv[1];
    return velmaroon::runProgram({}, options);
}
