#pragma once
// The Qt side of the platform, for the other Qt code of this folder (the drawing
// targets of a window) and the tests' scripted user. Not for the layers above.
#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <unordered_map>
#include <vector>

#include "runtime/platform_interface.h"
#include "base/strings.h"
#include "runtime/list_rows.h"
#include "runtime/messages.h"
#include "runtime/templates.h"

class QMessageBox;

namespace velmaroon {

// The toolkit's key of one of the runtime's virtual keys (VK_TAB gives
// Qt::Key_Tab); Qt::Key_unknown for a key the program never sends.
Qt::Key qtKeyFor(int virtualKey);

// The help window's size when it first opens, without its frame (pixels).
inline constexpr QSize helpWindowSize{560, 440};

// Where the help window opens: its frame (the window with the border and title bar
// widths of frame around it) centred over mainFrame, then moved, and where the
// screen is smaller made smaller, to lie wholly inside available, the screen less
// its panels. Returns the window's geometry without the frame, as setGeometry takes
// it. A main window at (100, 100) of 800 x 600 and no frame put a help window of
// 560 x 440 at (220, 180).
QRect helpWindowGeometry(const QRect& mainFrame, const QMargins& frame, QSize size, const QRect& available);

class QtPlatform final : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;
    static QtPlatform* instance();  // the last one created, nullptr when none

    // The widget of a window; nullptr when there is none.
    QWidget* widget(WindowHandle window) const;
    // The window of a widget or of its nearest ancestor that is one; 0 for none.
    WindowHandle handleOf(const QWidget* widget) const;
    // The image a frame client shows: drawing outside a paint event goes here, and the
    // client then shows it; nullptr for other windows. It is made, and made again
    // after the client's size changed, when it is asked for (a window laid out
    // while hidden changes size several times before anything is drawn).
    QImage* backingImage(WindowHandle client);
    // Whether the client has a backing image, without making it.
    bool hasBackingImage(WindowHandle client) const { return backing_.count(client) != 0; }
    // The backing image as it stands, perhaps not yet of the client's size.
    QImage* heldBackingImage(WindowHandle client) {
        auto it = backing_.find(client);
        return it == backing_.end() ? nullptr : &it->second;
    }

    // Called with every error box just before it runs its loop (the scripted user
    // answers it from there).
    void setErrorBoxObserver(std::function<void(QMessageBox&)> observer);
    // Answers the file-open dialog in its place (the scripted user): the path, or absent.
    void setFileDialogAnswerer(std::function<String(std::string_view title, const String& initialName)> answerer);
    // The active window's widget, the parent for the toolkit's own dialogs; nullptr
    // when none is active or when the toolkit still names a window the program has
    // destroyed (a queued activation can arrive after it went, and until the next
    // event loop deletes its widget a dialog parented to it would be deleted with it).
    QWidget* activeWidget() const;
    QWidget* helpWindow() const;  // nullptr until help was shown
    int helpPanelShown() const;   // the panel shown last: 0 none, -1 index, -2 contents, -3 help on help

    // Dialog units to pixels with the font's metrics.
    int pixelsX(int dialogUnits) const;
    int pixelsY(int dialogUnits) const;

