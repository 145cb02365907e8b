#include "platform/qt_platform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "platform/help_pages.h"
#include "platform/qt_platform_internal.h"
#include "platform/qt_text.h"
#include "runtime/help.h"
#include "runtime/window.h"
#include "runtime/windows.h"

namespace velmaroon {

namespace {

QtPlatform* lastPlatform = nullptr;

const char* handleProperty = "velmaroonHandle";

void tagWidget(QWidget* w, WindowHandle h) { w->setProperty(handleProperty, QVariant::fromValue<qulonglong>(h)); }

// The runtime's key message for a Qt key event.
struct KeyMessage {
    int flags = 0;
    int character = 0;
    int virtualKey = 0;
};

KeyMessage translateKey(const QKeyEvent& e) {
    KeyMessage k;
    switch (e.key()) {
    case Qt::Key_Tab: k.virtualKey = (e.modifiers() & Qt::ShiftModifier) ? VK_BACKTAB : VK_TAB; break;
    case Qt::Key_Backtab: k.virtualKey = VK_BACKTAB; break;
    case Qt::Key_Return: k.virtualKey = VK_NEWLINE; break;
    case Qt::Key_Enter: k.virtualKey = VK_ENTER; break;
    case Qt::Key_Escape: k.virtualKey = VK_ESC; break;
    case Qt::Key_Left: k.virtualKey = VK_LEFT; break;
    case Qt::Key_Right: k.virtualKey = VK_RIGHT; break;
    case Qt::Key_Up: k.virtualKey = VK_UP; break;
    case Qt::Key_Down: k.virtualKey = VK_DOWN; break;
    case Qt::Key_Space: k.virtualKey = VK_SPACE; break;
    case Qt::Key_Backspace: k.virtualKey = VK_BACKSPACE; break;
    case Qt::Key_Delete: k.virtualKey = VK_DELETE; break;
    case Qt::Key_Home: k.virtualKey = VK_HOME; break;
    case Qt::Key_End: k.virtualKey = VK_END; break;
    case Qt::Key_PageUp: k.virtualKey = VK_PAGEUP; break;
    case Qt::Key_PageDown: k.virtualKey = VK_PAGEDOWN; break;
    case Qt::Key_F1: k.virtualKey = VK_F1; break;
    default: break;
    }
    if (k.virtualKey) k.flags |= KC_VIRTUALKEY;
    const QString text = e.text();
    if (!text.isEmpty() && text[0].unicode() >= ' ' && text[0].unicode() != 0x7F) {
        k.flags |= KC_CHAR;
        k.character = static_cast<unsigned char>(fromQString(text.left(1)).first());
    }
    if (e.modifiers() & Qt::ShiftModifier) k.flags |= KC_SHIFT;
    if (e.modifiers() & Qt::ControlModifier) k.flags |= KC_CTRL;
    if (e.modifiers() & Qt::AltModifier) k.flags |= KC_ALT;
    if (e.type() == QEvent::KeyRelease) k.flags |= KC_KEYUP;
    return k;
}

QImage pictureImage(const PictureResource& p) {
    if (p.pixels && p.width > 0 && p.height > 0) {
        QImage image(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.width * 4, QImage::Format_ARGB32);
        return image.copy();
    }
    if (p.fileBytes && p.fileSize > 0) return QImage::fromData(p.fileBytes, static_cast<int>(p.fileSize));
    return QImage();
}

// --- Widgets ---------------------------------------------------------------------------------

// After a window's height changed by dy, its child widgets move with the lower edge:
// their positions are measured from there.
void keepChildrenAtBottom(QWidget& window, int dy) {
    for (QObject* o : window.children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) w->move(w->x(), w->y() + dy);
}

// Frames and dialogs.
class TopLevelWidget : public QWidget {
public:
    TopLevelWidget(WindowHandle handle, bool frame) : handle_(handle), frame_(frame) {
        setWindowFlag(Qt::Window);
        if (!frame) setWindowFlag(Qt::Dialog);
        setFocusPolicy(Qt::NoFocus);
    }
    WindowHandle handle_;
    bool frame_;
    bool ready = false;
    // WM_PAINT goes to the program when the window itself needs it (shown, resized,
    // invalidated), not each time the toolkit repaints it behind a changing control.
    bool paintPending = true;
    QWidget* client = nullptr;
    QMenuBar* menuBar = nullptr;

    void layoutFrame();
    // Brings the children in line with the current size (also while hidden, when the
    // toolkit sends no resize events) and reports a new size once.
    void syncSize() {
        if (size() == known_) return;
        const int dy = height() - known_.height();
        const bool first = !known_.isValid();
        known_ = size();
        paintPending = true;
        if (frame_) {
            layoutFrame();
        } else if (!first && dy != 0) {
            keepChildrenAtBottom(*this, dy);
        }
        if (ready && !first) reportPositionChanged(handle_, SWP_SIZE);
    }
    void syncPosition() {
        if (pos() == knownPosition_) return;
        knownPosition_ = pos();
        if (ready) reportPositionChanged(handle_, SWP_MOVE);
    }
    QSize known_;
    QPoint knownPosition_;

protected:
    void closeEvent(QCloseEvent* e) override {
        // The window decides through WM_CLOSE; the toolkit never closes it by itself.
        e->ignore();
        reportClose(handle_);
    }
    void keyPressEvent(QKeyEvent* e) override { key(e); }
    void keyReleaseEvent(QKeyEvent* e) override { key(e); }
    void key(QKeyEvent* e) {
        if (!ready) {
            e->ignore();
            return;
        }
        if (e->key() == Qt::Key_F1 && e->type() == QEvent::KeyPress) {
            showHelpFor(handle_);
            return;
        }
        if (frame_) {
            e->ignore();
            return;
        }
        const KeyMessage k = translateKey(*e);
        if (!reportKeyHandled(handle_, k.flags, k.character, k.virtualKey)) e->ignore();
    }
    void resizeEvent(QResizeEvent*) override { syncSize(); }
    void moveEvent(QMoveEvent*) override { syncPosition(); }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && ready) reportActivation(handle_, isActiveWindow());
        QWidget::changeEvent(e);
    }
    void showEvent(QShowEvent* e) override {
        paintPending = true;
        QWidget::showEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        if (!frame_ && ready && paintPending) {
            paintPending = false;
            reportPaint(handle_);
        }
        QWidget::paintEvent(e);
    }
};

