#include "platform/qt_platform_internal.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QStyle>

#include "platform/qt_text.h"
#include "platform/qt_widgets.h"
#include "platform/window_surface.h"
#include "base/strings.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "runtime/templates.h"

namespace velmaroon {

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
    natives_[window] =
        Native{top, NativeType::TopLevel, ControlKind::StaticText, String(t.title ? t.title : ""), false, 0};
    if (frame) {
        auto* c = new ClientWidget(top, client, *this);
        tagWidget(c, client);
        top->client = c;
        c->setGeometry(0, 0, w, h);
        natives_[client] = Native{c, NativeType::Client, ControlKind::StaticText, String(""), false, window};
        // Made at the first drawing or showing, at the size the client has then.
        backing_[client] = QImage();
        c->syncSize();
    }
    top->syncSize();
    top->syncPosition();
    return true;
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
            finishWindowDrawing(it->first);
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

QWidget* QtPlatform::activeWidget() const {
    QWidget* w = QApplication::activeWindow();
    if (const auto* top = dynamic_cast<const TopLevelWidget*>(w); top && !native(top->handle_)) return nullptr;
    return w;
}

WindowHandle QtPlatform::activeWindow() {
    QWidget* w = activeWidget();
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

}  // namespace velmaroon
