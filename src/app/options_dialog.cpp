#include "app/options_dialog.h"

#include "app/commands.h"
#include "app/dialog_centring.h"
#include "app/main_window.h"
#include "app/map_window.h"
#include "view_inputs/view_inputs.h"
#include "app/orb_dialogs.h"
#include "app/transit_dialog.h"
#include "state/app_state.h"
#include "ephemeris/chart_ephemeris.h"
#include "data/settings.h"
#include "runtime/controls.h"
#include "runtime/window.h"
#include "timing/timing_list.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"

namespace velmaroon {

namespace {

// The options dialog over the state it is given: every change goes into the
// state at once; Escape gives the state of before back (the runtime's keeper).
struct OptionsDialog {
    explicit OptionsDialog(AppState& s) : state(s) {}
    AppState& state;

    WindowDescriptor optionsDialog;

    WindowDescriptor control(int id);
    std::int16_t* toggledOption(int id);
    void showToggle(int id);
    void showEphemeris();
    void storeHouseSystem(std::int32_t word);
    void onLoaded();
    void onControl(int id, int code);
    void onCommand(int id);

    const WindowHandlers optionsHandlers = WindowHandlers(&optionsDialog)
                                               .onLoaded([this] { onLoaded(); })
                                               .onControl([this](int id, int code) { onControl(id, code); })
                                               .onCommand([this](int id) { onCommand(id); })
                                               .ofObject(this);
};

WindowDescriptor OptionsDialog::control(int id) { return findChild(optionsDialog, id, ""); }

// The option a toggle switches, by the toggle's id; nullptr for other ids.
std::int16_t* OptionsDialog::toggledOption(int id) {
    switch (id) {
    case options::colourToggle: return &state.settings.colourMode;
    case options::hypotheticalsToggle: return &state.settings.showHypotheticals;
    case options::planetAspectsToggle: return &state.settings.wheelPlanetAspectsOnly;
    case options::precessedToggle: return &state.settings.precessedReturns;
    case options::progressedHousesToggle: return &state.settings.progressedHouses;
    case options::zoneRulesToggle: return &state.settings.zoneRules;
    case options::extraPointsToggle: return &state.settings.showExtraPoints;
    case options::minorAspectsToggle: return &state.settings.minorAspects;
    default: return nullptr;
    }
}

void OptionsDialog::showToggle(int id) {
    if (const std::int16_t* option = toggledOption(id)) setProperty(control(id), property::checkState, *option == 1);
    if (id == options::dayNightParsToggle)
        setProperty(control(id), property::checkState, isDayNightPars(state.settings.houseSystem));
}

void OptionsDialog::showEphemeris() {
    const bool swiss = state.settings.ephemeris == 1;
    setProperty(control(options::ephemerisOwnButton), property::checkState, !swiss);
    setProperty(control(options::ephemerisSwissButton), property::checkState, swiss);
}

// The house system and the zodiac are two bytes of one word, kept in the option
// and in the chart being edited.
void OptionsDialog::storeHouseSystem(std::int32_t word) {
    state.settings.houseSystem = word;
    state.workChart.houseSystem = word;
}

void OptionsDialog::onLoaded() {
    centreOverMainWindow(optionsDialog);
    state.workChart.houseSystem = state.settings.houseSystem;

    const WindowDescriptor houses = control(options::houseSystemBox);
    const WindowDescriptor zodiacs = control(options::zodiacBox);
    for (const String& name : state.houseSystemNames) insertItem(houses, name, listEnd);
    for (const String& name : state.zodiacNames) insertItem(zodiacs, name, listEnd);

    showToggle(options::colourToggle);
    showToggle(options::hypotheticalsToggle);
    showToggle(options::planetAspectsToggle);

    selectItem(houses, state.settings.houseSystem & 0xFF);
    selectItem(zodiacs, static_cast<int>(zodiacOf(state.settings.houseSystem)));
    showToggle(options::dayNightParsToggle);
    showToggle(options::extraPointsToggle);

    showToggle(options::precessedToggle);
    showToggle(options::progressedHousesToggle);
    showToggle(options::zoneRulesToggle);
    showEphemeris();
    showToggle(options::minorAspectsToggle);

    const WindowDescriptor methods = control(options::methodBox);
    for (const char* name : {"Dag voor jaar", "Graad voor jaar", "Naibod methode"}) insertItem(methods, name, listEnd);
    selectItem(methods, state.settings.solarArcMethod);

    const WindowDescriptor editor = control(options::editorField);
    setProperty(editor, property::textLimit, options::editorTextLimit);
    setTextProperty(editor, state.settings.editorProgram);
}

void OptionsDialog::onControl(int id, int code) {
    if (code == CBN_ENTER && (id == options::houseSystemBox || id == options::zodiacBox || id == options::methodBox)) {
        const WindowDescriptor box = control(id);
        const int chosen = selectedItem(box);
        if (chosen < 0) return;
        if (id == options::houseSystemBox) storeHouseSystem((state.settings.houseSystem & ~0xFF) | chosen);
        else if (id == options::zodiacBox)
            storeHouseSystem(withZodiac(state.settings.houseSystem, static_cast<Zodiac>(chosen)));
        else state.settings.solarArcMethod = static_cast<std::int16_t>(chosen);
        selectItem(box, chosen);
        return;
    }
    if (code == BN_CLICKED && (id == options::ephemerisOwnButton || id == options::ephemerisSwissButton)) {
        state.settings.ephemeris = id == options::ephemerisSwissButton ? 1 : 0;
        showEphemeris();
        return;
    }
    if (code == BN_CLICKED) {
        if (id == options::dayNightParsToggle) {
            storeHouseSystem(state.settings.houseSystem ^ dayNightParsBit);
            showToggle(id);
        }
        if (std::int16_t* option = toggledOption(id)) {
            *option = *option == 1 ? 0 : 1;
            showToggle(id);
        }
        return;
    }
    if (id == options::editorField && code == EN_CHANGE)
        state.settings.editorProgram = getTextProperty(control(options::editorField));
}

void OptionsDialog::onCommand(int id) {
    switch (id) {
    case options::searchButton: {
        // Any file can be the editor (programs on this system have no extension of
        // their own); the dialog starts at the editor chosen before when that is a path.
        const String current = getTextProperty(control(options::editorField));
        const String file = fileOpenDialog("Editor kiezen", current.first() == '/' ? current : String(""));
        if (!file.isAbsent()) setTextProperty(control(options::editorField), file);
        break;
    }
    case options::orbsButton: runOrbDialog(state); break;
    case options::mapButton: defineMap(state); break;
    case options::transitsButton: runTransitDialog(state); break;
    case options::okButton:
        for (ChartRecord* chart : {&state.workChart, &state.partnerChart1, &state.partnerChart2, &state.natalChart}) {
            chart->houseSystem = state.settings.houseSystem;
            // A person's chart computed with the other ephemeris is computed
            // again, so that what is cast from it later takes the new one too.
            const ChartChoices chosen = chartChoicesOf(state.settings);
            if (chart->choices == chosen) continue;
            chart->choices = chosen;
            if (chart != &state.workChart && chart->status == validStatus && chart->kind == ChartKind::Natal)
                castChart(*chart);
        }
        state.settings.editorProgram = getTextProperty(control(options::editorField));
        closeWindow(optionsDialog, 0);
        break;
    default: break;  // the cancel command of Escape and of the close box among them
    }
}

}  // namespace

void openOptions(AppState& state) {
    OptionsDialog dialog(state);
    prepareWindow(dialog.optionsDialog, options::templateId, "Dialog", dialog.optionsHandlers);
    if (loadWindow(dialog.optionsDialog, mainWindowDescriptor())) {
        runModal(dialog.optionsDialog);
        destroyWindow(dialog.optionsDialog);
    }
    if (state.currentView == Timing) {
        // The list is drawn from the natal chart with the options as they are now;
        // the solar return it leaves for the other views, and the title naming it,
        // follow them (precessed returns fall at another moment), as after the
        // timing command. The house system chosen stays that of workChart.
        const std::int32_t houseSystem = state.workChart.houseSystem;
        state.workChart = state.natalChart;
        state.workChart.houseSystem = houseSystem;
        state.workChart = timingListChart(state.workChart, timingListOptionsOf(state));
        state.windowTitle = state.workChart.name;
        setMainWindowTitle(state, state.windowTitle);
    } else {
        castChart(state.workChart);
    }
    state.surfaceStale = true;
    redrawCurrentView(state);
}

}  // namespace velmaroon