// A frame's client: the program's window procedure does its work; it shows its backing image.
class ClientWidget : public QWidget {
public:
    ClientWidget(QWidget* parent, WindowHandle handle, QtPlatform& platform)
        : QWidget(parent), handle_(handle), platform_(platform) {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setAutoFillBackground(false);
    }
    WindowHandle handle_;
    QtPlatform& platform_;
    bool ready = false;
    bool paintPending = true;   // as for dialogs: WM_PAINT when the client itself needs it
    QSize known_;

    void syncSize() {
        if (size() == known_) return;
        const int dy = height() - known_.height();
        const bool first = !known_.isValid();
        known_ = size();
        paintPending = true;
        if (!first && dy != 0) keepChildrenAtBottom(*this, dy);
        QImage* backing = platform_.backingImage(handle_);
        if (backing && backing->size() != size() && width() > 0 && height() > 0) {
            QImage next(size(), QImage::Format_RGB32);
            next.fill(palette().color(QPalette::Window));
            QPainter p(&next);
            // What was drawn stays at its distance from the lower edge.
            p.drawImage(0, next.height() - backing->height(), *backing);
            p.end();
            *backing = std::move(next);
        }
    }

protected:
    bool focusNextPrevChild(bool next) override {
        // Tab and Back-Tab are the client's keyboard handling, not the toolkit's.
        const int key = next ? VK_TAB : VK_BACKTAB;
        if (ready && reportKeyHandled(handle_, KC_VIRTUALKEY, 0, key)) return true;
        return QWidget::focusNextPrevChild(next);
    }
    void keyPressEvent(QKeyEvent* e) override { key(e); }
    void keyReleaseEvent(QKeyEvent* e) override { key(e); }
    void key(QKeyEvent* e) {
        if (e->key() == Qt::Key_F1) {
            e->ignore();
            return;
        }
        const KeyMessage k = translateKey(*e);
        if (!ready || !reportKeyHandled(handle_, k.flags, k.character, k.virtualKey)) e->ignore();
    }
    void resizeEvent(QResizeEvent*) override { syncSize(); }
    void showEvent(QShowEvent* e) override {
        paintPending = true;
        QWidget::showEvent(e);
    }
    void paintEvent(QPaintEvent*) override {
        if (ready && paintPending) {
            paintPending = false;
            reportPaint(handle_);
        }
        QPainter p(this);
        if (QImage* backing = platform_.backingImage(handle_); backing && !backing->isNull())
            p.drawImage(0, 0, *backing);
        else
            p.fillRect(rect(), palette().color(QPalette::Window));
    }
    // The program measures y upwards from the lower edge.
    void mouse(Message message, const QMouseEvent* e) {
        const QPoint at = e->position().toPoint();
        reportMouse(handle_, message, at.x(), height() - 1 - at.y());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (ready) mouse(WM_MOUSEMOVE, e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (ready && e->button() == Qt::LeftButton) mouse(WM_BUTTON1DOWN, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (ready && e->button() == Qt::LeftButton) mouse(WM_BUTTON1UP, e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (ready && e->button() == Qt::LeftButton) mouse(WM_BUTTON1DBLCLK, e);
    }
};

void TopLevelWidget::layoutFrame() {
    if (!frame_ || !client) return;
    int top = 0;
    if (menuBar) {
        top = menuBar->sizeHint().height();
        menuBar->setGeometry(0, 0, width(), top);
    }
    client->setGeometry(0, top, width(), std::max(0, height() - top));
    static_cast<ClientWidget*>(client)->syncSize();
}

// The controls. Each reports its events once it is ready (never while it is built).
struct ControlState {
    WindowHandle handle = 0;
    bool ready = false;

    // A change of focus, except the one a popup causes when it opens or closes.
    void reportFocus(const QFocusEvent* e, int notification) const {
        if (ready && e->reason() != Qt::PopupFocusReason) reportControl(handle, notification);
    }
};

// A static text shows its "~" mnemonic mark as nothing at all.
QString staticLabelText(const String& text) {
    QString shown = toQString(text);
    shown.remove('~');
    return shown;
}

bool isArrow(const QKeyEvent* e) {
    return e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Up || e->key() == Qt::Key_Down;
}

class PushButton : public QPushButton, public ControlState {
public:
    using QPushButton::QPushButton;

protected:
    // A picture button shows the keyboard focus plainly: a frame in the highlight
    // colour around its picture (the style's own mark is hard to see on a picture).
    void paintEvent(QPaintEvent* e) override {
        QPushButton::paintEvent(e);
        if (!hasFocus() || icon().isNull() || !text().isEmpty()) return;
        QPainter p(this);
        QPen pen(palette().color(QPalette::Highlight));
        pen.setWidth(2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    }
    // Arrow keys belong to the window's keyboard handling (within the group).
    void keyPressEvent(QKeyEvent* e) override {
        if (isArrow(e)) e->ignore();
        else QPushButton::keyPressEvent(e);
    }
};

// Check boxes and radio buttons: the automatic kinds change their own state on a click
// (an automatic radio button clears the others of its group); the others leave the
// state to the program.
template <class Base>
class StateButton : public Base, public ControlState {
public:
    explicit StateButton(QWidget* parent, ControlKind kind) : Base(parent), kind_(kind) {}
    ControlKind kind_;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (isArrow(e)) e->ignore();
        else Base::keyPressEvent(e);
    }
    void nextCheckState() override {
        switch (kind_) {
        case ControlKind::AutoCheckBox: this->setChecked(!this->isChecked()); break;
        case ControlKind::AutoThreeState: Base::nextCheckState(); break;
        case ControlKind::AutoRadioButton: checkInGroup(); break;
        default: break;
        }
    }
    void checkInGroup() {
        this->setChecked(true);
        const WindowHandle parent = windowParent(handle);
        const std::vector<WindowHandle>& siblings = windowChildren(parent);
        const auto at = std::find(siblings.begin(), siblings.end(), handle);
        if (at == siblings.end()) return;
        int first = static_cast<int>(at - siblings.begin());
        while (first > 0 && !(controlStyle(siblings[first]) & style::group)) --first;
        for (int i = first; i < static_cast<int>(siblings.size()); ++i) {
            if (i > first && (controlStyle(siblings[i]) & style::group)) break;
            if (siblings[i] != handle && controlKind(siblings[i]) == ControlKind::AutoRadioButton)
                if (auto* other = dynamic_cast<QAbstractButton*>(QtPlatform::instance()->widget(siblings[i])))
                    other->setChecked(false);
        }
    }
};

class EntryField : public QLineEdit, public ControlState {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        reportFocus(e, EN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        reportFocus(e, EN_KILLFOCUS);
    }
};

class ListBox : public QListWidget, public ControlState {
public:
    using QListWidget::QListWidget;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && ready) {
            reportControl(handle, LN_ENTER);
            return;
        }
        QListWidget::keyPressEvent(e);
    }
    void focusInEvent(QFocusEvent* e) override {
        QListWidget::focusInEvent(e);
        reportFocus(e, LN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QListWidget::focusOutEvent(e);
        reportFocus(e, LN_KILLFOCUS);
    }
};

class ComboBox : public QComboBox, public ControlState {
public:
    using QComboBox::QComboBox;
};

class ScrollBar : public QScrollBar, public ControlState {
public:
    using QScrollBar::QScrollBar;
};

class StaticLabel : public QLabel, public ControlState {
public:
    using QLabel::QLabel;
};

// A bitmap static: the picture at its own size, anchored at the lower left, or made
// smaller (keeping its proportions) when the control is smaller than the picture, so
// that it is never cut off.
class PictureLabel : public StaticLabel {
public:
    PictureLabel(QWidget* parent, QImage picture) : StaticLabel(parent), picture_(std::move(picture)) {
        setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        StaticLabel::resizeEvent(e);
        fit();
    }

private:
    void fit() {
        if (picture_.isNull()) return;
        if (picture_.width() <= width() && picture_.height() <= height()) setPixmap(QPixmap::fromImage(picture_));
        else if (width() > 0 && height() > 0)
            setPixmap(QPixmap::fromImage(picture_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    QImage picture_;
};

class StaticFrame : public QFrame, public ControlState {
public:
    using QFrame::QFrame;
};

class GroupBox : public QGroupBox, public ControlState {
public:
    using QGroupBox::QGroupBox;
};

ControlState* controlState(QWidget* w) { return dynamic_cast<ControlState*>(w); }

QAction* findAction(const QList<QAction*>& actions, int id) {
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        if (a->data().isValid() && a->data().toInt() == id) return a;
        if (QMenu* m = a->menu())
            if (QAction* found = findAction(m->actions(), id)) return found;
    }
    return nullptr;
}

void addMenuItems(QWidget* menu, std::span<const MenuItemTemplate> items, WindowHandle frame, QWidget* owner) {
    for (const MenuItemTemplate& item : items) {
        if (item.flags & menu::separator) {
            if (auto* m = qobject_cast<QMenu*>(menu)) m->addSeparator();
            continue;
        }
        const QString text = toMnemonicText(String(item.text));
        QAction* action = nullptr;
        if (!item.items.empty()) {
            auto* sub = new QMenu(text, owner);
            action = sub->menuAction();
            QObject::connect(sub, &QMenu::aboutToShow, sub, [frame, id = item.id] {
                sendMessage(frame, WM_INITMENU, id);
            });
            addMenuItems(sub, item.items, frame, owner);
            menu->addAction(action);
        } else {
            action = new QAction(text, menu);
            // Only a checked item is checkable: an unchecked one shows no empty box.
            action->setCheckable(item.flags & menu::checked);
            action->setChecked(item.flags & menu::checked);
            action->setProperty("velmaroonChecked", bool(item.flags & menu::checked));
            QObject::connect(action, &QAction::triggered, action, [action, frame, id = item.id] {
                // The check mark is the program's to set, not the click's.
                action->setChecked(action->property("velmaroonChecked").toBool());
                reportCommand(frame, id, CMDSRC_MENU);
            });
            menu->addAction(action);
        }
        action->setData(item.id);
        action->setProperty("velmaroonText", toQString(String(item.text)));
        if (item.flags & menu::disabled) action->setEnabled(false);
    }
}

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
    return it == backing_.end() ? nullptr : &it->second;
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

bool QtPlatform::createTopLevel(WindowHandle window, WindowHandle client, const WindowTemplate& t, WindowHandle owner) {
    const bool frame = t.kind == TemplateKind::Frame;
    auto* top = new TopLevelWidget(window, frame);
    tagWidget(top, window);
    top->setWindowTitle(toQString(String(t.title)));
    // Windows opened from another window block the rest while they run; the main
    // window (owned by the desktop) blocks nothing, so that the help window stays usable.
    if (owner != 0) top->setWindowModality(Qt::ApplicationModal);
    if (!(t.decorations & frame::sizingBorder)) top->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    if (!(t.decorations & frame::titleBar)) top->setWindowFlag(Qt::FramelessWindowHint);
    else if (!frame && !(t.decorations & frame::sizingBorder))
        // A dialog of fixed size has nothing to minimise or maximise: its title bar
        // keeps the room for the title (the harmonic dialog is narrow).
        top->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const int w = pixelsX(t.width), h = pixelsY(t.height);
    const int desktopHeight = desktopRect().height;
    top->setGeometry(pixelsX(t.x), desktopHeight - (pixelsY(t.y) + h), w, h);
    natives_[window] = Native{top, NativeType::TopLevel, ControlKind::StaticText, String(t.title ? t.title : ""), false, 0};
    if (frame) {
        auto* c = new ClientWidget(top, client, *this);
        tagWidget(c, client);
        top->client = c;
        c->setGeometry(0, 0, w, h);
        natives_[client] = Native{c, NativeType::Client, ControlKind::StaticText, String(""), false, window};
        QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
        image.fill(c->palette().color(QPalette::Window));
        backing_[client] = std::move(image);
        c->syncSize();
    }
    top->syncSize();
    top->syncPosition();
    return true;
}

bool QtPlatform::createControl(WindowHandle control, WindowHandle parent, const ControlTemplate& t,
                               const PictureResource* picture) {
    QWidget* parentWidget = widget(parent);
    if (!parentWidget) return false;
    const String text(t.text ? t.text : "");
    QWidget* w = nullptr;
    ControlState* state = nullptr;
    bool interactive = true;

    switch (t.kind) {
    case ControlKind::PushButton:
    case ControlKind::UserButton: {
        auto* b = new PushButton(parentWidget);
        if (picture && (t.style & (style::iconButton | style::bitmapButton))) {
            const QImage image = pictureImage(*picture);
            b->setIcon(QIcon(QPixmap::fromImage(image)));
            b->setIconSize(image.size());
        } else {
            b->setText(toMnemonicText(text));
        }
        b->setAutoDefault(windowClass(parent) == WindowClass::Dialog);
        b->setDefault(t.style & style::defaultButton);
        QObject::connect(b, &QPushButton::clicked, b, [b] {
            if (b->ready) reportButtonClicked(b->handle);
        });
        w = b;
        state = b;
        break;
    }
    case ControlKind::CheckBox:
    case ControlKind::AutoCheckBox:
    case ControlKind::ThreeState:
    case ControlKind::AutoThreeState: {
        auto* b = new StateButton<QCheckBox>(parentWidget, t.kind);
        b->setText(toMnemonicText(text));
        b->setTristate(t.kind == ControlKind::ThreeState || t.kind == ControlKind::AutoThreeState);
        QObject::connect(b, &QAbstractButton::clicked, b, [b] {
            if (b->ready) reportButtonClicked(b->handle);
        });
        w = b;
        state = b;
        break;
    }
    case ControlKind::RadioButton:
    case ControlKind::AutoRadioButton: {
        auto* b = new StateButton<QRadioButton>(parentWidget, t.kind);
        b->setText(toMnemonicText(text));
        b->setAutoExclusive(false);
        QObject::connect(b, &QAbstractButton::clicked, b, [b] {
            if (b->ready) reportButtonClicked(b->handle);
        });
        w = b;
        state = b;
        break;
    }
    case ControlKind::EntryField: {
        auto* e = new EntryField(parentWidget);
        e->setText(toQString(text));
        e->setReadOnly(t.style & style::readOnly);
        if (t.style & style::password) e->setEchoMode(QLineEdit::Password);
        // A generous limit until property 15 sets another: paths and names must fit.
        e->setMaxLength(std::max(255, text.length()));
        QObject::connect(e, &QLineEdit::textChanged, e, [e] {
            if (e->ready) reportControl(e->handle, EN_CHANGE);
        });
        w = e;
        state = e;
        break;
    }
    case ControlKind::ListBox: {
        auto* l = new ListBox(parentWidget);
        l->setSelectionMode((t.style & style::multipleSelection) ? QAbstractItemView::MultiSelection
                                                                 : QAbstractItemView::SingleSelection);
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l] {
            if (l->ready) reportControl(l->handle, LN_SELECT);
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l] {
            if (l->ready) reportControl(l->handle, LN_ENTER);
        });
        w = l;
        state = l;
        break;
    }
    case ControlKind::ComboBox:
    case ControlKind::DropDown:
    case ControlKind::DropDownList: {
        auto* c = new ComboBox(parentWidget);
        c->setEditable(t.kind != ControlKind::DropDownList);
        c->setInsertPolicy(QComboBox::NoInsert);
        if (c->isEditable()) {
            c->setEditText(toQString(text));
            QObject::connect(c, &QComboBox::editTextChanged, c, [c] {
                if (c->ready) reportControl(c->handle, CBN_EFCHANGE);
            });
        }
        QObject::connect(c, &QComboBox::currentIndexChanged, c, [c] {
            if (c->ready) reportControl(c->handle, CBN_LBSELECT);
        });
        QObject::connect(c, &QComboBox::activated, c, [c] {
            if (c->ready) reportControl(c->handle, CBN_ENTER);
        });
        w = c;
        state = c;
        break;
    }
    case ControlKind::VertScrollBar:
    case ControlKind::HorzScrollBar: {
        auto* s = new ScrollBar(t.kind == ControlKind::VertScrollBar ? Qt::Vertical : Qt::Horizontal, parentWidget);
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setPageStep(10);
        QObject::connect(s, &QAbstractSlider::actionTriggered, s, [s](int action) {
            if (!s->ready) return;
            int command = 0;
            switch (action) {
            case QAbstractSlider::SliderSingleStepSub: command = SB_LINEUP; break;
            case QAbstractSlider::SliderSingleStepAdd: command = SB_LINEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: command = SB_PAGEUP; break;
            case QAbstractSlider::SliderPageStepAdd: command = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderMove: command = SB_SLIDERTRACK; break;
            default: return;
            }
            // The bar does not move by itself: its position is the program's to set.
            if (command != SB_SLIDERTRACK) s->setSliderPosition(s->value());
            reportScroll(s->handle, command);
        });
        w = s;
        state = s;
        break;
    }
    case ControlKind::GroupBox: {
        auto* g = new GroupBox(toMnemonicText(text), parentWidget);
        w = g;
        state = g;
        interactive = false;
        break;
    }
    case ControlKind::StaticText:
    case ControlKind::Icon:
    case ControlKind::Bitmap:
    case ControlKind::SystemIcon: {
        auto* l = t.kind == ControlKind::Bitmap && picture ? new PictureLabel(parentWidget, pictureImage(*picture))
                                                          : new StaticLabel(parentWidget);
        if (t.kind == ControlKind::StaticText) {
            l->setTextFormat(Qt::PlainText);
            l->setText(staticLabelText(text));
            Qt::Alignment a = Qt::AlignVCenter;
            a |= (t.style & style::centred) ? Qt::AlignHCenter : (t.style & style::rightAligned) ? Qt::AlignRight
                                                                                               : Qt::AlignLeft;
            l->setAlignment(a);
        } else if (t.kind == ControlKind::SystemIcon) {
            l->setPixmap(l->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
        } else if (picture && t.kind != ControlKind::Bitmap) {
            l->setPixmap(QPixmap::fromImage(pictureImage(*picture)));
            l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        }
        w = l;
        state = l;
        interactive = false;
        break;
    }
    default: {
        auto* f = new StaticFrame(parentWidget);
        const bool filled = t.kind == ControlKind::ForegroundRect || t.kind == ControlKind::HalftoneRect ||
                            t.kind == ControlKind::BackgroundRect;
        if (filled) {
            f->setAutoFillBackground(true);
            QPalette p = f->palette();
            const QColor c = t.kind == ControlKind::ForegroundRect ? p.color(QPalette::WindowText)
                             : t.kind == ControlKind::HalftoneRect ? p.color(QPalette::Mid)
                                                                   : p.color(QPalette::Window);
            p.setColor(QPalette::Window, c);
            f->setPalette(p);
        } else {
            f->setFrameShape(QFrame::Box);
        }
        w = f;
        state = f;
        interactive = false;
        break;
    }
    }

    tagWidget(w, control);
    state->handle = control;
    const int width = pixelsX(t.width), height = pixelsY(t.height);
    const int parentHeight = parentWidget->height();
    const int top = parentHeight - (pixelsY(t.y) + height);
    if (t.kind == ControlKind::DropDown || t.kind == ControlKind::DropDownList || t.kind == ControlKind::ComboBox) {
        // The rectangle includes the dropped-down list; the box sits at its top.
        w->setGeometry(pixelsX(t.x), top, width, w->sizeHint().height());
    } else if (t.kind == ControlKind::EntryField) {
        // The template gives the text's height; the field's border lies around it.
        const int needed = std::max(height, QFontMetrics(w->font()).height() + 6);
        w->setGeometry(pixelsX(t.x), top - (needed - height) / 2, width, needed);
    } else {
        w->setGeometry(pixelsX(t.x), top, width, height);
    }
    if (!interactive) w->setFocusPolicy(Qt::NoFocus);
    else if (t.style & style::noPointerFocus) w->setFocusPolicy(Qt::TabFocus);
    else w->setFocusPolicy((t.style & style::tabStop) ? Qt::StrongFocus : Qt::ClickFocus);
    if (t.style & style::disabled) w->setEnabled(false);
    if (!(t.style & style::hidden)) w->show();
    natives_[control] = Native{w, NativeType::Control, t.kind, text, bool(t.style & style::defaultButton), 0};
    state->ready = true;
    return true;
}

bool QtPlatform::createMenuBar(WindowHandle frame, WindowHandle menuBar, const MenuTemplate& t) {
    auto* top = dynamic_cast<TopLevelWidget*>(widget(frame));
    if (!top) return false;
    auto* bar = new QMenuBar(top);
    bar->setNativeMenuBar(false);
    tagWidget(bar, menuBar);
    addMenuItems(bar, t.items, frame, top);
    top->menuBar = bar;
    bar->show();
    // F10 opens the first menu, as on other desktops; the arrows and letters go on from there.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), top);
    f10->setContext(Qt::WindowShortcut);
    QObject::connect(f10, &QShortcut::activated, bar, [bar] {
        // As Alt pressed and let go alone (the menu bar takes the keys, its first
        // menu marked), then Down: the first menu opens. The arrows go on from
        // there; Escape goes back.
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : bar->window();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(to, &release);
        if (bar->hasFocus()) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(bar, &down);
        }
        if (!bar->activeAction())
            for (QAction* a : bar->actions())
                if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                    bar->setActiveAction(a);
                    break;
                }
    });
    natives_[menuBar] = Native{bar, NativeType::MenuBar, ControlKind::StaticText, String(""), false, frame};
    return true;
}

void QtPlatform::setAccelerators(WindowHandle frame, const AcceleratorTable& t) {
    QWidget* top = widget(frame);
    if (!top) return;
    for (const AcceleratorTemplate& a : t.keys) {
        int key = a.virtualKey ? static_cast<int>(qtKeyFor(a.virtualKey)) : static_cast<int>(QChar(a.character).toUpper().unicode());
        if (a.modifiers & accel::shift) key |= Qt::SHIFT;
        if (a.modifiers & accel::ctrl) key |= Qt::CTRL;
        if (a.modifiers & accel::alt) key |= Qt::ALT;
        auto* shortcut = new QShortcut(QKeySequence(key), top);
        shortcut->setContext(Qt::WindowShortcut);
        // The menu item of the same command shows the key. Its own shortcut works
        // only while its menu is open, so that it never competes with this one.
        if (auto* t2 = dynamic_cast<TopLevelWidget*>(top); t2 && t2->menuBar)
            if (QAction* item = findAction(t2->menuBar->actions(), a.command); item && !item->menu()) {
                item->setShortcut(QKeySequence(key));
                item->setShortcutContext(Qt::WidgetShortcut);
            }
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [frame, command = a.command] {
            reportCommand(frame, command, CMDSRC_ACCELERATOR);
        });
    }
    top->setProperty("velmaroonAccelerators", static_cast<int>(t.keys.size()));
}

