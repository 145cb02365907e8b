#include "support/scripted_user.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <deque>

#include "platform/qt_platform_internal.h"
#include "platform/qt_text.h"
#include "runtime/window.h"
#include "runtime/windows.h"
#include "runtime/messages.h"

// The toolkit's own entry for a key that may be a shortcut (its test library uses
// it the same way): true when a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace velmaroon {

namespace {

// Where a step acts: the window that runs its loop.
struct Target {
    WindowHandle window = 0;
    int templateId = 0;
    std::vector<std::string>* problems = nullptr;

    void problem(const std::string& text) const {
        problems->push_back("window " + std::to_string(templateId) + ": " + text);
    }
    WindowHandle control(int id) const {
        const WindowHandle client = frameClient(window) ? frameClient(window) : window;
        const WindowHandle c = childWithId(client, id);
        if (!c) problem("no control " + std::to_string(id));
        return c;
    }
    QWidget* widget(int id) const {
        const WindowHandle c = control(id);
        QtPlatform* p = QtPlatform::instance();
        return c && p ? p->widget(c) : nullptr;
    }
};

QWidget* focusTarget(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable()) return c->lineEdit();
    return w;
}

void giveFocus(const Target& t, QWidget* w) {
    QtPlatform* p = QtPlatform::instance();
    if (!w->window()->isActiveWindow()) p->activate(t.window);
    w->setFocus(Qt::OtherFocusReason);
}

void sendKey(QWidget* to, int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QPointer<QWidget> guard(to);
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(to, &press);
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(to, &release);
}

QString keyText(int virtualKey) {
    switch (virtualKey) {
    case VK_TAB: return "\t";
    case VK_NEWLINE:
    case VK_ENTER: return "\r";
    case VK_ESC: return QString(QChar(27));
    case VK_SPACE: return " ";
    default: return QString();
    }
}

QWidget* keyReceiver(const Target& t) {
    QWidget* f = QApplication::focusWidget();
    QtPlatform* p = QtPlatform::instance();
    if (f && p && topLevelOf(p->handleOf(f)) == t.window) return f;
    return p ? p->widget(t.window) : nullptr;
}

bool usable(const Target& t, QWidget* w, int id) {
    if (!w) return false;
    if (!w->isEnabled()) {
        t.problem("control " + std::to_string(id) + " is disabled");
        return false;
    }
    return true;
}

}  // namespace

struct ScriptedUser::Script::Step {
    std::string description;
    std::function<void(const Target&)> act;
};

struct ScriptedUser::Impl {
    QObject context;
    std::deque<Script*> pending;
};

// --- Building scripts ---------------------------------------------------------------------

#define VELMAROON_STEP(description, body)                                                                         \
    steps_.push_back(std::make_shared<Step>(Step{description, [=]([[maybe_unused]] const Target& t) { body; }})); \
    return *this

ScriptedUser::Script& ScriptedUser::Script::type(int control, const String& text) {
    const std::string s = text.str();
    VELMAROON_STEP("type into " + std::to_string(control), {
        QWidget* w = t.widget(control);
        if (!usable(t, w, control)) return;
        QPointer<QWidget> target(focusTarget(w));
        giveFocus(t, target);
        for (char c : s) {
            if (!target) return;
            sendKey(target, 0, toQString(std::string_view(&c, 1)));
        }
    });
}

ScriptedUser::Script& ScriptedUser::Script::clear(int control) {
    VELMAROON_STEP("clear " + std::to_string(control), {
        QWidget* w = t.widget(control);
        if (!usable(t, w, control)) return;
        QWidget* target = focusTarget(w);
        giveFocus(t, target);
        if (auto* e = qobject_cast<QLineEdit*>(target); e && !e->text().isEmpty()) {
            e->selectAll();
            e->del();
        }
    });
}

ScriptedUser::Script& ScriptedUser::Script::focus(int control) {
    VELMAROON_STEP("focus " + std::to_string(control), {
        QWidget* w = t.widget(control);
        if (!usable(t, w, control)) return;
        giveFocus(t, focusTarget(w));
    });
}

ScriptedUser::Script& ScriptedUser::Script::leave() {
    VELMAROON_STEP("leave the field", {
        if (QWidget* r = keyReceiver(t)) sendKey(r, Qt::Key_Tab, "\t");
    });
}

ScriptedUser::Script& ScriptedUser::Script::click(int control) {
    VELMAROON_STEP("click " + std::to_string(control), {
        QWidget* w = t.widget(control);
        if (!usable(t, w, control)) return;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
        else t.problem("control " + std::to_string(control) + " is no button");
    });
}

