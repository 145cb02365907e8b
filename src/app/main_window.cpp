#include "app/exchange_dialogs.h"
#include "app/main_window.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "analysis/relationship.h"
#include "analysis/report.h"
#include "analysis/timing_view.h"
#include "analysis/transit_views.h"
#include "analysis/views.h"
#include "app/commands.h"
#include "view_inputs/view_inputs.h"
#include "app/desktop_editor.h"
#include "app/dialog_cancel.h"
#include "app/main_pictures.h"
#include "app/print_command.h"
#include "app/options_dialog.h"
#include "app/orb_dialogs.h"
#include "app/program_resources.h"
#include "app/timing_dialog.h"
#include "app/transit_commands.h"
#include "app/transit_dialog.h"
#include "app/user_messages.h"
#include "data/birth_file.h"
#include "data/data_folder.h"
#include "data/place_file.h"
#include "graphics/page_mapping.h"
#include "platform/desktop_services.h"
#include "platform/window_surface.h"
#include "base/draw_target.h"
#include "runtime/help.h"
#include "runtime/process.h"
#include "runtime/windows.h"
#include "analysis/output_view.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "runtime/messages.h"
#include "runtime/platform_interface.h"
#include "runtime/print_spooler.h"
#include "runtime/templates.h"

namespace velmaroon {

namespace {

// Tab reaches the buttons (they show the focus, Space presses them); a click leaves
// the focus where it was.
constexpr std::uint32_t pictureButton = style::iconButton | style::noPointerFocus | style::tabStop;

// The client of template 3000: the tool strip along the left edge and its eleven
// picture buttons, from the top: person, text report, wheel, aspects, relationship,
// timing list, "Nu", print, options, legend, exit.
constexpr ControlTemplate mainControls[] = {
    {toolStripId, ControlKind::BackgroundRect, "", 2, 2, 28, 205},
    {PersonButton, ControlKind::PushButton, "#1001", 6, 187, 20, 16, pictureButton},
    {ReportButton, ControlKind::PushButton, "#1006", 5, 167, 22, 16, pictureButton},
    {WheelButton, ControlKind::PushButton, "#1000", 6, 147, 20, 16, pictureButton},
    {AspectsButton, ControlKind::PushButton, "#1008", 5, 127, 22, 16, pictureButton},
    {RelationshipButton, ControlKind::PushButton, "#1005", 5, 107, 22, 16, pictureButton},
    {TimingButton, ControlKind::PushButton, "#1009", 6, 87, 21, 16, pictureButton},
    {NowButton, ControlKind::PushButton, "#1010", 6, 77, 21, 16, pictureButton},
    {PrintButton, ControlKind::PushButton, "#1007", 5, 67, 22, 16, pictureButton},
    {OptionsButton, ControlKind::PushButton, "#1003", 5, 47, 22, 16, pictureButton},
    {LegendButton, ControlKind::PushButton, "#1004", 6, 27, 21, 16, pictureButton},
    {ExitButton, ControlKind::PushButton, "#1002", 5, 7, 22, 16, pictureButton},
};

constexpr WindowTemplate mainTemplates[] = {
    {mainWindowTemplate, TemplateKind::Frame, "Velmaroon", 20, 20, 408, 220, frame::standard, "Frame2", mainControls},
};

// "~" marks the letter that opens a menu with Alt (or chooses an item in an open menu).
constexpr MenuItemTemplate editItems[] = {{MenuNames, "~Namen"}, {MenuPlaces, "~Plaatsen"}};
constexpr MenuItemTemplate programItems[] = {
    {MenuPerson, "~Persoon"},
    {MenuText, "~Text"},
    {MenuWheel, "~Wiel"},
    {MenuPrint, "P~rint"},
    {MenuLegend, "~Legende"},
    {MenuOptions, "~Options"},
    {0, "", menu::separator},
    {SubmenuEdit, "~Edit", menu::none, editItems},
    {MenuImport, "I~mporteren..."},
    {MenuExport, "Exportere~n..."},
    {0, "", menu::separator},
    {MenuInfo, "~Info"},
    {MenuExit, "E~xit"},
};
constexpr MenuItemTemplate aspectItems[] = {
    {MenuAspects, "~Aspecten"}, {MenuMidpoints, "~Midpunten"}, {MenuHarmonics, "~Harmonischen"}};
constexpr MenuItemTemplate relationItems[] = {{MenuPerson1, "Persoon~1"},
                                              {MenuPerson2, "Persoon~2"},
                                              {0, "", menu::separator},
                                              {MenuComposite, "~Composiet", menu::checked},
                                              {MenuRelationship, "~Relatie"}};
constexpr MenuItemTemplate solarItems[] = {{MenuSolar, "~Zon"},
                                           {MenuLunar, "~Maan"},
                                           {MenuProgressed, "~Progressed"},
                                           {0, "", menu::separator},
                                           {MenuBiWheel, "~Dubbel wiel"},
                                           {MenuNow, "~Nu"},
                                           {MenuTransits, "~Transits"},
                                           {MenuTransitGraph, "Transit~grafiek"},
                                           {MenuTransitFilter, "Transit ~filter"},
                                           {MenuNextMonth, "~Volgende maand"},
                                           {MenuPreviousMonth, "V~orige maand"}};
constexpr MenuItemTemplate helpItems[] = {{MenuHelpIndex, "Help ~Index"},
                                          {MenuHelpGeneral, "~Algemene Help"},
                                          {MenuHelpUsing, "Help ~Gebruiken"},
                                          {MenuHelpKeys, "Help bij ~Toetsen"}};
constexpr MenuItemTemplate menuBar[] = {
    {SubmenuProgram, "~Velmaroon", menu::none, programItems},
    {SubmenuAspects, "~Aspecten", menu::none, aspectItems},
    {SubmenuRelations, "~Relaties", menu::none, relationItems},
    {SubmenuSolars, "~Solars", menu::none, solarItems},
    {SubmenuHelp, "~Help", menu::none, helpItems},
};
constexpr MenuTemplate mainMenus[] = {{mainWindowTemplate, menuBar}};

// The keys of the common commands; "Help bij Toetsen" lists them. The views go in
// the order of the tool strip. F1 (help) and F10 (the menu bar) need no entry.
constexpr AcceleratorTemplate mainKeys[] = {
    {0, 'N', accel::ctrl, MenuPerson},    {0, 'P', accel::ctrl, MenuPrint},
    {0, '1', accel::ctrl, MenuText},      {0, '2', accel::ctrl, MenuWheel},
    {0, '3', accel::ctrl, MenuAspects},   {0, '4', accel::ctrl, MenuMidpoints},
    {0, '5', accel::ctrl, MenuHarmonics}, {0, '6', accel::ctrl, RelationshipButton},
    {0, '7', accel::ctrl, TimingButton},  {0, '8', accel::ctrl, MenuBiWheel},
    {0, '9', accel::ctrl, MenuTransits},  {0, '0', accel::ctrl, MenuTransitGraph},
    {0, 'T', accel::ctrl, MenuNow},       {VK_PAGEDOWN, 0, 0, MenuNextMonth},
    {VK_PAGEUP, 0, 0, MenuPreviousMonth}, {0, 'F', accel::ctrl, MenuTransitFilter},
    {0, 'L', accel::ctrl, MenuLegend},    {0, 'O', accel::ctrl, MenuOptions},
    {0, 'Q', accel::ctrl, MenuExit},
};
constexpr AcceleratorTable mainAccelerators[] = {{mainWindowTemplate, mainKeys}};

// The tool-strip buttons from the top, each with the menu item (or submenu) whose
// text its tooltip shows: one name for one command, the menu's.
constexpr std::pair<int, int> toolButtons[] = {
    {PersonButton, MenuPerson},
    {ReportButton, MenuText},
    {WheelButton, MenuWheel},
    {AspectsButton, SubmenuAspects},
    {RelationshipButton, SubmenuRelations},
    {TimingButton, SubmenuSolars},
    {NowButton, MenuNow},
    {PrintButton, MenuPrint},
    {OptionsButton, MenuOptions},
    {LegendButton, MenuLegend},
    {ExitButton, MenuExit},
};
// The buttons whose views draw workChart, whatever chart the last command left there.
constexpr int chartViewButtons[] = {ReportButton, WheelButton, AspectsButton};

class MainViewWindow final : public ViewWindow {
public:
    explicit MainViewWindow(MainWindow::Impl& owner) : owner_(owner) {}
    void enableRelationshipCommands(bool enabled) override {
        enableCommand(MenuComposite, enabled);
        enableCommand(MenuRelationship, enabled);
    }
    void checkRelationshipMethod(bool composite) override {
        checkMenuItem(MenuComposite, composite);
        checkMenuItem(MenuRelationship, !composite);
    }
    void disableChartCommands() override {
        for (int id : startScreenDisabledButtons) enableCommand(id, false);
        for (int id : startScreenDisabledMenus) enableCommand(id, false);
    }
    DrawTarget* renewDrawSurface() override;

