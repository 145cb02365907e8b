#include "platform/session_claim.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/qt_platform_internal.h"
#include "platform/qt_text.h"

namespace velmaroon {

namespace {

constexpr const char* lockFileName = "velto.lck";
constexpr const char* raiseRequest = "naar voren\n";
constexpr const char* raisedAnswer = "gedaan\n";

struct Claim {
    int lockFd = -1;
    QLocalServer* server = nullptr;
    std::function<void()> bringForward;
};

Claim& claim() {
    static Claim c;
    return c;
}

// The socket's name: one per data folder and user, the folder by its real path
// so that two spellings of one folder meet.
QString socketName(const std::string& folder) {
    QString real = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
    if (real.isEmpty()) real = QString::fromStdString(folder);
    const QByteArray hash = QCryptographicHash::hash(real.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("velmaroon-%1-%2").arg(QString::number(::getuid()), QString::fromLatin1(hash));
}

bool flockWaiting(int fd, int how) {
    while (::flock(fd, how) != 0)
        if (errno != EINTR) return false;
    return true;
}

// A session that asks: the window comes forward, and the answer goes back.
void answerRequests(QLocalServer* server) {
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                if (!socket->canReadLine()) return;
                const QByteArray line = socket->readLine();
                if (line == raiseRequest && claim().bringForward) {
                    claim().bringForward();
                    socket->write(raisedAnswer);
                    socket->flush();
                }
                socket->disconnectFromServer();
            });
        }
    });
}

// Asks the session that listens to bring its window forward; true when it did.
bool askToBringForward(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(2000)) return false;
    socket.write(raiseRequest);
    if (!socket.waitForBytesWritten(2000)) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(3000)) return false;
    return socket.readLine() == raisedAnswer;
}

}  // namespace

FolderClaim claimDataFolder(const std::string& folder, std::function<void()> bringForward) {
    releaseDataFolder();
    Claim& c = claim();
    c.bringForward = std::move(bringForward);
    FolderClaim found;
    const std::string lockPath = (std::filesystem::path(folder) / lockFileName).string();
    c.lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    bool alone = true;
    if (c.lockFd >= 0) {
        // Every session holds the lock shared: only a start with no other session
        // running can take it exclusively for a moment.
        if (::flock(c.lockFd, LOCK_EX | LOCK_NB) != 0) alone = errno != EWOULDBLOCK;
        flockWaiting(c.lockFd, LOCK_SH);
    }
    const QString name = socketName(folder);
    if (!alone) {
        found.otherSession = true;
        found.broughtForward = askToBringForward(name);
    } else if (c.lockFd < 0 && askToBringForward(name)) {
        // No lock to be had (a folder that may not be written): a session that
        // answers on the socket is there all the same.
        found.otherSession = found.broughtForward = true;
        alone = false;
    }
    c.server = new QLocalServer(QCoreApplication::instance());
    c.server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a session that ended without closing it (a crash) is
    // taken over; one of a running session is left to it.
    if (alone) QLocalServer::removeServer(name);
    if (c.server->listen(name)) answerRequests(c.server);
    return found;
}

void releaseDataFolder() {
    Claim& c = claim();
    if (c.server) {
        c.server->close();
        delete c.server;
        c.server = nullptr;
    }
    if (c.lockFd >= 0) {
        ::close(c.lockFd);
        c.lockFd = -1;
    }
    c.bringForward = nullptr;
}

void bringWindowForward(WindowHandle window) {
    QtPlatform* platform = QtPlatform::instance();
    QWidget* main = platform ? platform->widget(window) : nullptr;
    if (!main) return;
    if (main->isMinimized()) main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    main->show();
    // The window first, then the dialogs open over it, each above its owner.
    std::vector<std::pair<int, QWidget*>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isWindow()) continue;
        int depth = 0;
        for (QWidget* owner = w->parentWidget(); owner; owner = owner->parentWidget()) ++depth;
        if (w == main) depth = -1;
        windows.emplace_back(depth, w);
    }
    std::stable_sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QWidget* active = main;
    for (auto& [depth, w] : windows) {
        w->raise();
        if (w->isEnabled()) active = w;
    }
    active->activateWindow();
}

bool askGoOnOrStop(const std::string& title, const std::string& text, const std::string& goOn,
                   const std::string& stop) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s:\n%s\n", title.c_str(), text.c_str());
        return true;
    }
    QMessageBox box(QMessageBox::Warning, toQString(std::string_view(title)), toQString(std::string_view(text)));
    QPushButton* goOnButton = box.addButton(toQString(std::string_view(goOn)), QMessageBox::AcceptRole);
    QPushButton* stopButton = box.addButton(toQString(std::string_view(stop)), QMessageBox::RejectRole);
    box.setDefaultButton(stopButton);
    box.setEscapeButton(stopButton);
    box.exec();
    return box.clickedButton() == goOnButton;
}

}  // namespace velmaroon
