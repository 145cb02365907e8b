#include "platform/qt_platform_internal.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QShortcut>

#include "platform/qt_row_list.h"
#include "platform/qt_text.h"
#include "platform/qt_widgets.h"
#include "base/strings.h"
#include "runtime/list_rows.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "runtime/templates.h"

namespace velmaroon {

namespace {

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
            QObject::connect(sub, &QMenu::aboutToShow, sub,
                             [frame, id = item.id] { sendMessage(frame, WM_INITMENU, id); });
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
        int key = a.virtualKey ? static_cast<int>(qtKeyFor(a.virtualKey))
                               : static_cast<int>(QChar(a.character).toUpper().unicode());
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
        QObject::connect(shortcut, &QShortcut::activated, shortcut,
                         [frame, command = a.command] { reportCommand(frame, command, CMDSRC_ACCELERATOR); });
    }
    top->setProperty("velmaroonAccelerators", static_cast<int>(t.keys.size()));
}

namespace {
RowListView* rowList(QtPlatform& p, WindowHandle list) { return dynamic_cast<RowListView*>(p.widget(list)); }
}  // namespace

void QtPlatform::setListRows(WindowHandle list, std::shared_ptr<const ListRows> rows) {
    if (RowListView* r = rowList(*this, list)) r->rows().setRows(std::move(rows));
}

int QtPlatform::listVisibleRows(WindowHandle list) {
    if (RowListView* r = rowList(*this, list)) return r->rowsInView();
    if (auto* l = qobject_cast<QListWidget*>(widget(list))) {
        const int row = l->sizeHintForRow(0);
        return row > 0 ? std::max(1, l->viewport()->height() / row) : 1;
    }
    return 0;
}

int QtPlatform::listCount(WindowHandle list) {
    if (RowListView* r = rowList(*this, list)) return r->rows().rowCount();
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
    if (RowListView* r = rowList(*this, list))
        return index >= 0 && index < r->rows().rowCount() ? r->rows().rows()->text(index) : String("");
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
    if (RowListView* r = rowList(*this, list)) return r->selectRow(index, select);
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
    if (RowListView* r = rowList(*this, list)) return r->currentRow() > after ? r->currentRow() : -1;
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
    if (RowListView* r = rowList(*this, list)) return r->rows().rowCount() > 0 ? std::max(0, r->rowAt(0)) : -1;
    if (auto* l = qobject_cast<QListWidget*>(widget(list))) {
        QListWidgetItem* item = l->itemAt(1, 1);
        return item ? l->row(item) : (l->count() > 0 ? 0 : -1);
    }
    return 0;
}

void QtPlatform::setListTop(WindowHandle list, int index) {
    if (RowListView* r = rowList(*this, list); r && index >= 0 && index < r->rows().rowCount())
        return r->scrollTo(r->rows().index(index), QAbstractItemView::PositionAtTop);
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

}  // namespace velmaroon
