#include "app/orb_dialogs.h"

#include "aspects/aspects.h"
#include "app/commands.h"
#include "app/dialog_centring.h"
#include "app/main_window.h"
#include "state/app_state.h"
#include "runtime/controls.h"
#include "base/numbers.h"
#include "runtime/window.h"
#include "runtime/messages.h"

namespace velmaroon {

namespace {

// --- The harmonic dialog -------------------------------------------------------------------

WindowDescriptor harmonicDialog;

WindowDescriptor harmonicControl(int id) { return findChild(harmonicDialog, id, ""); }

void showHarmonicNumber() {
    const std::int16_t n = appState().settings.harmonicNumber;
    setProperty(harmonicControl(harmonic::spinner), property::position, n);
    setTextProperty(harmonicControl(harmonic::numberField), wholeNumberText(n));
}

// The number is signed 16 bits; stepping past either end wraps as that number does.
void stepHarmonicNumber(int delta) {
    AppState& state = appState();
    state.settings.harmonicNumber = static_cast<std::int16_t>(state.settings.harmonicNumber + delta);
    showHarmonicNumber();
}

const WindowHandlers harmonicHandlers =
    WindowHandlers(&harmonicDialog)
        .onLoaded([] {
            centreOverMainWindow(harmonicDialog);
            const WindowDescriptor spinner = harmonicControl(harmonic::spinner);
            setProperty(spinner, property::rangeMaximum, 1000);
            setProperty(spinner, property::rangeMinimum, 0);
            showHarmonicNumber();
        })
        .onControl([](int id, int code) {
            if (id != harmonic::numberField || code != EN_CHANGE) return;
            AppState& state = appState();
            state.settings.harmonicNumber = readWholeNumber(getTextProperty(harmonicControl(harmonic::numberField)));
            setProperty(harmonicControl(harmonic::spinner), property::position, state.settings.harmonicNumber);
        })
        .onScroll([](int id, int command) {
            if (id != harmonic::spinner) return;
            if (command == SB_LINEUP) stepHarmonicNumber(+1);
            if (command == SB_LINEDOWN) stepHarmonicNumber(-1);
        })
        .onCommand([](int id) {
            if (id != harmonic::okButton) return;
            AppState& state = appState();
            state.settings.harmonicNumber = readWholeNumber(getTextProperty(harmonicControl(harmonic::numberField)));
            if (state.settings.harmonicNumber < 0) state.settings.harmonicNumber = 0;
            closeWindow(harmonicDialog, 0);
        });

MessageResult harmonicProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(harmonicHandlers, w, m, a, b);
}

// --- The orb dialog ------------------------------------------------------------------------

WindowDescriptor orbDialog;

WindowDescriptor orbControl(int id) { return findChild(orbDialog, id, ""); }

int familyOfField(int id) {
    for (int f = 0; f < aspectFamilyCount; ++f)
        if (orb::fields[f] == id) return f;
    return -1;
}

int familyOfButton(int id) {
    for (int f = 0; f < aspectFamilyCount; ++f)
        if (orb::buttons[f] == id) return f;
    return -1;
}

// The orb of a minor aspect, or an extra orb, that field id edits; value nullptr
// for the other fields.
struct FieldOrb {
    std::int16_t* value = nullptr;
    bool minor = false;  // a minor aspect's orb, else an extra orb
};
FieldOrb minorOrExtraOrb(int id) {
    AppState& state = appState();
    for (int m = 0; m < minorAspectCount; ++m)
        if (orb::minorFields[m] == id) return {&state.settings.minorOrbs[m], true};
    for (int p = 0; p < extraOrbPointCount; ++p)
        if (orb::extraFields[p] == id) return {&state.settings.extraOrbs[p], false};
    return {};
}

// Centres the dialog and shows the orb of each family's first row, of each minor
// aspect and the Sun's and the Moon's extra orbs.
void refreshOrbFields() {
    AppState& state = appState();
    centreOverMainWindow(orbDialog);
    for (int f = 0; f < aspectFamilyCount; ++f)
        setTextProperty(orbControl(orb::fields[f]), wholeNumberText(state.settings.orbs[aspectFamilies[f].shownRow]));
    for (int m = 0; m < minorAspectCount; ++m)
        setTextProperty(orbControl(orb::minorFields[m]), wholeNumberText(state.settings.minorOrbs[m]));
    for (int p = 0; p < extraOrbPointCount; ++p)
        setTextProperty(orbControl(orb::extraFields[p]), wholeNumberText(state.settings.extraOrbs[p]));
}

// A family's button: the harmonic dialog, titled with the family's name, asks for
// the orb; harmonicNumber is only borrowed.
void promptFamilyOrb(int family) {
    AppState& state = appState();
    const std::int16_t remembered = state.settings.harmonicNumber;
    const WindowDescriptor field = orbControl(orb::fields[family]);
    state.settings.harmonicNumber = readWholeNumber(getTextProperty(field));
    runHarmonicDialog(String(aspectFamilies[family].buttonText), String(orbPromptText));
    int value = state.settings.harmonicNumber;
    value = std::clamp(value, 100, 1000);
    setTextProperty(field, wholeNumberText(value));
    setFamilyOrb(state, static_cast<AspectFamily>(family), value);
    state.settings.harmonicNumber = remembered;
}

const WindowHandlers orbHandlers = WindowHandlers(&orbDialog)
                                       .onLoaded([] { refreshOrbFields(); })
                                       .onControl([](int id, int code) {
                                           if (const FieldOrb edited = minorOrExtraOrb(id); edited.value) {
                                               const int typed = readWholeNumber(getTextProperty(orbControl(id)));
                                               if (code == EN_CHANGE)
                                                   *edited.value =
                                                       edited.minor ? clampedMinorOrb(typed) : clampedExtraOrb(typed);
                                               else if (code == EN_KILLFOCUS) refreshOrbFields();
                                               return;
                                           }
                                           const int family = familyOfField(id);
                                           if (family < 0) return;
                                           if (code == EN_CHANGE) {
                                               const int value = readWholeNumber(getTextProperty(orbControl(id)));
                                               setFamilyOrb(appState(), static_cast<AspectFamily>(family), value);
                                           } else if (code == EN_KILLFOCUS) {
                                               refreshOrbFields();
                                           }
                                       })
                                       .onCommand([](int id) {
                                           if (id == orb::okButton) {
                                               closeWindow(orbDialog, 0);
                                               return;
                                           }
                                           if (const int family = familyOfButton(id); family >= 0)
                                               promptFamilyOrb(family);
                                       });

MessageResult orbProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(orbHandlers, w, m, a, b);
}

}  // namespace

void runHarmonicDialog(const String& title, const String& prompt) {
    prepareWindow(harmonicDialog, harmonic::templateId, "Dialog", harmonicProcedure);
    if (!loadWindow(harmonicDialog, mainWindowDescriptor())) return;
    if (!title.isAbsent()) setTextProperty(harmonicDialog, title);
    if (!prompt.isAbsent()) setTextProperty(harmonicControl(harmonic::promptText), prompt);
    runModal(harmonicDialog);
    destroyWindow(harmonicDialog);
}

void runHarmonicDialog() { runHarmonicDialog(String()); }

void runOrbDialog() {
    prepareWindow(orbDialog, orb::templateId, "Dialog", orbProcedure);
    if (!loadWindow(orbDialog, mainWindowDescriptor())) return;
    runModal(orbDialog);
    destroyWindow(orbDialog);
}

void showHarmonics() {
    AppState& state = appState();
    if (state.workChart.status != validStatus) return;
    runHarmonicDialog();
    state.surfaceStale = true;
    state.currentView = Harmonics;
    redrawCurrentView();
}

}  // namespace velmaroon