    // The timing list the repaints draw, kept while the natal chart and the
    // options stay as they are.
    TimingListMemo timingLists;
    TransitMemo transitSearches;  // the transits the list and the graph draw
    int viewsDrawn = 0;

private:
    MainWindow::Impl& owner_;
};

// The size of the tool-strip buttons and their spacing, in pixels, as the template
// gives them at the font of this screen; taken when the window is loaded.
struct ToolStripCells {
    int width = 0, height = 0;  // one button's cell
    int rowGap = 0;             // between two rows
    int margin = 0;             // left of the first column, right of the last, between columns
    int stripX = 0;
};

MessageResult mainProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second);

}  // namespace

// The main window's own values: its descriptor, the surface the state's drawSurface
// points at while the window owns it, the timing lists it keeps, the tool strip's
// cells, and the state it shows.
struct MainWindow::Impl {
    explicit Impl(AppState& s) : state(s), view(*this) {}

    AppState& state;
    WindowDescriptor mainDescriptor;
    std::unique_ptr<DrawTarget> ownedSurface;
    FileOpener fallbackOpener;
    MainViewWindow view;
    ToolStripCells cells;
    Printing printing;
    // The procedure is the window's own (mainProcedure answers every message); the
    // handlers only bind the window to this object.
    const WindowHandlers handlers = WindowHandlers(&mainDescriptor).ofObject(this);
    bool haveMainWindow();
    void renewSurface();
    void showDrawing();
    ViewsInput windowViewsInput();
    std::string menuWord(int menuId);
    String otherChartName(const ChartRecord& chart);
    void showToolTips();
    bool chartValid();
    bool viewShown();
    bool partnersValid();
    void editDataFile(const char* fileName);
    void showRelationshipChart(bool composite);
    void mainCommand(int id);
    void showViewTitle();
    void paintMainWindow();
    void measureToolStrip();
    void layoutToolStrip();
    void onLoaded();
    MessageResult procedure(WindowHandle window, Message message, MessageParam first, MessageParam second);
};