    // Platform.
    bool createTopLevel(WindowHandle window, WindowHandle client, const WindowTemplate& t, WindowHandle owner) override;
    bool createControl(WindowHandle control, WindowHandle parent, const ControlTemplate& t,
                       const PictureResource* picture) override;
    bool createMenuBar(WindowHandle frame, WindowHandle menuBar, const MenuTemplate& t) override;
    void setAccelerators(WindowHandle frame, const AcceleratorTable& t) override;
    void setIcon(WindowHandle frame, const PictureResource& icon) override;
    void updateFrameLayout(WindowHandle frame) override;
    void destroy(WindowHandle window) override;
    void reparent(WindowHandle window, WindowHandle newParent) override;
    String text(WindowHandle window) override;
    void setText(WindowHandle window, const String& text) override;
    Rect rect(WindowHandle window) override;
    void setRect(WindowHandle window, const Rect& r) override;
    Rect desktopRect() override;
    std::vector<Rect> screenRects() override;
    Rect normalRect(WindowHandle window) override;
    void setToolTip(WindowHandle window, const String& text) override;
    bool isVisible(WindowHandle window) override;
    void setVisible(WindowHandle window, bool visible) override;
    bool isEnabled(WindowHandle window) override;
    void setEnabled(WindowHandle window, bool enabled) override;
    void setUpdatesEnabled(WindowHandle window, bool on) override;
    void invalidate(WindowHandle window) override;
    void setPointer(WindowHandle window, const PointerRef& pointer) override;
    WindowHandle focus() override;
    void setFocus(WindowHandle window) override;
    void activate(WindowHandle topLevel) override;
    WindowHandle activeWindow() override;
    void click(WindowHandle button) override;
    int checkState(WindowHandle button) override;
    void setCheckState(WindowHandle button, int state) override;
    bool isDefaultButton(WindowHandle button) override;
    void setDefaultButton(WindowHandle button, bool on) override;
    void setTextLimit(WindowHandle field, int characters) override;
    int selectionStart(WindowHandle field) override;
    int selectionEnd(WindowHandle field) override;
    void setSelection(WindowHandle field, int start, int end) override;
    int listCount(WindowHandle list) override;
    int listInsert(WindowHandle list, int index, const String& text) override;
    void listDelete(WindowHandle list, int index) override;
    void listClear(WindowHandle list) override;
    String listText(WindowHandle list, int index) override;
    void listSetText(WindowHandle list, int index, const String& text) override;
    void listSelect(WindowHandle list, int index, bool select) override;
    int listSelection(WindowHandle list, int after) override;
    int listTop(WindowHandle list) override;
    void setListTop(WindowHandle list, int index) override;
    std::intptr_t listItemHandle(WindowHandle list, int index) override;
    void setListItemHandle(WindowHandle list, int index, std::intptr_t handle) override;
    void setListRows(WindowHandle list, std::shared_ptr<const ListRows> rows) override;
    int listVisibleRows(WindowHandle list) override;
    ScrollState scroll(WindowHandle bar) override;
    void setScroll(WindowHandle bar, const ScrollState& state) override;
    bool menuHasItem(WindowHandle menu, int item) override;
    String menuItemText(WindowHandle menu, int item) override;
    void setMenuItemText(WindowHandle menu, int item, const String& text) override;
    bool menuItemEnabled(WindowHandle menu, int item) override;
    void setMenuItemEnabled(WindowHandle menu, int item, bool enabled) override;
    bool menuItemChecked(WindowHandle menu, int item) override;
    void setMenuItemChecked(WindowHandle menu, int item, bool checked) override;
    void runModalLoop(WindowHandle window) override;
    void endModalLoop(WindowHandle window) override;
    void endAllLoops() override;
    void postQuit() override;
    void errorBox(std::string_view title, std::string_view text) override;
    String fileOpenDialog(std::string_view title, const String& initialName) override;
    String fileSaveDialog(std::string_view title, const String& initialName) override;
    bool hasHelpPages() override;
    void showHelpPanel(int panel, std::string_view windowTitle) override;
    void showHelpIndex(std::string_view windowTitle) override;
    void showHelpContents(std::string_view windowTitle) override;
    void showHelpOnHelp(std::string_view windowTitle) override;
    long startProgram(const String& program, const String& argument, bool asynchronous) override;

    enum class NativeType { TopLevel, Client, Control, MenuBar };
    struct Native {
        QPointer<QWidget> widget;
        NativeType type = NativeType::Control;
        ControlKind kind = ControlKind::StaticText;
        String text;  // texts the widget does not keep itself (titles, labels, buttons)
        bool isDefault = false;
        WindowHandle frame = 0;  // clients and menu bars: their frame
    };
    const Native* native(WindowHandle window) const;

private:
    Native* find(WindowHandle window);
    // The height of what a window's position is measured in: the desktop for a
    // top-level window, else its parent widget.
    int heightAround(const Native& n);
    void showHelpHtml(const QString& html, std::string_view windowTitle, int panel);

    std::unordered_map<WindowHandle, Native> natives_;
    struct Loop {
        WindowHandle window;
        QEventLoop* loop;
    };
    std::vector<Loop> loops_;
    bool quitting_ = false;
    std::function<void(QMessageBox&)> errorBoxObserver_;
    std::function<String(std::string_view, const String&)> fileDialogAnswerer_;
    QPointer<QWidget> helpWindow_;
    int helpPanelShown_ = 0;
    std::unordered_map<WindowHandle, QImage> backing_;
};

}  // namespace velmaroon
