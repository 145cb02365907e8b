#pragma once
// The widgets that the platform's windows and controls are made of, for the Qt code
// of this folder. Each reports its events to the runtime once it is ready (never
// while it is being built).
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "platform/qt_platform_internal.h"
#include "platform/qt_text.h"
#include "platform/window_surface.h"
#include "runtime/help.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "base/strings.h"
#include "runtime/messages.h"
#include "runtime/templates.h"

namespace velmaroon {

// The property of a widget that holds its window's handle.
inline constexpr const char* handleProperty = "velmaroonHandle";

inline void tagWidget(QWidget* w, WindowHandle h) {
    w->setProperty(handleProperty, QVariant::fromValue<qulonglong>(h));
}

// The runtime's key message for a Qt key event.
struct KeyMessage {
    int flags = 0;
    int character = 0;
    int virtualKey = 0;
};

KeyMessage translateKey(const QKeyEvent& e);

// The picture of a resource as an image; a null image when it has none.
QImage pictureImage(const PictureResource& p);

// --- Widgets ---------------------------------------------------------------------------------

// After a window's height changed by dy, its child widgets move with the lower edge:
// their positions are measured from there.
inline void keepChildrenAtBottom(QWidget& window, int dy) {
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
    bool paintPending = true;  // as for dialogs: WM_PAINT when the client itself needs it
    QSize known_;
    QSize kept_;  // the part of the backing image that the sizes since it was made keep

    void syncSize() {
        if (size() == known_) return;
        const int dy = height() - known_.height();
        const bool first = !known_.isValid();
        known_ = size();
        paintPending = true;
        if (!first && dy != 0) keepChildrenAtBottom(*this, dy);
        QImage* backing = platform_.heldBackingImage(handle_);
        if (!backing || backing->isNull()) return;  // none yet: made at the size it is first needed at
        // A painter still open on the image (a hidden window gets no resize event to
        // put it away) would go on drawing into the old pixels.
        finishWindowDrawing(handle_);
        // The image follows when it is next asked for; what it keeps is what every size
        // in between kept.
        kept_ = kept_.isValid() ? kept_.boundedTo(size()) : backing->size().boundedTo(size());
    }
    // The backing image made, or made again at the client's size, when it is asked for.
    void makeBacking() {
        QImage* backing = platform_.heldBackingImage(handle_);
        if (!backing || width() <= 0 || height() <= 0) return;
        if (!backing->isNull() && backing->size() == size() && (!kept_.isValid() || kept_ == size())) {
            kept_ = QSize();
            return;
        }
        QImage next(size(), QImage::Format_RGB32);
        next.fill(palette().color(QPalette::Window));
        if (!backing->isNull()) {
            const QSize keep = kept_.isValid() ? kept_.boundedTo(backing->size()) : backing->size().boundedTo(size());
            QPainter p(&next);
            // What was drawn stays at its distance from the lower edge.
            p.drawImage(QPoint(0, next.height() - keep.height()), *backing,
                        QRect(0, backing->height() - keep.height(), keep.width(), keep.height()));
            p.end();
        }
        kept_ = QSize();
        *backing = std::move(next);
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
        else p.fillRect(rect(), palette().color(QPalette::Window));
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

inline void TopLevelWidget::layoutFrame() {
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
inline QString staticLabelText(const String& text) {
    QString shown = toQString(text);
    shown.remove('~');
    return shown;
}

inline bool isArrow(const QKeyEvent* e) {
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

inline ControlState* controlState(QWidget* w) { return dynamic_cast<ControlState*>(w); }

}  // namespace velmaroon