bool MainWindow::Impl::haveMainWindow() {
    return windowExists(mainDescriptor.window) && windowExists(mainDescriptor.client);
}

// Releases the drawing surface the main window gave out and obtains a new one of
// its client.
void MainWindow::Impl::renewSurface() {
    if (!haveMainWindow()) return;
    if (state.drawSurface == ownedSurface.get()) state.drawSurface = nullptr;
    ownedSurface = createWindowSurface(mainDescriptor.client);
    state.drawSurface = ownedSurface.get();
}

// The window's next repaint draws the current view through the dispatcher.
void MainWindow::Impl::showDrawing() {
    if (!haveMainWindow()) return;
    finishWindowDrawing(mainDescriptor.client);
    if (Platform* p = currentPlatform()) p->invalidate(mainDescriptor.client);
}

// The views input of the window: the state's, with the timing list it keeps.
ViewsInput MainWindow::Impl::windowViewsInput() {
    ViewsInput input = viewsInputOf(state);
    input.timingLists = &view.timingLists;
    input.transitSearches = &view.transitSearches;
    return input;
}

// The text of a menu item without the "~" that marks its letter: "E~xit" gives "Exit".
std::string MainWindow::Impl::menuWord(int menuId) {
    std::string text = getTextProperty(findChild(mainDescriptor, menuId, "Menu Item")).str();
    std::erase(text, '~');
    return text;
}

// The chart the chart views show when it is not a natal chart, as its heading names
// it: "Zon return in 2030 voor Anna", "Anna en Bram - Composiet"; empty otherwise.
String MainWindow::Impl::otherChartName(const ChartRecord& chart) {
    if (chart.status != validStatus) return String("");
    switch (chart.kind) {
    case ChartKind::Natal: return String("");
    case ChartKind::Composite:
    case ChartKind::Relationship: return chart.pairNames + String(" - ") + String(chartKindName(chart.kind));
    default: return chart.name.length() > 0 ? chart.name : String(chartKindName(chart.kind));
    }
}