void QtPlatform::setIcon(WindowHandle frame, const PictureResource& icon) {
    if (QWidget* top = widget(frame)) {
        top->setWindowIcon(QIcon(QPixmap::fromImage(pictureImage(icon))));
        top->setProperty("velmaroonIcon", icon.id);
    }
}

void QtPlatform::updateFrameLayout(WindowHandle frame) {
    if (auto* top = dynamic_cast<TopLevelWidget*>(widget(frame))) {
        top->layoutFrame();
        top->ready = true;
        if (top->client) static_cast<ClientWidget*>(top->client)->ready = true;
    }
}

void QtPlatform::destroy(WindowHandle window) {
    Native* n = find(window);
    if (!n) {
        natives_.erase(window);
        return;
    }
    QWidget* w = n->widget.data();
    // Forget the window and everything inside it before the widgets go.
    for (auto it = natives_.begin(); it != natives_.end();) {
        QWidget* other = it->second.widget.data();
        if (it->first == window || !other || w->isAncestorOf(other)) {
            backing_.erase(it->first);
            if (auto* s = other ? controlState(other) : nullptr) s->ready = false;
            it = natives_.erase(it);
        } else {
            ++it;
        }
    }
    if (auto* top = dynamic_cast<TopLevelWidget*>(w)) top->ready = false;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (auto* s = controlState(c)) s->ready = false;
    w->hide();
    w->deleteLater();
    w->setParent(nullptr);
}