ScriptedUser::Script& ScriptedUser::Script::select(int control, int index) {
    VELMAROON_STEP("select item " + std::to_string(index) + " of " + std::to_string(control), {
        QWidget* w = t.widget(control);
        if (!usable(t, w, control)) return;
        if (auto* l = qobject_cast<QListWidget*>(w); l && index >= 0 && index < l->count()) l->setCurrentRow(index);
        else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && index >= 0 && index < v->model()->rowCount())
            v->setCurrentIndex(v->model()->index(index, 0));
        else if (auto* c = qobject_cast<QComboBox*>(w); c && index >= 0 && index < c->count())
            c->setCurrentIndex(index);
        else t.problem("no item " + std::to_string(index) + " in control " + std::to_string(control));
    });
}

ScriptedUser::Script& ScriptedUser::Script::choose(int control, int index) {
    VELMAROON_STEP("choose item " + std::to_string(index) + " of " + std::to_string(control), {
        QWidget* w = t.widget(control);
        if (!usable(t, w, control)) return;
        if (auto* l = qobject_cast<QListWidget*>(w); l && index >= 0 && index < l->count()) {
            l->setCurrentRow(index);
            QPointer<QListWidget> guard(l);
            if (guard) emit l->itemDoubleClicked(l->item(index));
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && index >= 0 && index < v->model()->rowCount()) {
            // A list whose rows come from the program: the row brought into view, then a double click.
            const QModelIndex item = v->model()->index(index, 0);
            v->setCurrentIndex(item);
            QPointer<QAbstractItemView> guard(v);
            if (guard) emit v->doubleClicked(item);
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && index >= 0 && index < c->count()) {
            QPointer<QComboBox> guard(c);
            c->setCurrentIndex(index);
            if (guard) emit c->activated(index);
        } else {
            t.problem("no item " + std::to_string(index) + " in control " + std::to_string(control));
        }
    });
}

namespace {
void spin(const Target& t, int control, int times, bool up) {
    QWidget* w = t.widget(control);
    if (!usable(t, w, control)) return;
    auto* s = qobject_cast<QScrollBar*>(w);
    if (!s) {
        t.problem("control " + std::to_string(control) + " is no scroll bar");
        return;
    }
    QPointer<QScrollBar> guard(s);
    for (int i = 0; i < times && guard; ++i)
        s->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}
}  // namespace

ScriptedUser::Script& ScriptedUser::Script::spinUp(int control, int times) {
    VELMAROON_STEP("spin up " + std::to_string(control), spin(t, control, times, true));
}

ScriptedUser::Script& ScriptedUser::Script::spinDown(int control, int times) {
    VELMAROON_STEP("spin down " + std::to_string(control), spin(t, control, times, false));
}

ScriptedUser::Script& ScriptedUser::Script::key(int virtualKey) {
    VELMAROON_STEP("key " + std::to_string(virtualKey), {
        if (QWidget* r = keyReceiver(t)) sendKey(r, qtKeyFor(virtualKey), keyText(virtualKey));
    });
}

ScriptedUser::Script& ScriptedUser::Script::character(char c) {
    VELMAROON_STEP(std::string("character ") + c, {
        if (QWidget* r = keyReceiver(t)) sendKey(r, 0, toQString(std::string_view(&c, 1)));
    });
}

