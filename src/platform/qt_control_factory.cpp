/*
 * Makes the widget for one control template, connects it to the runtime's notifications and puts
 * it in place in its parent. The switch chooses and fills the widget; the shared steps after it
 * set the handle, position, focus, enabling and visibility, and record the control in natives_.
 * The signal handlers stay silent until ready is set as the very last step, so signals caused by
 * the set-up itself are not reported. The parent must already exist and have its height, because
 * positions are counted from its bottom edge.
 */
#include "platform/qt_platform_internal.h"

#include "platform/qt_row_list.h"
#include "platform/qt_text.h"
#include "platform/qt_widgets.h"
#include "base/strings.h"
#include "runtime/messages.h"
#include "runtime/templates.h"
#include "runtime/windows.h"

namespace velmaroon {

// Controls from their templates: the widget of each kind, its signals turned into
// the runtime's notifications.

bool QtPlatform::createControl(WindowHandle control, WindowHandle parent, const ControlTemplate& t,
                               const PictureResource* picture) {
    // An unknown parent fails here, before a widget is made. Later the toolkit's parent owns the
    // widget and deletes it along with itself.
    QWidget* parentWidget = widget(parent);
    if (!parentWidget) return false;
    const String text(t.text ? t.text : "");
    QWidget* w = nullptr;
    // w and state point to the same object, once as a widget and once as the part that holds
    // handle and ready; each case must set both, since the steps after the switch use them
    // unchecked.
    ControlState* state = nullptr;
    bool interactive = true;

    switch (t.kind) {
    case ControlKind::PushButton:
    case ControlKind::UserButton: {
        auto* b = new PushButton(parentWidget);
        // Without a picture the button shows its text, even when the style asks for an icon or
        // bitmap.
        if (picture && (t.style & (style::iconButton | style::bitmapButton))) {
            const QImage image = pictureImage(*picture);
            b->setIcon(QIcon(QPixmap::fromImage(image)));
            b->setIconSize(image.size());
        } else {
            b->setText(toMnemonicText(text));
        }
        // An auto-default button acts as the default one while it has the focus; that is wanted in
        // dialogs only.
        b->setAutoDefault(windowClass(parent) == WindowClass::Dialog);
        b->setDefault(t.style & style::defaultButton);
        // Passing the widget as the context object ends the connection when the widget is
        // destroyed, so the captured pointer is not used after that. The other connections here do
        // the same.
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
        // The toolkit sends clicked for a click, not when the program sets the state with
        // setChecked, so such a change is not reported back.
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
        // The toolkit would otherwise treat all radio buttons with the same parent as one group
        // and clear the others by itself, even where a window holds several groups.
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
        // The limit set below is never shorter than this text, because setMaxLength cuts what is
        // too long: a text of 300 characters gives a limit of 300, one of 20 gives 255.
        e->setText(toQString(text));
        e->setReadOnly(t.style & style::readOnly);
        if (t.style & style::password) e->setEchoMode(QLineEdit::Password);
        // A generous limit until property 15 sets another: paths and names must fit.
        e->setMaxLength(std::max(255, text.length()));
        // This signal also comes when the program changes the text, so EN_CHANGE follows those
        // changes as well as typing.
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
        // Selection changes made by the program are reported too, not just those by the user.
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
    case ControlKind::RowList: {
        // Its rows come from the program (setListRows); it notifies as a list box does.
        auto* l = new RowListView(parentWidget);
        w = l;
        state = l;
        break;
    }
    case ControlKind::ComboBox:
    case ControlKind::DropDown:
    case ControlKind::DropDownList: {
        auto* c = new ComboBox(parentWidget);
        c->setEditable(t.kind != ControlKind::DropDownList);
        // Text typed into the field is not added to the list by the toolkit; the entries stay
        // those the program put in.
        c->setInsertPolicy(QComboBox::NoInsert);
        if (c->isEditable()) {
            c->setEditText(toQString(text));
            QObject::connect(c, &QComboBox::editTextChanged, c, [c] {
                if (c->ready) reportControl(c->handle, CBN_EFCHANGE);
            });
        }
        // Sent whenever the index changes, also by the program. The activated signal below comes
        // only from the user, and also when the same entry is picked again, so a new choice
        // reports CBN_LBSELECT and then CBN_ENTER.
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
        // At this signal the slider position has moved but the value has not, so setting the
        // position back to the value undoes the step. With value 40, a page down has put the
        // position at 50; it returns to 40 and SB_PAGEDOWN goes out. A drag keeps its position so
        // that the thumb follows the pointer.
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
        // Only a Bitmap with a picture gets the PictureLabel; without one it becomes an empty
        // label.
        auto* l = t.kind == ControlKind::Bitmap && picture ? new PictureLabel(parentWidget, pictureImage(*picture))
                                                           : new StaticLabel(parentWidget);
        if (t.kind == ControlKind::StaticText) {
            l->setTextFormat(Qt::PlainText);
            l->setText(staticLabelText(text));
            // When both style bits are set, centred wins over right-aligned.
            Qt::Alignment a = Qt::AlignVCenter;
            a |= (t.style & style::centred)        ? Qt::AlignHCenter
                 : (t.style & style::rightAligned) ? Qt::AlignRight
                                                   : Qt::AlignLeft;
            l->setAlignment(a);
        } else if (t.kind == ControlKind::SystemIcon) {
            // Every system icon gets the information symbol, whichever one the template names.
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
    // Takes every kind not handled above. The three rectangle kinds are filled, the others get a
    // box outline.
    default: {
        auto* f = new StaticFrame(parentWidget);
        const bool filled = t.kind == ControlKind::ForegroundRect || t.kind == ControlKind::HalftoneRect ||
                            t.kind == ControlKind::BackgroundRect;
        if (filled) {
            // The background is painted from the palette's Window colour and only with this switch
            // on, which is why the chosen colour is stored under that role below.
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
    // Templates count y upwards from the parent's bottom to the control's lower edge, the toolkit
    // downwards from the top. In pixels, a control with y 30 and height 20 in a parent 200 high
    // gets top 150.
    const int top = parentHeight - (pixelsY(t.y) + height);
    if (t.kind == ControlKind::DropDown || t.kind == ControlKind::DropDownList || t.kind == ControlKind::ComboBox) {
        // The rectangle includes the dropped-down list; the box sits at its top.
        w->setGeometry(pixelsX(t.x), top, width, w->sizeHint().height());
    } else if (t.kind == ControlKind::EntryField) {
        // The template gives the text's height; the field's border lies around it.
        const int needed = std::max(height, QFontMetrics(w->font()).height() + 6);
        // The extra height is shared above and below so that the text stays in line: with 16
        // wanted and 22 needed, the field starts 3 pixels higher.
        w->setGeometry(pixelsX(t.x), top - (needed - height) / 2, width, needed);
    } else {
        w->setGeometry(pixelsX(t.x), top, width, height);
    }
    // The order matters: noPointerFocus wins over tabStop and leaves the Tab key as the only way
    // in. Otherwise tabStop allows both Tab and click, and its absence only a click.
    if (!interactive) w->setFocusPolicy(Qt::NoFocus);
    else if (t.style & style::noPointerFocus) w->setFocusPolicy(Qt::TabFocus);
    else w->setFocusPolicy((t.style & style::tabStop) ? Qt::StrongFocus : Qt::ClickFocus);
    if (t.style & style::disabled) w->setEnabled(false);
    // A child added to a window already on screen stays invisible until it is shown explicitly.
    if (!(t.style & style::hidden)) w->show();
    natives_[control] = Native{w, NativeType::Control, t.kind, text, bool(t.style & style::defaultButton), 0};
    // Must stay last: from here on signals are reported, and by then the handle is set and the
    // control can be found in natives_.
    state->ready = true;
    return true;
}

}  // namespace velmaroon