void QtPlatform::reparent(WindowHandle window, WindowHandle newParent) {
    QWidget* w = widget(window);
    QWidget* p = widget(newParent);
    if (!w || !p) return;
    const QPoint at = w->pos();
    w->setParent(p);
    w->move(at);
    w->show();
    w->raise();
}

String QtPlatform::text(WindowHandle window) {
    Native* n = find(window);
    if (!n) return String("");
    switch (n->type) {
    case NativeType::Client: return text(n->frame);
    case NativeType::MenuBar: return String("");
    case NativeType::TopLevel: return n->text.isAbsent() ? String("") : n->text;
    case NativeType::Control: break;
    }
    if (auto* e = qobject_cast<QLineEdit*>(n->widget)) return fromQString(e->text());
    if (auto* c = qobject_cast<QComboBox*>(n->widget)) return fromQString(c->currentText());
    if (qobject_cast<QListWidget*>(n->widget) || qobject_cast<QScrollBar*>(n->widget)) return String("");
    return n->text.isAbsent() ? String("") : n->text;
}

void QtPlatform::setText(WindowHandle window, const String& text) {
    Native* n = find(window);
    if (!n) return;
    if (n->type == NativeType::Client) return setText(n->frame, text);
    if (n->type == NativeType::MenuBar) return;
    if (n->type == NativeType::TopLevel) {
        n->text = text;
        n->widget->setWindowTitle(toQString(text));
        return;
    }
    QWidget* w = n->widget;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (text.length() > e->maxLength()) e->setMaxLength(text.length());
        e->setText(toQString(text));
        return;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable()) {
            c->setEditText(toQString(text));
        } else {
            const int i = c->findText(toQString(text), Qt::MatchExactly);
            if (i >= 0) c->setCurrentIndex(i);
        }
        return;
    }
    n->text = text;
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(toMnemonicText(text));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->icon().isNull()) b->setText(toMnemonicText(text));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (n->kind == ControlKind::StaticText) l->setText(staticLabelText(text));
    }
}