// The tooltips of the tool strip: the words of the menus, and on the buttons of the
// chart views the chart they show when a command left one other than the natal chart
// there. After the timing list, which draws the list itself, the wheel is that of
// the list's solar return: "Wiel: Zon return in 2030 voor Anna".
void MainWindow::Impl::showToolTips() {
    Platform* p = currentPlatform();
    if (!p || !haveMainWindow()) return;
    const String other = otherChartName(state.workChart);
    for (const auto& [button, menuId] : toolButtons) {
        String tip(menuWord(menuId));
        if (other.length() > 0 && std::ranges::find(chartViewButtons, button) != std::end(chartViewButtons))
            tip += String(": ") + other;
        p->setToolTip(findChild(mainDescriptor, button, "").window, tip);
    }
}

bool MainWindow::Impl::chartValid() { return state.workChart.status == validStatus; }

bool MainWindow::Impl::viewShown() { return state.currentView != Start; }

bool MainWindow::Impl::partnersValid() {
    return state.partnerChart1.status == validStatus && state.partnerChart2.status == validStatus;
}

// "Namen" and "Plaatsen": the editor of the options with the data file's full path.
// When it cannot be started (the default "E.EXE" exists nowhere here), the desktop
// opens the file with its default application for text files.
void MainWindow::Impl::editDataFile(const char* fileName) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(dataFilePath(fileName), error);
    if (error) path = dataFilePath(fileName);
    const std::string full = path.string();
    if (startProgram(state.settings.editorProgram, String(full), true) >= 0) return;
    // A desktop application cannot open a file that is not there yet; an empty data
    // file is what the program would read anyway.
    if (!std::filesystem::exists(path, error)) std::ofstream(path, std::ios::app);
    const bool opened = fallbackOpener ? fallbackOpener(full) : openWithDefaultApplication(full);
    if (opened) return;
    // A desktop without an opener may still have a text editor: it is offered.
    if (!fallbackOpener && offerDesktopEditor(state, mainDescriptor, full) != DesktopEditorOffer::NoEditor) return;
    showUserMessage("Geen editor", editorMissingText(state.settings.editorProgram, full));
}

void MainWindow::Impl::showRelationshipChart(bool composite) {
    if (!partnersValid()) return;
    state.settings.relationshipMethod = composite ? 1 : 0;
    if (composite) {
        computeComposite(state.partnerChart1, state.partnerChart2, state.workChart);
        state.windowTitle = compositeTitle(state.partnerChart1, state.partnerChart2);
    } else {
        computeRelationshipChart(state.partnerChart1, state.partnerChart2, state.settings.houseSystem, state.workChart);
        state.windowTitle = relationshipTitle(state.partnerChart1, state.partnerChart2);
    }
    setMainWindowTitle(state, state.windowTitle);
    state.surfaceStale = true;
    redrawCurrentView(state);
}

