#pragma once
// Ends the process as soon as its first window has been painted: at the first
// paint event a zero timer is queued, which runs once the toolkit has finished
// that painting and handed the picture to the window system. The programs of this
// folder measure, as whole processes, the time from launch to the first painted
// window (bench/startup_bench.cpp runs them).
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdlib>
#include <unistd.h>

namespace velmaroon::bench {

class FirstPaintWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [] { _exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

// Watches the application object from its construction on, wherever that happens.
// With FIRST_PAINT_STAY set in the environment the program stays open instead
// (bench/damage_clock measures it from outside, and its idle memory).
inline void watchForFirstPaint() {
    if (std::getenv("FIRST_PAINT_STAY")) return;
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatcher);
}

}  // namespace velmaroon::bench