int QtPlatform::heightAround(const Native& n) {
    if (n.type == NativeType::TopLevel) return desktopRect().height;
    const QWidget* parent = n.widget->parentWidget();
    return parent ? parent->height() : 0;
}

Rect QtPlatform::rect(WindowHandle window) {
    Native* n = find(window);
    if (!n) return {};
    const QRect g = n->widget->geometry();
    return Rect{g.x(), heightAround(*n) - (g.y() + g.height()), g.width(), g.height()};
}

void QtPlatform::setRect(WindowHandle window, const Rect& r) {
    Native* n = find(window);
    if (!n || n->type == NativeType::MenuBar) return;
    if (n->type == NativeType::Client) {
        // A client's size is its frame's.
        return;
    }
    QWidget* w = n->widget;
    const int width = std::max(0, r.width), height = std::max(0, r.height);
    w->setGeometry(r.x, heightAround(*n) - (r.y + height), width, height);
    if (auto* top = dynamic_cast<TopLevelWidget*>(w)) {
        top->syncSize();
        top->syncPosition();
    }
}

Rect QtPlatform::desktopRect() {
    const QScreen* s = QGuiApplication::primaryScreen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 800, 600);
    return Rect{0, 0, g.width(), g.height()};
}

std::vector<Rect> QtPlatform::screenRects() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const int height = desktopRect().height;
    std::vector<Rect> screens;
    auto add = [&](const QScreen* s) {
        const QRect g = s->availableGeometry();
        screens.push_back(Rect{g.x(), height - (g.y() + g.height()), g.width(), g.height()});
    };
    if (primary) add(primary);
    for (const QScreen* s : QGuiApplication::screens())
        if (s != primary) add(s);
    if (screens.empty()) screens.push_back(desktopRect());
    return screens;
}