void MainWindow::Impl::mainCommand(int id) {
    switch (id) {
    // clang-format off
    case MenuText: if (viewShown()) showView(state, Report); break;
    case ReportButton: if (chartValid()) showView(state, Report); break;
    case MenuWheel: if (viewShown()) showView(state, Wheel); break;
    case WheelButton: if (chartValid()) showView(state, Wheel); break;
    // clang-format on
    case MenuPrint:
    case PrintButton:
        printing.beforePrint();
        runCancellableCommand(state, [this] { printCurrentView(state, printing.spooler(), mainDescriptor); });
        // The screen's mapping as the window's size gives it, and the view in the
        // user's colours again: the print dialog's queue may have switched them off
        // while it was open.
        updateGeometry();
        if (Platform* p = currentPlatform(); p && haveMainWindow()) p->invalidate(mainDescriptor.client);
        break;
    case MenuLegend:
    case LegendButton:
        showView(state, Legend);
        enableCommand(PrintButton, true);
        enableCommand(MenuPrint, true);
        break;
    case MenuNames: editDataFile(birthFileName); break;
    case MenuPlaces: editDataFile(placeFileName); break;
    case MenuExit:
    case ExitButton: quitApplication(0); break;
    case MenuAspects:
    case AspectsButton:
        if (chartValid()) showView(state, Aspects);
        break;
    case MenuMidpoints:
        if (chartValid()) showView(state, Midpoints);
        break;
    case MenuComposite: showRelationshipChart(true); break;
    case MenuRelationship: showRelationshipChart(false); break;
    case MenuHelpIndex:
    case MenuHelpGeneral:
    case MenuHelpUsing:
    case MenuHelpKeys: helpCommand(id); break;
    // The commands that open dialogs: a dialog left with Escape or its close box
    // undoes the whole command.
    case MenuPerson:
    case PersonButton: runCancellableCommand(state, [this] { enterPerson(state); }); break;
    case MenuPerson1: runCancellableCommand(state, [this] { editPartner(state, 1); }); break;
    case MenuPerson2:
        runCancellableCommand(state, [this] {
            editPartner(state, 2);
            // The relationship button takes the person entered last as the first
            // partner when none was chosen; so do "Composiet" and "Relatie".
            if (state.partnerChart1.status != validStatus && state.natalChart.status == validStatus)
                state.partnerChart1 = state.natalChart;
        });
        break;
    case RelationshipButton: runCancellableCommand(state, [this] { showRelationship(state); }); break;
    case MenuOptions:
    case OptionsButton: runCancellableCommand(state, [this] { openOptions(state); }); break;
    case MenuInfo: runCancellableCommand(state, [this] { showAboutBox(state); }); break;
    case MenuImport: runCancellableCommand(state, [this] { importCharts(state.settings.zoneRules != 0); }); break;
    case MenuExport: runCancellableCommand(state, [] { exportCharts(); }); break;
    case MenuHarmonics: runCancellableCommand(state, [this] { showHarmonics(state); }); break;
    case TimingButton:
    case MenuSolar:
    case MenuLunar:
    case MenuProgressed: runCancellableCommand(state, [this, id] { runTimingCommand(state, id); }); break;
    case MenuNow:
    case NowButton: showNow(state); break;
    case MenuBiWheel: runCancellableCommand(state, [this] { showBiWheel(state); }); break;
    case MenuTransits: showTransitList(state); break;
    case MenuTransitGraph: showTransitGraph(state); break;
    case MenuTransitFilter:
        runCancellableCommand(state, [this] {
            if (runTransitDialog(state)) redrawCurrentView(state);
        });
        break;
    case MenuNextMonth: pageTransits(state, 1); break;
    case MenuPreviousMonth: pageTransits(state, -1); break;
    default: break;
    }
    // What the command changed shows in the menus and tooltips at once: a dialog that
    // closes over the window leaves no repaint behind.
    if (haveMainWindow()) {
        setViewCommands(viewsInputOf(state), view);
        showToolTips();
    }
}

// The timing list names the solar return it leaves in workChart while it is drawn:
// the title follows.
void MainWindow::Impl::showViewTitle() {
    if (state.currentView == Timing && !state.windowTitle.isAbsent() &&
        getTextProperty(mainDescriptor) != state.windowTitle)
        setTextProperty(mainDescriptor, state.windowTitle);
}

// The repaint: the whole client in the window's background colour, then the
// current view through the dispatcher on the paint surface, which stays the
// window's drawing surface afterwards.
void MainWindow::Impl::paintMainWindow() {
    renewSurface();
    if (DrawTarget* surface = state.drawSurface) {
        const std::uint32_t background = dialogBackgroundColour();
        surface->setBackColour(background);
        surface->setColour(background);
        surface->moveTo(0, 0);
        const Rect client = currentPlatform()->rect(mainDescriptor.client);
        surface->box(client.width - 1, client.height - 1, 0, true);
        surface->setColour(0x000000);
    }
    drawCurrentView(drawContextOf(state), windowViewsInput(), &view);
    ++view.viewsDrawn;
    finishWindowDrawing(mainDescriptor.client);
    showViewTitle();
}

void MainWindow::Impl::measureToolStrip() {
    const WindowDescriptor strip = findChild(mainDescriptor, toolStripId, "");
    const WindowDescriptor first = findChild(mainDescriptor, toolButtons[0].first, "");
    const WindowDescriptor second = findChild(mainDescriptor, toolButtons[1].first, "");
    ToolStripCells c;
    for (const auto& [id, menuId] : toolButtons) {
        const WindowDescriptor b = findChild(mainDescriptor, id, "");
        c.width = std::max(c.width, static_cast<int>(getProperty(b, property::width)));
        c.height = std::max(c.height, static_cast<int>(getProperty(b, property::height)));
    }
    c.rowGap =
        std::max(2, static_cast<int>(getProperty(first, property::y) - getProperty(second, property::y)) - c.height);
    c.stripX = static_cast<int>(getProperty(strip, property::x));
    c.margin = std::max(2, static_cast<int>(getProperty(strip, property::width) - c.width) / 2);
    cells = c;
}

