#include "platform/qt_platform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <fontconfig/fontconfig.h>

#include <thread>

#include "platform/qt_platform_internal.h"
#include "platform/qt_program_style.h"
#include "platform/qt_widgets.h"
#include "runtime/messages.h"

namespace velmaroon {

namespace {

QtPlatform* lastPlatform = nullptr;

}  // namespace

Qt::Key qtKeyFor(int virtualKey) {
    switch (virtualKey) {
    case VK_TAB: return Qt::Key_Tab;
    case VK_BACKTAB: return Qt::Key_Backtab;
    case VK_NEWLINE: return Qt::Key_Return;
    case VK_ENTER: return Qt::Key_Enter;
    case VK_ESC: return Qt::Key_Escape;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_SPACE: return Qt::Key_Space;
    case VK_BACKSPACE: return Qt::Key_Backspace;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PAGEUP: return Qt::Key_PageUp;
    case VK_PAGEDOWN: return Qt::Key_PageDown;
    case VK_F1: return Qt::Key_F1;
    case VK_F10: return Qt::Key_F10;
    default: return Qt::Key_unknown;
    }
}

// --- The platform ----------------------------------------------------------------------------

QtPlatform::QtPlatform() { lastPlatform = this; }

QtPlatform::~QtPlatform() {
    for (auto& [h, n] : natives_)
        if (n.type == NativeType::TopLevel && n.widget) delete n.widget.data();
    if (helpWindow_) delete helpWindow_.data();
    if (lastPlatform == this) lastPlatform = nullptr;
}

QtPlatform* QtPlatform::instance() { return lastPlatform; }

QtPlatform::Native* QtPlatform::find(WindowHandle window) { return const_cast<Native*>(native(window)); }

const QtPlatform::Native* QtPlatform::native(WindowHandle window) const {
    auto it = natives_.find(window);
    return it == natives_.end() || !it->second.widget ? nullptr : &it->second;
}

QWidget* QtPlatform::widget(WindowHandle window) const {
    const Native* n = native(window);
    return n ? n->widget.data() : nullptr;
}

WindowHandle QtPlatform::handleOf(const QWidget* w) const {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(handleProperty);
        if (v.isValid()) return static_cast<WindowHandle>(v.toULongLong());
    }
    return 0;
}

QImage* QtPlatform::backingImage(WindowHandle client) {
    auto it = backing_.find(client);
    if (it == backing_.end()) return nullptr;
    if (auto* c = dynamic_cast<ClientWidget*>(widget(client))) c->makeBacking();
    return &it->second;
}

void QtPlatform::setErrorBoxObserver(std::function<void(QMessageBox&)> observer) {
    errorBoxObserver_ = std::move(observer);
}

QWidget* QtPlatform::helpWindow() const { return helpWindow_.data(); }
int QtPlatform::helpPanelShown() const { return helpPanelShown_; }

int QtPlatform::pixelsX(int dialogUnits) const {
    const QFontMetrics fm(QApplication::font());
    return (dialogUnits * fm.averageCharWidth() + 2) / 4;
}

int QtPlatform::pixelsY(int dialogUnits) const {
    const QFontMetrics fm(QApplication::font());
    return (dialogUnits * fm.height() + 4) / 8;
}

std::unique_ptr<Platform> createQtPlatform(int argc, char** argv) {
    if (!QApplication::instance()) {
        // The first control of the main window needs a font, and the toolkit's first
        // font reads the system's font configuration: its files and caches, about a
        // third of all the work before the first window is painted. It is read here,
        // in a thread of its own, while the toolkit connects to the window system;
        // the toolkit then finds it read. Reading it twice at once is safe, only
        // wasteful, and the join below keeps that from happening.
        std::thread fontConfiguration([] { FcInit(); });
        static int storedArgc = 0;
        static char* fallback[] = {const_cast<char*>("velmaroon"), nullptr};
        storedArgc = argc > 0 ? argc : 1;
        new QApplication(storedArgc, argc > 0 ? argv : fallback);
        // The program speaks Dutch: so do the toolkit's own dialogs (the file dialog
        // of "PDF-bestand" and "Zoeken", the printer set-up) where the system has
        // the toolkit's Dutch texts.
        auto* dutch = new QTranslator(QCoreApplication::instance());
        if (dutch->load(QStringLiteral("qtbase_nl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(dutch);
        else delete dutch;
        fontConfiguration.join();
        useProgramStyle();
    }
    return std::make_unique<QtPlatform>();
}

void processPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace velmaroon