Rect QtPlatform::normalRect(WindowHandle window) {
    Native* n = find(window);
    if (!n || n->type != NativeType::TopLevel) return rect(window);
    QWidget* w = n->widget;
    if (!(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return rect(window);
    const QRect g = w->normalGeometry();
    if (!g.isValid()) return rect(window);
    return Rect{g.x(), heightAround(*n) - (g.y() + g.height()), g.width(), g.height()};
}

void QtPlatform::setToolTip(WindowHandle window, const String& text) {
    if (QWidget* w = widget(window)) w->setToolTip(toQString(text));
}

bool QtPlatform::isVisible(WindowHandle window) {
    Native* n = find(window);
    if (!n) return false;
    if (n->type == NativeType::TopLevel) return n->widget->isVisible();
    return !n->widget->isHidden();
}

void QtPlatform::setVisible(WindowHandle window, bool visible) {
    Native* n = find(window);
    if (!n) return;
    if (n->type == NativeType::Client) return setVisible(n->frame, visible);
    const bool hidingTop = n->type == NativeType::TopLevel && !visible && n->widget->isVisible();
    const bool wasActive = hidingTop && n->widget->isActiveWindow();
    n->widget->setVisible(visible);
    if (!hidingTop) return;
    // What the window covered is uncovered: the other windows are painted again, and
    // the window it belongs to becomes the active one.
    for (auto& [h, other] : natives_)
        if (other.type == NativeType::TopLevel && other.widget && other.widget->isVisible() && h != window)
            invalidate(h);
    if (wasActive) {
        const WindowHandle owner = topLevelOf(windowOwner(window));
        if (owner && owner != window && isVisible(owner)) activate(owner);
    }
}

bool QtPlatform::isEnabled(WindowHandle window) {
    Native* n = find(window);
    return n && n->widget->isEnabledTo(n->widget->parentWidget() ? n->widget->parentWidget() : n->widget.data());
}

void QtPlatform::setEnabled(WindowHandle window, bool enabled) {
    if (Native* n = find(window)) n->widget->setEnabled(enabled);
}

void QtPlatform::setUpdatesEnabled(WindowHandle window, bool on) {
    if (Native* n = find(window)) n->widget->setUpdatesEnabled(on);
}

void QtPlatform::invalidate(WindowHandle window) {
    Native* n = find(window);
    if (!n) return;
    if (auto* c = dynamic_cast<ClientWidget*>(n->widget.data())) c->paintPending = true;
    if (auto* t = dynamic_cast<TopLevelWidget*>(n->widget.data())) {
        t->paintPending = true;
        if (t->client) static_cast<ClientWidget*>(t->client)->paintPending = true;
    }
    n->widget->update();
}

void QtPlatform::setPointer(WindowHandle window, const PointerRef& pointer) {
    Native* n = find(window);
    if (!n) return;
    if (!pointer || pointer->width <= 0 || pointer->height <= 0 ||
        pointer->pixels.size() < static_cast<std::size_t>(pointer->width) * static_cast<std::size_t>(pointer->height)) {
        n->widget->unsetCursor();
        return;
    }
    QImage image(reinterpret_cast<const uchar*>(pointer->pixels.data()), pointer->width, pointer->height,
                 pointer->width * 4, QImage::Format_ARGB32);
    n->widget->setCursor(QCursor(QPixmap::fromImage(image.copy()), pointer->hotX, pointer->hotY));
}

WindowHandle QtPlatform::focus() {
    QWidget* f = QApplication::focusWidget();
    return f ? handleOf(f) : 0;
}

void QtPlatform::setFocus(WindowHandle window) {
    Native* n = find(window);
    if (!n) return;
    QWidget* w = n->widget;
    if (n->type == NativeType::TopLevel) {
        if (auto* top = dynamic_cast<TopLevelWidget*>(w); top && top->client) w = top->client;
    }
    if (!w->window()->isActiveWindow() && w->window()->isVisible()) activate(handleOf(w->window()));
    w->setFocus(Qt::OtherFocusReason);
}

void QtPlatform::activate(WindowHandle topLevel) {
    QWidget* w = widget(topLevel);
    if (!w) return;
    w->raise();
    w->activateWindow();
    if (w->isVisible()) QApplication::setActiveWindow(w);
}

WindowHandle QtPlatform::activeWindow() {
    QWidget* w = QApplication::activeWindow();
    return w ? handleOf(w) : 0;
}

void QtPlatform::click(WindowHandle button) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget(button))) b->click();
}