// The buttons from the top of the client down, in as many columns as the
// window's height asks for, so that every button stays visible at any size; the
// strip behind them is as wide as the columns and as high as the client.
void MainWindow::Impl::layoutToolStrip() {
    if (cells.width <= 0 || cells.height <= 0) return;
    const Rect client = currentPlatform()->rect(mainDescriptor.client);
    constexpr int count = static_cast<int>(std::size(toolButtons));
    const int pitch = cells.height + cells.rowGap;
    const int fitting = std::max(1, (client.height - cells.rowGap) / pitch);
    const int columns = (count + fitting - 1) / fitting;
    const int rows = (count + columns - 1) / columns;
    const int columnPitch = cells.width + cells.margin;
    const WindowDescriptor strip = findChild(mainDescriptor, toolStripId, "");
    const int stripY = cells.stripX;
    setProperty(strip, property::y, stripY);
    setProperty(strip, property::height, std::max(0, client.height - 2 * stripY));
    setProperty(strip, property::width, cells.margin + columns * columnPitch);
    for (int i = 0; i < count; ++i) {
        const WindowDescriptor b = findChild(mainDescriptor, toolButtons[i].first, "");
        const int column = i / rows, row = i % rows;
        const int width = static_cast<int>(getProperty(b, property::width));
        const int height = static_cast<int>(getProperty(b, property::height));
        const int top = client.height - cells.rowGap - row * pitch;
        setProperty(b, property::x, cells.stripX + cells.margin + column * columnPitch + (cells.width - width) / 2);
        setProperty(b, property::y, top - cells.height + (cells.height - height) / 2);
    }
}

void MainWindow::Impl::onLoaded() {
    Platform& p = *currentPlatform();
    const Rect stored{state.settings.savedX, state.settings.savedY, state.settings.savedWidth,
                      state.settings.savedHeight};
    const Rect place = mainWindowPlacement(stored, p.screenRects());
    setProperty(mainDescriptor, property::x, place.x);
    setProperty(mainDescriptor, property::y, place.y);
    setProperty(mainDescriptor, property::width, place.width);
    setProperty(mainDescriptor, property::height, place.height);
    showToolTips();
    measureToolStrip();
    updateGeometry();
    // Greyed and checked as the first painting would leave them: a command changed
    // while the window paints paints it a second time.
    setViewCommands(viewsInputOf(state), view);
    setProperty(mainDescriptor, property::visible, 1);
}

MessageResult MainWindow::Impl::procedure(WindowHandle window, Message message, MessageParam first,
                                          MessageParam second) {
    if (message == WM_GUIGETWINDOW) {
        if (auto* out = reinterpret_cast<WindowDescriptor*>(second)) *out = mainDescriptor;
        return 0;
    }
    if (mainDescriptor.window == 0) return defaultProcessing(window, message, first, second);
    switch (message) {
    case WM_COMMAND: mainCommand(lowWord(first)); return 0;
    case WM_PAINT: paintMainWindow(); return 0;
    case WM_CLOSE: closeWindow(mainDescriptor, 0); return 0;
    case WM_PRESPARAMCHANGED:
        if (Platform* p = currentPlatform()) p->invalidate(window);
        return 0;
    case WM_ERASEBACKGROUND: return 0;  // the repaint fills the background itself
    case WM_WINDOWPOSCHANGED:
        if (second & SWP_SIZE) {
            broadcastToDescendants(window, WM_GUIPARENTRESIZED);
            updateGeometry();
        }
        return 0;
    case WM_CHAR:
        if (handleClientKey(window, first, second)) return 1;
        return defaultProcessing(window, message, first, second);
    case WM_GUIGETPROPERTY:
    case WM_GUISETPROPERTY: return defaultProcessing(mainDescriptor.window, message, first, second);
    case WM_GUIWINDOWLOADED: onLoaded(); return 0;
    default: return defaultProcessing(window, message, first, second);
    }
}

