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

WindowDescriptor mainDescriptor;

// The surface that appState().drawSurface points at while the main window owns it.
std::unique_ptr<DrawTarget>& ownedSurface() {
    static std::unique_ptr<DrawTarget> surface;
    return surface;
}

FileOpener& fallbackOpener() {
    static FileOpener opener;
    return opener;
}

bool haveMainWindow() { return windowExists(mainDescriptor.window) && windowExists(mainDescriptor.client); }

// Releases the drawing surface the main window gave out and obtains a new one of
// its client.
void renewSurface(AppState& state) {
    if (!haveMainWindow()) return;
    if (state.drawSurface == ownedSurface().get()) state.drawSurface = nullptr;
    ownedSurface() = createWindowSurface(mainDescriptor.client);
    state.drawSurface = ownedSurface().get();
}

// The window's next repaint draws the current view through the dispatcher.
void showDrawing() {
    if (!haveMainWindow()) return;
    finishWindowDrawing(mainDescriptor.client);
    if (Platform* p = currentPlatform()) p->invalidate(mainDescriptor.client);
}

class MainViewWindow final : public ViewWindow {
public:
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
    DrawTarget* renewDrawSurface() override {
        AppState& state = appState();
        renewSurface(state);
        state.surfaceStale = false;
        return state.drawSurface;
    }

    // The timing list the repaints draw, kept while the natal chart and the
    // options stay as they are.
    TimingListMemo timingLists;
    TransitMemo transitSearches;  // the transits the list and the graph draw
    int viewsDrawn = 0;
};

MainViewWindow& viewWindow() {
    static MainViewWindow window;
    return window;
}

// The views input of the window: the state's, with the timing list it keeps.
ViewsInput windowViewsInput(const AppState& state) {
    ViewsInput input = viewsInputOf(state);
    input.timingLists = &viewWindow().timingLists;
    input.transitSearches = &viewWindow().transitSearches;
    return input;
}

// The text of a menu item without the "~" that marks its letter: "E~xit" gives "Exit".
std::string menuWord(int menuId) {
    std::string text = getTextProperty(findChild(mainDescriptor, menuId, "Menu Item")).str();
    std::erase(text, '~');
    return text;
}