int QtPlatform::checkState(WindowHandle button) {
    if (auto* c = qobject_cast<QCheckBox*>(widget(button))) {
        switch (c->checkState()) {
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
        default: return 0;
        }
    }
    if (auto* b = qobject_cast<QAbstractButton*>(widget(button))) return b->isChecked() ? 1 : 0;
    return 0;
}

void QtPlatform::setCheckState(WindowHandle button, int state) {
    if (auto* c = qobject_cast<QCheckBox*>(widget(button))) {
        c->setCheckState(state == 2 && c->isTristate() ? Qt::PartiallyChecked : state ? Qt::Checked : Qt::Unchecked);
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(widget(button)); b && b->isCheckable()) b->setChecked(state != 0);
}

bool QtPlatform::isDefaultButton(WindowHandle button) {
    Native* n = find(button);
    return n && n->type == NativeType::Control && n->isDefault;
}

void QtPlatform::setDefaultButton(WindowHandle button, bool on) {
    Native* n = find(button);
    if (!n || n->type != NativeType::Control || !isButtonKind(n->kind)) return;
    n->isDefault = on;
    if (auto* b = qobject_cast<QPushButton*>(n->widget)) b->setDefault(on);
}

void QtPlatform::setTextLimit(WindowHandle field, int characters) {
    if (auto* e = qobject_cast<QLineEdit*>(widget(field))) e->setMaxLength(std::max(0, characters));
}

int QtPlatform::selectionStart(WindowHandle field) {
    auto* e = qobject_cast<QLineEdit*>(widget(field));
    if (!e) return 0;
    return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int QtPlatform::selectionEnd(WindowHandle field) {
    auto* e = qobject_cast<QLineEdit*>(widget(field));
    if (!e) return 0;
    return e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
}

void QtPlatform::setSelection(WindowHandle field, int start, int end) {
    auto* e = qobject_cast<QLineEdit*>(widget(field));
    if (!e) return;
    const int length = static_cast<int>(e->text().size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    e->setSelection(start, end - start);
}

int QtPlatform::listCount(WindowHandle list) {
    QWidget* w = widget(list);
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->count();
    return 0;
}

int QtPlatform::listInsert(WindowHandle list, int index, const String& text) {
    QWidget* w = widget(list);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (index < 0 || index > l->count()) index = l->count();
        l->insertItem(index, toQString(text));
        return index;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (index < 0 || index > c->count()) index = c->count();
        const bool none = c->currentIndex() < 0;
        {
            // The list part gets the item; nothing becomes selected by it.
            const QSignalBlocker block(c);
            const QString edit = c->currentText();
            c->insertItem(index, toQString(text));
            if (none) c->setCurrentIndex(-1);
            if (c->isEditable()) c->setEditText(edit);
        }
        return index;
    }
    return -3;
}

void QtPlatform::listDelete(WindowHandle list, int index) {
    QWidget* w = widget(list);
    if (auto* l = qobject_cast<QListWidget*>(w)) delete l->takeItem(index);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->removeItem(index);
}

void QtPlatform::listClear(WindowHandle list) {
    QWidget* w = widget(list);
    if (auto* l = qobject_cast<QListWidget*>(w)) l->clear();
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker block(c);
        const QString edit = c->currentText();
        c->clear();
        if (c->isEditable()) c->setEditText(edit);
    }
}

String QtPlatform::listText(WindowHandle list, int index) {
    QWidget* w = widget(list);
    if (auto* l = qobject_cast<QListWidget*>(w))
        return index >= 0 && index < l->count() ? fromQString(l->item(index)->text()) : String("");
    if (auto* c = qobject_cast<QComboBox*>(w))
        return index >= 0 && index < c->count() ? fromQString(c->itemText(index)) : String("");
    return String("");
}

void QtPlatform::listSetText(WindowHandle list, int index, const String& text) {
    QWidget* w = widget(list);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (index >= 0 && index < l->count()) l->item(index)->setText(toQString(text));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (index >= 0 && index < c->count()) c->setItemText(index, toQString(text));
    }
}

void QtPlatform::listSelect(WindowHandle list, int index, bool select) {
    QWidget* w = widget(list);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (index < 0 || index >= l->count()) return;
        if (select && l->selectionMode() == QAbstractItemView::SingleSelection) l->setCurrentRow(index);
        else l->item(index)->setSelected(select);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (index < 0 || index >= c->count()) return;
        if (select) c->setCurrentIndex(index);
        else if (c->currentIndex() == index) c->setCurrentIndex(-1);
    }
}

int QtPlatform::listSelection(WindowHandle list, int after) {
    QWidget* w = widget(list);
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        for (int i = std::max(0, after + 1); i < l->count(); ++i)
            if (l->item(i)->isSelected()) return i;
        return -1;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex() > after ? c->currentIndex() : -1;
    return -1;
}

int QtPlatform::listTop(WindowHandle list) {
    if (auto* l = qobject_cast<QListWidget*>(widget(list))) {
        QListWidgetItem* item = l->itemAt(1, 1);
        return item ? l->row(item) : (l->count() > 0 ? 0 : -1);
    }
    return 0;
}

void QtPlatform::setListTop(WindowHandle list, int index) {
    if (auto* l = qobject_cast<QListWidget*>(widget(list)); l && index >= 0 && index < l->count())
        l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}

std::intptr_t QtPlatform::listItemHandle(WindowHandle list, int index) {
    QWidget* w = widget(list);
    if (auto* l = qobject_cast<QListWidget*>(w); l && index >= 0 && index < l->count())
        return static_cast<std::intptr_t>(l->item(index)->data(Qt::UserRole).toLongLong());
    if (auto* c = qobject_cast<QComboBox*>(w); c && index >= 0 && index < c->count())
        return static_cast<std::intptr_t>(c->itemData(index).toLongLong());
    return 0;
}

void QtPlatform::setListItemHandle(WindowHandle list, int index, std::intptr_t handle) {
    QWidget* w = widget(list);
    if (auto* l = qobject_cast<QListWidget*>(w); l && index >= 0 && index < l->count())
        l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(handle));
    else if (auto* c = qobject_cast<QComboBox*>(w); c && index >= 0 && index < c->count())
        c->setItemData(index, QVariant::fromValue<qlonglong>(handle));
}

