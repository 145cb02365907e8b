#include "platform/qt_platform_internal.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "platform/qt_text.h"
#include "runtime/window.h"
#include "base/strings.h"
#include "runtime/messages.h"

namespace velmaroon {

void QtPlatform::runModalLoop(WindowHandle window) {
    // While a quit unwinds the running loops, a window opened on the way out does not
    // start a loop of its own.
    if (quitting_) return;
    QEventLoop loop;
    loops_.push_back({window, &loop});
    loop.exec(QEventLoop::AllEvents);
    std::erase_if(loops_, [&](const Loop& l) { return l.loop == &loop; });
    if (loops_.empty()) quitting_ = false;
}

void QtPlatform::endModalLoop(WindowHandle window) {
    for (auto it = loops_.rbegin(); it != loops_.rend(); ++it)
        if (it->window == window) {
            it->loop->exit(0);
            return;
        }
}

void QtPlatform::endAllLoops() {
    if (loops_.empty()) return;
    quitting_ = true;
    for (Loop& l : loops_) l.loop->exit(0);
}

void QtPlatform::postQuit() {
    QTimer::singleShot(0, qApp, [] { handleQuitMessage(true); });
}

namespace {
// On the offscreen platform nobody can answer a box: without an observer its text goes
// to the error stream instead.
bool unattended() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }
}  // namespace

void QtPlatform::errorBox(std::string_view title, std::string_view text) {
    // A box opened while a quit unwinds the loops (the system ending the session)
    // would hold the end until someone answers it: its text goes to the error stream.
    if (quitting_ || (!errorBoxObserver_ && unattended())) {
        std::fprintf(stderr, "%.*s:\n%.*s\n", static_cast<int>(title.size()), title.data(),
                     static_cast<int>(text.size()), text.data());
        return;
    }
    QMessageBox box(QMessageBox::Critical, toQString(title), toQString(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    if (errorBoxObserver_) errorBoxObserver_(box);
    box.exec();
}

void QtPlatform::setFileDialogAnswerer(std::function<String(std::string_view, const String&)> answerer) {
    fileDialogAnswerer_ = std::move(answerer);
}

String QtPlatform::fileOpenDialog(std::string_view title, const String& initialName) {
    if (fileDialogAnswerer_) return fileDialogAnswerer_(title, initialName);
    if (unattended()) return String();
    const QString name = toQString(initialName);
    // A pattern such as "*.BMP" becomes the filter, in either letter case.
    QString filter;
    if (name.startsWith("*.")) filter = QStringLiteral("(%1 %2)").arg(name.toLower(), name.toUpper());
    const QString chosen =
        QFileDialog::getOpenFileName(activeWidget(), toQString(title), filter.isEmpty() ? name : QString(), filter);
    if (chosen.isEmpty()) return String();
    return fromQString(QDir::toNativeSeparators(chosen));
}

String QtPlatform::fileSaveDialog(std::string_view title, const String& initialName) {
    // Tests answer save dialogs as they answer open dialogs.
    if (fileDialogAnswerer_) return fileDialogAnswerer_(title, initialName);
    if (unattended()) return String();
    const QString chosen = QFileDialog::getSaveFileName(activeWidget(), toQString(title), toQString(initialName));
    if (chosen.isEmpty()) return String();
    return fromQString(QDir::toNativeSeparators(chosen));
}

}  // namespace velmaroon
