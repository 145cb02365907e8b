#include "platform/session_claim.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/qt_platform_internal.h"
#include "platform/qt_text.h"

namespace velmaroon {

namespace {

constexpr const char* lockFileName = "velto.lck";
constexpr std::string_view raiseRequest = "naar voren\n";
constexpr std::string_view raisedAnswer = "gedaan\n";

struct Claim {
    int lockFd = -1;
    int serverFd = -1;
    QSocketNotifier* notifier = nullptr;
    std::function<void()> bringForward;
};

Claim& claim() {
    static Claim c;
    return c;
}

// The socket's address: one per data folder and user, the folder by its real
// path so that two spellings of one folder meet. An abstract name (Linux): no
// file is left behind when a session ends without closing it.
sockaddr_un socketAddress(const std::string& folder, socklen_t& length) {
    QString real = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
    if (real.isEmpty()) real = QString::fromStdString(folder);
    const QByteArray hash = QCryptographicHash::hash(real.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    const std::string name = "velmaroon-" + std::to_string(::getuid()) + "-" + hash.toStdString();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] = 0: abstract
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

bool flockWaiting(int fd, int how) {
    while (::flock(fd, how) != 0)
        if (errno != EINTR) return false;
    return true;
}

// Reads up to a line feed, waiting at most `milliseconds` for each piece.
std::string readLine(int fd, int milliseconds) {
    std::string line;
    while (line.size() < 64 && (line.empty() || line.back() != '\n')) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, milliseconds) <= 0) break;
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        line += c;
    }
    return line;
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A session that asks, of the same user: the window comes forward, and the
// answer goes back.
void answerRequests() {
    Claim& c = claim();
    for (;;) {
        const int client = ::accept4(c.serverFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR) continue;
            return;  // none waiting any more
        }
        ucred peer{};
        socklen_t size = sizeof peer;
        const bool sameUser =
            ::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
        if (sameUser && readLine(client, 1000) == raiseRequest && c.bringForward) {
            c.bringForward();
            writeAll(client, raisedAnswer);
        }
        ::close(client);
    }
}

// Asks the session that listens to bring its window forward; true when it did.
bool askToBringForward(const sockaddr_un& address, socklen_t length) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool done = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        writeAll(fd, raiseRequest);
        done = readLine(fd, 3000) == raisedAnswer;
    }
    ::close(fd);
    return done;
}

// Listens for the requests of later starts; nothing when another session listens.
void listen(const sockaddr_un& address, socklen_t length) {
    Claim& c = claim();
    c.serverFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (c.serverFd < 0) return;
    if (::bind(c.serverFd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(c.serverFd, 4) != 0) {
        ::close(c.serverFd);
        c.serverFd = -1;
        return;
    }
    c.notifier = new QSocketNotifier(c.serverFd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(c.notifier, &QSocketNotifier::activated, c.notifier, [] { answerRequests(); });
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
    socklen_t length = 0;
    const sockaddr_un address = socketAddress(folder, length);
    if (!alone) {
        found.otherSession = true;
        found.broughtForward = askToBringForward(address, length);
    } else if (c.lockFd < 0 && askToBringForward(address, length)) {
        // No lock to be had (a folder that may not be written): a session that
        // answers on the socket is there all the same.
        found.otherSession = found.broughtForward = true;
    }
    listen(address, length);
    return found;
}

void releaseDataFolder() {
    Claim& c = claim();
    delete c.notifier;
    c.notifier = nullptr;
    if (c.serverFd >= 0) {
        ::close(c.serverFd);
        c.serverFd = -1;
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