ScrollState QtPlatform::scroll(WindowHandle bar) {
    if (auto* s = qobject_cast<QScrollBar*>(widget(bar))) return {s->minimum(), s->maximum(), s->value()};
    return {};
}

void QtPlatform::setScroll(WindowHandle bar, const ScrollState& state) {
    if (auto* s = qobject_cast<QScrollBar*>(widget(bar))) {
        s->setRange(state.minimum, std::max(state.minimum, state.maximum));
        s->setValue(state.position);
    }
}

namespace {
QAction* menuAction(QtPlatform& p, WindowHandle menu, int item) {
    QWidget* w = p.widget(menu);
    return w ? findAction(w->actions(), item) : nullptr;
}
}  // namespace

bool QtPlatform::menuHasItem(WindowHandle menu, int item) { return menuAction(*this, menu, item) != nullptr; }

String QtPlatform::menuItemText(WindowHandle menu, int item) {
    QAction* a = menuAction(*this, menu, item);
    return a ? fromQString(a->property("velmaroonText").toString()) : String("");
}

void QtPlatform::setMenuItemText(WindowHandle menu, int item, const String& text) {
    if (QAction* a = menuAction(*this, menu, item)) {
        a->setProperty("velmaroonText", toQString(text));
        a->setText(toMnemonicText(text));
    }
}

bool QtPlatform::menuItemEnabled(WindowHandle menu, int item) {
    QAction* a = menuAction(*this, menu, item);
    return a && a->isEnabled();
}

void QtPlatform::setMenuItemEnabled(WindowHandle menu, int item, bool enabled) {
    if (QAction* a = menuAction(*this, menu, item)) a->setEnabled(enabled);
}

bool QtPlatform::menuItemChecked(WindowHandle menu, int item) {
    QAction* a = menuAction(*this, menu, item);
    return a && a->property("velmaroonChecked").toBool();
}

void QtPlatform::setMenuItemChecked(WindowHandle menu, int item, bool checked) {
    if (QAction* a = menuAction(*this, menu, item)) {
        a->setProperty("velmaroonChecked", checked);
        a->setCheckable(checked);
        a->setChecked(checked);
    }
}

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
    if (!errorBoxObserver_ && unattended()) {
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
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), toQString(title),
                                                        filter.isEmpty() ? name : QString(), filter);
    if (chosen.isEmpty()) return String();
    return fromQString(QDir::toNativeSeparators(chosen));
}

bool QtPlatform::hasHelpPages() { return !helpPages().empty(); }

void QtPlatform::showHelpHtml(const QString& html, std::string_view windowTitle, int panel) {
    if (!helpWindow_) {
        auto* browser = new QTextBrowser;
        browser->setWindowFlag(Qt::Window);
        browser->setOpenLinks(false);
        browser->resize(560, 440);
        QObject::connect(browser, &QTextBrowser::anchorClicked, browser, [this](const QUrl& url) {
            const QString s = url.toString();
            if (s.startsWith("panel:")) showHelpPanel(s.mid(6).toInt(), helpWindow_->windowTitle().toStdString());
            else if (s == "index") showHelpIndex(helpWindow_->windowTitle().toStdString());
            else if (s == "contents") showHelpContents(helpWindow_->windowTitle().toStdString());
        });
        helpWindow_ = browser;
    }
    auto* browser = static_cast<QTextBrowser*>(helpWindow_.data());
    // Over a running dialog the help window must be modal itself to be usable.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted = modal && modal != browser ? Qt::ApplicationModal : Qt::NonModal;
    if (browser->windowModality() != wanted) {
        browser->hide();
        browser->setWindowModality(wanted);
    }
    browser->setWindowTitle(QString::fromUtf8(windowTitle.data(), static_cast<qsizetype>(windowTitle.size())));
    browser->setHtml(html);
    helpPanelShown_ = panel;
    browser->show();
    browser->raise();
}

namespace {
QString pageHtml(const char* title, const char* body) {
    return QStringLiteral("<html><body><h2>%1</h2>%2<hr><p><a href=\"contents\">Inhoud</a> &middot; "
                          "<a href=\"index\">Index</a></p></body></html>")
        .arg(QString::fromUtf8(title), QString::fromUtf8(body));
}
}  // namespace

void QtPlatform::showHelpPanel(int panel, std::string_view windowTitle) {
    const HelpPage* page = helpPage(panel);
    if (!page) return;
    showHelpHtml(pageHtml(page->title, page->body), windowTitle, panel);
}

void QtPlatform::showHelpIndex(std::string_view windowTitle) {
    std::vector<const HelpPage*> pages;
    for (const HelpPage& p : helpPages()) pages.push_back(&p);
    std::sort(pages.begin(), pages.end(), [](const HelpPage* a, const HelpPage* b) {
        return QString::fromUtf8(a->title).compare(QString::fromUtf8(b->title), Qt::CaseInsensitive) < 0;
    });
    QString list = "<ul>";
    for (const HelpPage* p : pages)
        list += QStringLiteral("<li><a href=\"panel:%1\">%2</a></li>").arg(p->panel).arg(QString::fromUtf8(p->title));
    list += "</ul>";
    showHelpHtml(pageHtml("Help Index", list.toUtf8().constData()), windowTitle, -1);
}

void QtPlatform::showHelpContents(std::string_view windowTitle) {
    showHelpHtml(pageHtml("Algemene Help", helpContentsBody()), windowTitle, -2);
}

void QtPlatform::showHelpOnHelp(std::string_view windowTitle) {
    showHelpHtml(pageHtml("Help Gebruiken", helpOnHelpBody()), windowTitle, -3);
}

long QtPlatform::startProgram(const String& program, const String& argument, bool asynchronous) {
    const QString name = toQString(program);
    QStringList arguments;
    // The argument is a file's path: bytes of the system's file names, not text.
    if (!argument.isAbsent()) arguments << QFile::decodeName(QByteArray(argument.view().data(), qsizetype(argument.length())));
    if (asynchronous) {
        qint64 pid = -1;
        if (!QProcess::startDetached(name, arguments, QString(), &pid)) return -1;
        return static_cast<long>(pid);
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(name, arguments);
    if (!process.waitForStarted(-1)) return -1;
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

std::unique_ptr<Platform> createQtPlatform(int argc, char** argv) {
    if (!QApplication::instance()) {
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
        else
            delete dutch;
    }
    return std::make_unique<QtPlatform>();
}

void processPendingEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace velmaroon