namespace {

DrawTarget* MainViewWindow::renewDrawSurface() {
    owner_.renewSurface();
    owner_.state.surfaceStale = false;
    return owner_.state.drawSurface;
}

MessageResult mainProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second) {
    auto* w = static_cast<MainWindow::Impl*>(windowObject(topLevelOf(window)));
    if (!w) return defaultProcessing(window, message, first, second);
    return w->procedure(window, message, first, second);
}

// The main window the program shows, found through the application record: the
// first frame loaded with the desktop as owner, when it is this one's template.
MainWindow::Impl* shownMainWindow() {
    const WindowHandle main = application().mainWindow;
    if (main == 0 || !windowExists(main)) return nullptr;
    const WindowRecord* record = windowRecord(main);
    if (!record || record->id != mainWindowTemplate) return nullptr;
    return static_cast<MainWindow::Impl*>(windowObject(main));
}

}  // namespace

WindowDescriptor mainWindow() {
    MainWindow::Impl* w = shownMainWindow();
    return w ? w->mainDescriptor : WindowDescriptor{};
}

void computeGeometry(AppState& state, int width, int height, int toolbarWidth) {
    setScreenMapping(state.page, ScreenGeometry{width, height, toolbarWidth});
}

namespace {

// Whether enough of a window lies on a screen to be seen and grabbed: its top edge
// (where the title bar hangs) not above the screen, and a piece at least 100 x 50
// pixels (or the whole window, when smaller) inside it.
bool reachable(const Rect& window, const Rect& screen) {
    const int left = std::max(window.x, screen.x), right = std::min(window.x + window.width, screen.x + screen.width);
    const int bottom = std::max(window.y, screen.y), top = std::min(window.y + window.height, screen.y + screen.height);
    return window.y + window.height <= screen.y + screen.height && right - left >= std::min(100, window.width) &&
           top - bottom >= std::min(50, window.height);
}

Rect centredOn(const Rect& screen, int width, int height) {
    width = std::min(width, screen.width);
    height = std::min(height, screen.height);
    return Rect{screen.x + (screen.width - width) / 2, screen.y + (screen.height - height) / 2, width, height};
}

}  // namespace

Rect mainWindowPlacement(const Rect& stored, std::span<const Rect> screens) {
    const Rect primary = screens.empty() ? Rect{0, 0, 800, 600} : screens.front();
    if (stored.width <= 50 || stored.height <= 50)
        return centredOn(primary, std::min(primary.width * 3 / 4, 1440), std::min(primary.height * 3 / 4, 1200));
    for (const Rect& screen : screens)
        if (reachable(stored, screen)) return stored;
    return centredOn(primary, stored.width, stored.height);
}

bool commandEnabled(int id) {
    MainWindow::Impl* w = shownMainWindow();
    if (!w || !w->haveMainWindow()) return false;
    const WindowDescriptor& mainDescriptor = w->mainDescriptor;
    if (childWithId(mainDescriptor.client, id))
        return getProperty(findChild(mainDescriptor, id, ""), property::enabled);
    return getProperty(findChild(mainDescriptor, id, "Menu Item"), property::enabled);
}

void repaintMainWindow() {
    MainWindow::Impl* w = shownMainWindow();
    if (!w || !w->haveMainWindow()) return;
    w->state.surfaceStale = true;
    if (Platform* p = currentPlatform()) p->invalidate(w->mainDescriptor.client);
}

void updateGeometry() {
    MainWindow::Impl* w = shownMainWindow();
    if (!w || !w->haveMainWindow()) return;
    w->layoutToolStrip();
    // The drawing area is the client (below the menu bar); the page is fitted to it.
    const Rect client = currentPlatform()->rect(w->mainDescriptor.client);
    const WindowDescriptor strip = findChild(w->mainDescriptor, toolStripId, "");
    computeGeometry(w->state, client.width, client.height, static_cast<int>(getProperty(strip, property::width)));
}

void showView(AppState& state, OutputView view) {
    state.surfaceStale = true;
    state.currentView = view;
    // The repaint renews the surface, clears the drawing area and draws the view.
    if (MainWindow::Impl* w = shownMainWindow(); w && w->haveMainWindow()) {
        w->showDrawing();
        return;
    }
    if (!state.drawSurface) return;
    const DrawContext draw = drawContextOf(state);
    clearDrawingArea(draw);
    if (ViewRenderer render = viewRenderer(view)) render(draw, viewsInputOf(state));
}