ScriptedUser::Script& ScriptedUser::Script::chord(const std::string& keys) {
    VELMAROON_STEP("keys " + keys, {
        const QKeySequence sequence =
            QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
        if (sequence.isEmpty()) {
            t.problem("no such keys: " + keys);
            return;
        }
        const QKeyCombination combination = sequence[0];
        QWidget* r = keyReceiver(t);
        if (!r) return;
        const int key = static_cast<int>(combination.key());
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        QString text;
        if (key >= ' ' && key < 0x7F && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
            text = QString(QChar(key)).toLower();
        // As a real key press: the window's shortcuts get it before the focused control.
        if (qt_sendShortcutOverrideEvent(r, 0, key, modifiers, text, false, 1)) return;
        sendKey(r, key, text, modifiers);
    });
}

ScriptedUser::Script& ScriptedUser::Script::menu(int item) {
    VELMAROON_STEP("menu item " + std::to_string(item), {
        QtPlatform* p = QtPlatform::instance();
        QWidget* bar = p ? p->widget(frameMenuBar(t.window)) : nullptr;
        QAction* found = nullptr;
        if (bar) {
            std::function<QAction*(const QList<QAction*>&)> search = [&](const QList<QAction*>& actions) -> QAction* {
                for (QAction* a : actions) {
                    if (a->data().isValid() && a->data().toInt() == item && !a->menu()) return a;
                    if (a->menu())
                        if (QAction* f = search(a->menu()->actions())) return f;
                }
                return nullptr;
            };
            found = search(bar->actions());
        }
        if (!found) t.problem("no menu item " + std::to_string(item));
        else if (!found->isEnabled()) t.problem("menu item " + std::to_string(item) + " is disabled");
        else found->trigger();
    });
}

ScriptedUser::Script& ScriptedUser::Script::close() {
    VELMAROON_STEP("close", {
        if (QtPlatform* p = QtPlatform::instance())
            if (QWidget* w = p->widget(t.window)) w->close();
    });
}

ScriptedUser::Script& ScriptedUser::Script::run(std::function<void()> action) { VELMAROON_STEP("run", action()); }

ScriptedUser::Script& ScriptedUser::Script::settle() { VELMAROON_STEP("settle", QCoreApplication::processEvents()); }

#undef VELMAROON_STEP

// --- Running them ---------------------------------------------------------------------------

ScriptedUser::ScriptedUser() : impl_(std::make_unique<Impl>()) {
    setModalObserver([this](WindowDescriptor& d) {
        const WindowHandle window = d.window;
        const int templateId = windowTemplateId(window);
        Script* script = nullptr;
        for (auto it = impl_->pending.begin(); it != impl_->pending.end(); ++it)
            if ((*it)->templateId_ == templateId) {
                script = *it;
                impl_->pending.erase(it);
                break;
            }
        if (!script) {
            problems_.push_back("window " + std::to_string(templateId) + " opened without a script");
            QTimer::singleShot(0, &impl_->context, [window] {
                if (windowExists(window)) dismissWindow(window, 0);
            });
            return;
        }
        script->started_ = true;
        if (script->steps_.empty()) script->finished_ = true;
        auto target = std::make_shared<Target>(Target{window, templateId, &problems_});
        // The pending timer holds the step function; the function itself only a weak reference,
        // so that it is freed when the script ends.
        auto next = std::make_shared<std::function<void(std::size_t)>>();
        *next = [this, script, target, weakNext = std::weak_ptr(next)](std::size_t i) {
            const WindowHandle w = target->window;
            if (i >= script->steps_.size()) {
                script->finished_ = true;
                return;
            }
            if (!windowExists(w) || isDismissed(w)) {
                target->problem("closed before step " + std::to_string(i + 1) + " (" + script->steps_[i]->description +
                                ")");
                script->finished_ = true;
                return;
            }
            script->steps_[i]->act(*target);
            if (i + 1 < script->steps_.size()) {
                QTimer::singleShot(0, &impl_->context, [next = weakNext.lock(), i] { (*next)(i + 1); });
                return;
            }
            script->finished_ = true;
            if (!windowExists(w) || isDismissed(w)) return;
            // The script is over: the window should close soon.
            QTimer::singleShot(idleTimeout_, &impl_->context, [this, target, w] {
                if (windowExists(w) && !isDismissed(w)) {
                    target->problem("still open after its script");
                    dismissWindow(w, 0);
                }
            });
        };
        QTimer::singleShot(0, &impl_->context, [next] { (*next)(0); });
    });
    if (QtPlatform* p = QtPlatform::instance()) {
        p->setFileDialogAnswerer([this](std::string_view title, const String& initialName) {
            fileDialogTitles_.push_back(std::string(title));
            if (fileAnswers_.empty()) {
                problems_.push_back("a file dialog \"" + std::string(title) + "\" (" + initialName.str() +
                                    ") without an answer");
                return String();
            }
            String answer = fileAnswers_.front();
            fileAnswers_.erase(fileAnswers_.begin());
            return answer;
        });
        p->setErrorBoxObserver([this](QMessageBox& box) {
            errorBoxes_.push_back(fromQString(box.text()).str());
            QPointer<QMessageBox> guard(&box);
            QTimer::singleShot(0, &impl_->context, [guard] {
                if (guard) guard->accept();
            });
        });
    }
}

ScriptedUser::~ScriptedUser() {
    setModalObserver(nullptr);
    if (QtPlatform* p = QtPlatform::instance()) {
        p->setErrorBoxObserver(nullptr);
        p->setFileDialogAnswerer(nullptr);
    }
}

void ScriptedUser::answerFileDialog(const String& path) { fileAnswers_.push_back(path); }

ScriptedUser::Script& ScriptedUser::when(int templateId) {
    scripts_.push_back(std::unique_ptr<Script>(new Script(templateId)));
    impl_->pending.push_back(scripts_.back().get());
    return *scripts_.back();
}

bool ScriptedUser::ok() const { return report().empty(); }

std::string ScriptedUser::report() const {
    std::string r;
    for (const std::string& p : problems_) r += p + "\n";
    for (const auto& s : scripts_)
        if (!s->started_) r += "window " + std::to_string(s->templateId_) + " never appeared\n";
        else if (!s->finished_) r += "window " + std::to_string(s->templateId_) + " did not finish its script\n";
    if (!fileAnswers_.empty()) r += std::to_string(fileAnswers_.size()) + " file dialog answers left unused\n";
    return r;
}

}  // namespace velmaroon