// The chart the chart views show when it is not a natal chart, as its heading names
// it: "Zon return in 2030 voor Anna", "Anna en Bram - Composiet"; empty otherwise.
String otherChartName(const ChartRecord& chart) {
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
void showToolTips(const AppState& state) {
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

bool chartValid() { return appState().workChart.status == validStatus; }
bool viewShown() { return appState().currentView != Start; }
bool partnersValid() {
    return appState().partnerChart1.status == validStatus && appState().partnerChart2.status == validStatus;
}

// "Namen" and "Plaatsen": the editor of the options with the data file's full path.
// When it cannot be started (the default "E.EXE" exists nowhere here), the desktop
// opens the file with its default application for text files.
void editDataFile(const char* fileName) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(dataFilePath(fileName), error);
    if (error) path = dataFilePath(fileName);
    const std::string full = path.string();
    if (startProgram(appState().settings.editorProgram, String(full), true) >= 0) return;
    // A desktop application cannot open a file that is not there yet; an empty data
    // file is what the program would read anyway.
    if (!std::filesystem::exists(path, error)) std::ofstream(path, std::ios::app);
    const bool opened = fallbackOpener() ? fallbackOpener()(full) : openWithDefaultApplication(full);
    if (opened) return;
    // A desktop without an opener may still have a text editor: it is offered.
    if (!fallbackOpener() && offerDesktopEditor(mainWindow(), full) != DesktopEditorOffer::NoEditor) return;
    showUserMessage("Geen editor", editorMissingText(appState().settings.editorProgram, full));
}

void showRelationshipChart(bool composite) {
    if (!partnersValid()) return;
    AppState& state = appState();
    state.settings.relationshipMethod = composite ? 1 : 0;
    if (composite) {
        computeComposite(state.partnerChart1, state.partnerChart2, state.workChart);
        state.windowTitle = compositeTitle(state.partnerChart1, state.partnerChart2);
    } else {
        computeRelationshipChart(state.partnerChart1, state.partnerChart2, state.settings.houseSystem, state.workChart);
        state.windowTitle = relationshipTitle(state.partnerChart1, state.partnerChart2);
    }
    setMainWindowTitle(state.windowTitle);
    state.surfaceStale = true;
    redrawCurrentView();
}

void mainCommand(int id) {
    switch (id) {
    // clang-format off
    case MenuText: if (viewShown()) showView(Report); break;
    case ReportButton: if (chartValid()) showView(Report); break;
    case MenuWheel: if (viewShown()) showView(Wheel); break;
    case WheelButton: if (chartValid()) showView(Wheel); break;
    // clang-format on
    case MenuPrint:
    case PrintButton:
        runCancellableCommand([] { printCurrentView(appState(), programSpooler(), mainDescriptor); });
        // The screen's mapping as the window's size gives it, and the view in the
        // user's colours again: the print dialog's queue may have switched them off
        // while it was open.
        updateGeometry();
        if (Platform* p = currentPlatform(); p && haveMainWindow()) p->invalidate(mainDescriptor.client);
        break;
    case MenuLegend:
    case LegendButton:
        showView(Legend);
        enableCommand(PrintButton, true);
        enableCommand(MenuPrint, true);
        break;
    case MenuNames: editDataFile(birthFileName); break;
    case MenuPlaces: editDataFile(placeFileName); break;
    case MenuExit:
    case ExitButton: quitApplication(0); break;
    case MenuAspects:
    case AspectsButton:
        if (chartValid()) showView(Aspects);
        break;
    case MenuMidpoints:
        if (chartValid()) showView(Midpoints);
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
    case PersonButton: runCancellableCommand(enterPerson); break;
    case MenuPerson1: runCancellableCommand([] { editPartner(1); }); break;
    case MenuPerson2:
        runCancellableCommand([] {
            editPartner(2);
            // The relationship button takes the person entered last as the first
            // partner when none was chosen; so do "Composiet" and "Relatie".
            AppState& state = appState();
            if (state.partnerChart1.status != validStatus && state.natalChart.status == validStatus)
                state.partnerChart1 = state.natalChart;
        });
        break;
    case RelationshipButton: runCancellableCommand(showRelationship); break;
    case MenuOptions:
    case OptionsButton: runCancellableCommand(openOptions); break;
    case MenuInfo: runCancellableCommand(showAboutBox); break;
    case MenuImport: runCancellableCommand([] { importCharts(appState().settings.zoneRules != 0); }); break;
    case MenuExport: runCancellableCommand(exportCharts); break;
    case MenuHarmonics: runCancellableCommand(showHarmonics); break;
    case TimingButton:
    case MenuSolar:
    case MenuLunar:
    case MenuProgressed: runCancellableCommand([id] { runTimingCommand(id); }); break;
    case MenuNow:
    case NowButton: showNow(); break;
    case MenuBiWheel: runCancellableCommand(showBiWheel); break;
    case MenuTransits: showTransitList(); break;
    case MenuTransitGraph: showTransitGraph(); break;
    case MenuTransitFilter:
        runCancellableCommand([] {
            if (runTransitDialog()) redrawCurrentView();
        });
        break;
    case MenuNextMonth: pageTransits(1); break;
    case MenuPreviousMonth: pageTransits(-1); break;
    default: break;
    }
    // What the command changed shows in the menus and tooltips at once: a dialog that
    // closes over the window leaves no repaint behind.
    if (haveMainWindow()) {
        setViewCommands(viewsInputOf(appState()), viewWindow());
        showToolTips(appState());
    }
}

// The timing list names the solar return it leaves in workChart while it is drawn:
// the title follows.
void showViewTitle(const AppState& state) {
    if (state.currentView == Timing && !state.windowTitle.isAbsent() &&
        getTextProperty(mainDescriptor) != state.windowTitle)
        setTextProperty(mainDescriptor, state.windowTitle);
}

// The repaint: the whole client in the window's background colour, then the
// current view through the dispatcher on the paint surface, which stays the
// window's drawing surface afterwards.
void paintMainWindow() {
    AppState& state = appState();
    renewSurface(state);
    if (DrawTarget* surface = state.drawSurface) {
        const std::uint32_t background = dialogBackgroundColour();
        surface->setBackColour(background);
        surface->setColour(background);
        surface->moveTo(0, 0);
        const Rect client = currentPlatform()->rect(mainDescriptor.client);
        surface->box(client.width - 1, client.height - 1, 0, true);
        surface->setColour(0x000000);
    }
    drawCurrentView(drawContextOf(state), windowViewsInput(state), &viewWindow());
    ++viewWindow().viewsDrawn;
    finishWindowDrawing(mainDescriptor.client);
    showViewTitle(state);
}

// The size of the tool-strip buttons and their spacing, in pixels, as the template
// gives them at the font of this screen; taken when the window is loaded.
struct ToolStripCells {
    int width = 0, height = 0;  // one button's cell
    int rowGap = 0;             // between two rows
    int margin = 0;             // left of the first column, right of the last, between columns
    int stripX = 0;
};
ToolStripCells cells;

void measureToolStrip() {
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
void layoutToolStrip() {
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

void onLoaded() {
    AppState& state = appState();
    Platform& p = *currentPlatform();
    const Rect stored{state.settings.savedX, state.settings.savedY, state.settings.savedWidth,
                      state.settings.savedHeight};
    const Rect place = mainWindowPlacement(stored, p.screenRects());
    setProperty(mainDescriptor, property::x, place.x);
    setProperty(mainDescriptor, property::y, place.y);
    setProperty(mainDescriptor, property::width, place.width);
    setProperty(mainDescriptor, property::height, place.height);
    showToolTips(state);
    measureToolStrip();
    updateGeometry();
    // Greyed and checked as the first painting would leave them: a command changed
    // while the window paints paints it a second time.
    setViewCommands(viewsInputOf(state), viewWindow());
    setProperty(mainDescriptor, property::visible, 1);
}

MessageResult mainProcedure(WindowHandle window, Message message, MessageParam first, MessageParam second) {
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

}  // namespace

WindowDescriptor& mainWindow() { return mainDescriptor; }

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
    if (!haveMainWindow()) return false;
    if (childWithId(mainDescriptor.client, id))
        return getProperty(findChild(mainDescriptor, id, ""), property::enabled);
    return getProperty(findChild(mainDescriptor, id, "Menu Item"), property::enabled);
}

void repaintMainWindow() {
    if (!haveMainWindow()) return;
    appState().surfaceStale = true;
    if (Platform* p = currentPlatform()) p->invalidate(mainDescriptor.client);
}

void updateGeometry() {
    if (!haveMainWindow()) return;
    layoutToolStrip();
    // The drawing area is the client (below the menu bar); the page is fitted to it.
    const Rect client = currentPlatform()->rect(mainDescriptor.client);
    const WindowDescriptor strip = findChild(mainDescriptor, toolStripId, "");
    computeGeometry(appState(), client.width, client.height, static_cast<int>(getProperty(strip, property::width)));
}

void showView(OutputView view) {
    AppState& state = appState();
    state.surfaceStale = true;
    state.currentView = view;
    // The repaint renews the surface, clears the drawing area and draws the view.
    if (haveMainWindow()) {
        showDrawing();
        return;
    }
    if (!state.drawSurface) return;
    const DrawContext draw = drawContextOf(state);
    clearDrawingArea(draw);
    if (ViewRenderer render = viewRenderer(view)) render(draw, viewsInputOf(state));
}

void redrawCurrentView() {
    AppState& state = appState();
    if (!haveMainWindow()) {
        if (state.drawSurface) drawCurrentView(drawContextOf(state), viewsInputOf(state), nullptr);
        return;
    }
    // The commands at once, as the drawing would set them; the drawing itself is
    // the repaint's.
    setViewCommands(viewsInputOf(state), viewWindow());
    showDrawing();
    showViewTitle(state);
}

MainWindowWork mainWindowWork() { return {viewWindow().viewsDrawn, viewWindow().timingLists.computations()}; }

void setMainWindowTitle(const String& title) {
    appState().windowTitle = title;
    if (haveMainWindow()) setTextProperty(mainDescriptor, title);
}

void enableCommand(int id, bool enabled) {
    if (!haveMainWindow()) return;
    if (childWithId(mainDescriptor.client, id))
        setProperty(findChild(mainDescriptor, id, ""), property::enabled, enabled ? 1 : 0);
    else setProperty(findChild(mainDescriptor, id, "Menu Item"), property::enabled, enabled ? 1 : 0);
}

void checkMenuItem(int id, bool checked) {
    if (!haveMainWindow()) return;
    setProperty(findChild(mainDescriptor, id, "Menu Item"), property::itemChecked, checked ? 1 : 0);
}

void prepareMainWindow() {
    registerWindowClass("Frame2", mainProcedure);
    useProgramResources(ModuleResources(mainTemplates, mainMenus, mainAccelerators, mainPictures()));
    keepStateAcrossDialogs();
    // The dialogs that do not hand over their templates themselves.
    static const WindowTemplate dialogs[] = {printDialogWindow, timingDialogTemplate, harmonicDialogTemplate,
                                             orbDialogTemplate, optionsDialogTemplate};
    useProgramResources(ModuleResources(dialogs));
    prepareWindow(mainDescriptor, mainWindowTemplate, "Frame", mainProcedure);
    // F1 over the transit views shows their own page.
    setGeneralPanelSource(mainWindowTemplate, [] {
        switch (appState().currentView) {
        case BiWheel: return 5038;
        case Transits: return 5036;
        case TransitGraph: return 5037;
        default: return 0;
        }
    });
}

bool loadMainWindow() { return loadWindow(mainDescriptor, desktopDescriptor()); }

void destroyMainWindow() {
    AppState& state = appState();
    if (haveMainWindow()) finishWindowDrawing(mainDescriptor.client);
    if (state.drawSurface == ownedSurface().get()) state.drawSurface = nullptr;
    ownedSurface().reset();
    if (windowExists(mainDescriptor.window)) destroyWindow(mainDescriptor);
    mainDescriptor.window = mainDescriptor.client = 0;
}

void setFallbackFileOpener(FileOpener opener) { fallbackOpener() = std::move(opener); }

}  // namespace velmaroon