void redrawCurrentView(AppState& state) {
    MainWindow::Impl* w = shownMainWindow();
    if (!w || !w->haveMainWindow()) {
        if (state.drawSurface) drawCurrentView(drawContextOf(state), viewsInputOf(state), nullptr);
        return;
    }
    // The commands at once, as the drawing would set them; the drawing itself is
    // the repaint's.
    setViewCommands(viewsInputOf(state), w->view);
    w->showDrawing();
    w->showViewTitle();
}

MainWindowWork mainWindowWork() {
    MainWindow::Impl* w = shownMainWindow();
    return w ? MainWindowWork{w->view.viewsDrawn, w->view.timingLists.computations()} : MainWindowWork{};
}

void setMainWindowTitle(AppState& state, const String& title) {
    state.windowTitle = title;
    if (MainWindow::Impl* w = shownMainWindow(); w && w->haveMainWindow()) setTextProperty(w->mainDescriptor, title);
}

void enableCommand(int id, bool enabled) {
    MainWindow::Impl* w = shownMainWindow();
    if (!w || !w->haveMainWindow()) return;
    const WindowDescriptor& mainDescriptor = w->mainDescriptor;
    if (childWithId(mainDescriptor.client, id))
        setProperty(findChild(mainDescriptor, id, ""), property::enabled, enabled ? 1 : 0);
    else setProperty(findChild(mainDescriptor, id, "Menu Item"), property::enabled, enabled ? 1 : 0);
}

void checkMenuItem(int id, bool checked) {
    MainWindow::Impl* w = shownMainWindow();
    if (!w || !w->haveMainWindow()) return;
    setProperty(findChild(w->mainDescriptor, id, "Menu Item"), property::itemChecked, checked ? 1 : 0);
}

MainWindow::MainWindow(AppState& state) : impl_(std::make_unique<Impl>(state)) {
    registerWindowClass("Frame2", mainProcedure);
    useProgramResources(ModuleResources(mainTemplates, mainMenus, mainAccelerators, mainPictures()));
    keepStateAcrossDialogs(state);
    // The dialogs that do not hand over their templates themselves.
    static const WindowTemplate dialogs[] = {printDialogWindow, timingDialogTemplate, harmonicDialogTemplate,
                                             orbDialogTemplate, optionsDialogTemplate};
    useProgramResources(ModuleResources(dialogs));
    prepareWindow(impl_->mainDescriptor, mainWindowTemplate, "Frame", impl_->handlers);
    impl_->mainDescriptor.procedure = mainProcedure;
    // F1 over the transit views shows their own page.
    setGeneralPanelSource(mainWindowTemplate, [] {
        const MainWindow::Impl* w = shownMainWindow();
        switch (w ? static_cast<int>(w->state.currentView) : static_cast<int>(Start)) {
        case BiWheel: return 5038;
        case Transits: return 5036;
        case TransitGraph: return 5037;
        default: return 0;
        }
    });
}

MainWindow::~MainWindow() {
    Impl& w = *impl_;
    AppState& state = w.state;
    if (w.haveMainWindow()) finishWindowDrawing(w.mainDescriptor.client);
    if (state.drawSurface == w.ownedSurface.get()) state.drawSurface = nullptr;
    w.ownedSurface.reset();
    if (windowExists(w.mainDescriptor.window)) destroyWindow(w.mainDescriptor);
    w.mainDescriptor.window = w.mainDescriptor.client = 0;
    // The state goes with the window: no later dialog keeps it.
    setModalStateKeeper({});
}

bool MainWindow::load() { return loadWindow(impl_->mainDescriptor, desktopDescriptor()); }

WindowDescriptor& MainWindow::descriptor() { return impl_->mainDescriptor; }

AppState& MainWindow::state() { return impl_->state; }

void MainWindow::setFallbackFileOpener(FileOpener opener) { impl_->fallbackOpener = std::move(opener); }

Printing& MainWindow::printing() { return impl_->printing; }

PrintSpooler* mainWindowSpooler() {
    MainWindow::Impl* w = shownMainWindow();
    return w ? &w->printing.spooler() : nullptr;
}

}  // namespace velmaroon
