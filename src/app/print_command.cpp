#include "app/print_command.h"

#include <algorithm>

#include "app/dialog_centring.h"
#include "printing/print_dialog.h"
#include "printing/print_page.h"
#include "view_inputs/view_inputs.h"
#include "platform/print_backend_qt.h"
#include "runtime/controls.h"
#include "runtime/messages.h"
#include "runtime/properties.h"
#include "base/strings.h"
#include "runtime/print_backend.h"

namespace velmaroon {

namespace {

constexpr ControlTemplate printControls[] = {
    {printQueueListId, ControlKind::ListBox, "", 10, 32, 161, 84, style::tabStop | style::group},
    {printColourToggleId, ControlKind::AutoRadioButton, "Kleuren Afdruk", 30, 123, 125, 10,
     style::tabStop | style::group | style::disabled},
    // Three buttons of one width under the list, from its left edge to its right.
    {printCancelButtonId, ControlKind::PushButton, "Annuleren", 10, 11, 50, 14, style::tabStop | style::group},
    {printButtonId, ControlKind::PushButton, "Print", 66, 11, 50, 14, style::tabStop | style::defaultButton},
    {printSetUpButtonId, ControlKind::PushButton, "Instellen", 121, 11, 50, 14, style::tabStop},
};

// The queue list 3081 of a print dialog as the spooler fills and reads it.
class RuntimeQueueList : public PrintQueueList {
public:
    explicit RuntimeQueueList(const WindowDescriptor& dialog) : dialog_(dialog) {}
    bool deleteAll() override {
        const WindowDescriptor list = control(printQueueListId);
        if (list.window == 0) return false;
        deleteAllItems(list);
        return true;
    }
    int insertItem(const String& text) override { return velmaroon::insertItem(control(printQueueListId), text); }
    void selectItem(int index) override { velmaroon::selectItem(control(printQueueListId), index); }
    int firstSelected() override { return selectedItem(control(printQueueListId)); }

private:
    WindowDescriptor control(int id) const { return findChild(dialog_, id, ""); }
    const WindowDescriptor& dialog_;
};

class RuntimeDialogControls : public PrintDialogControls {
public:
    explicit RuntimeDialogControls(const WindowDescriptor& dialog) : dialog_(dialog), queues_(dialog) {}
    PrintQueueList& queueList() override { return queues_; }
    void enableColourToggle(bool enabled) override {
        setProperty(findChild(dialog_, printColourToggleId, ""), property::enabled, enabled);
    }
    void checkColourToggle(bool on) override {
        setProperty(findChild(dialog_, printColourToggleId, ""), property::checkState, on ? 1 : 0);
    }
    void close(int result) override { closeWindow(dialog_, result); }

private:
    const WindowDescriptor& dialog_;
    RuntimeQueueList queues_;
};

// The print dialog's window while runPrintDialog shows it: its descriptor, the
// controls the dialog's logic works, the logic and the handlers that reach it.
struct PrintDialogWindow {
    PrintDialogWindow(std::int16_t& colourMode, PrintSpooler& spooler)
        : controls(printDialog), dialog(colourMode, spooler, controls) {}

    WindowDescriptor printDialog;
    RuntimeDialogControls controls;
    PrintDialog dialog;
    const WindowHandlers printHandlers =
        WindowHandlers(&printDialog)
            .onLoaded([this] {
                centreOnWindow(printDialog, mainWindowDescriptor());
                dialog.loaded();
            })
            .onControl([this](int id, int code) {
                if (id == printQueueListId && (code == LN_SELECT || code == LN_KILLFOCUS || code == LN_ENTER)) {
                    dialog.queueChosen();
                    // Enter in the list, where the dialog opens with the focus, is "Print".
                    if (code == LN_ENTER) dialog.printClicked();
                } else if (id == printColourToggleId && code == BN_CLICKED) {
                    dialog.colourClicked();
                }
            })
            .onCommand([this](int id) {
                // Escape and the close box end it as "Annuleren" does (the runtime sees to them).
                if (id == printSetUpButtonId) dialog.setUpClicked();
                else if (id == printButtonId) dialog.printClicked();
                else if (id == printCancelButtonId) dialog.cancelClicked();
            });
};

}  // namespace

const WindowTemplate printDialogWindow{printDialogTemplate,
                                       TemplateKind::Dialog,
                                       "Print pagina",
                                       91,
                                       52,
                                       183,
                                       146,
                                       frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                       nullptr,
                                       printControls};

bool Printing::setUp(std::unique_ptr<PrintBackend> backend) {
    if (spooler_.ready()) return false;
    backend_ = backend ? std::move(backend) : makeQtPrintBackend();
    return spooler_.setUp(*backend_);
}

void Printing::release() {
    firstUsePending_ = false;
    firstUseBackend_ = nullptr;
    spooler_.release();
}

void Printing::setUpOnFirstUse(PrintBackend* backend) {
    firstUsePending_ = true;
    firstUseBackend_ = backend;
}

void Printing::beforePrint() {
    if (!firstUsePending_) return;
    firstUsePending_ = false;
    if (firstUseBackend_) spooler_.setUp(*firstUseBackend_);
    else setUp();
}

WindowDescriptor printDialogDescriptor() { return runningWindow(printDialogTemplate); }

void centreOnWindow(const WindowDescriptor& d, const WindowDescriptor& on) {
    const long x =
        getProperty(on, property::x) + getProperty(on, property::width) / 2 - getProperty(d, property::width) / 2;
    const long y =
        getProperty(on, property::y) + getProperty(on, property::height) / 2 - getProperty(d, property::height) / 2;
    setProperty(d, property::x, std::max(0L, x));
    setProperty(d, property::y, std::max(0L, y));
}

int runPrintDialog(std::int16_t& colourMode, PrintSpooler& spooler, const WindowDescriptor& owner) {
    PrintDialogWindow window(colourMode, spooler);
    prepareWindow(window.printDialog, printDialogTemplate, "Dialog", window.printHandlers);
    int result = 1;
    if (loadWindow(window.printDialog, owner)) {
        result = runModal(window.printDialog);
        destroyWindow(window.printDialog);
    }
    return result;
}

bool printCurrentView(AppState& state, PrintSpooler& spooler, const WindowDescriptor& mainWindow) {
    PrintHost host;
    host.runPrintDialog = [&](std::int16_t& colourMode) { return runPrintDialog(colourMode, spooler, mainWindow); };
    host.windowTitle = [&] { return getTextProperty(mainWindow); };
    return printPage(spooler, host, viewsInputOf(state), state.settings.colourMode);
}

}  // namespace velmaroon
