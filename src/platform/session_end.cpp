#include "platform/session_end.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmaroon {

namespace {

// The two ends of the pipe from the signal handler to the event queue.
int signalPipe[2] = {-1, -1};

void noteSignal(int number) {
    // Only what is safe in a signal handler: one write of one byte, errno kept.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    (void)!::write(signalPipe[1], &byte, 1);
    errno = saved;
}

struct Watch {
    std::function<void()> save, end;
    QSocketNotifier* notifier = nullptr;
    QMetaObject::Connection commit;
    struct sigaction oldTerm {
    }, oldHangUp{};
};

Watch& watch() {
    static Watch w;
    return w;
}

// Cancels the toolkit's own modal dialogs, top first: their loops end, so the
// program's can.
void cancelModalDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
}

void signalArrived() {
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {}
    Watch& w = watch();
    if (!w.end) return;
    const std::function<void()> end = std::move(w.end);
    w.end = nullptr;  // a second signal while the program ends changes nothing
    end();
    cancelModalDialogs();
}

}  // namespace

void watchSessionEnd(std::function<void()> save, std::function<void()> end) {
    stopWatchingSessionEnd();
    Watch& w = watch();
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    // A signal that came after an earlier watch ended is not this session's.
    char stale[16];
    while (::read(signalPipe[0], stale, sizeof stale) > 0) {}
    w.save = std::move(save);
    w.end = std::move(end);
    w.notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(w.notifier, &QSocketNotifier::activated, w.notifier, [] { signalArrived(); });
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        w.commit = QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager&) {
            if (watch().save) watch().save();
        });

    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &w.oldTerm);
    ::sigaction(SIGHUP, &action, &w.oldHangUp);
}

void stopWatchingSessionEnd() {
    Watch& w = watch();
    if (!w.notifier) return;
    ::sigaction(SIGTERM, &w.oldTerm, nullptr);
    ::sigaction(SIGHUP, &w.oldHangUp, nullptr);
    QObject::disconnect(w.commit);
    delete w.notifier;
    w.notifier = nullptr;
    w.save = nullptr;
    w.end = nullptr;
}

}  // namespace velmaroon
