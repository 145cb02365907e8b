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

// The harmonic dialog over the state it is given.
struct HarmonicDialog {
    explicit HarmonicDialog(AppState& s) : state(s) {}
    AppState& state;

    WindowDescriptor harmonicDialog;

    WindowDescriptor harmonicControl(int id);
    void showHarmonicNumber();
    void stepHarmonicNumber(int delta);

    const WindowHandlers harmonicHandlers =
        WindowHandlers(&harmonicDialog)
            .onLoaded([this] {
                centreOverMainWindow(harmonicDialog);
                const WindowDescriptor spinner = harmonicControl(harmonic::spinner);
                setProperty(spinner, property::rangeMaximum, 1000);
                setProperty(spinner, property::rangeMinimum, 0);
                showHarmonicNumber();
            })
            .onControl([this](int id, int code) {
                if (id != harmonic::numberField || code != EN_CHANGE) return;
                state.settings.harmonicNumber =
                    readWholeNumber(getTextProperty(harmonicControl(harmonic::numberField)));
                setProperty(harmonicControl(harmonic::spinner), property::position, state.settings.harmonicNumber);
            })
            .onScroll([this](int id, int command) {
                if (id != harmonic::spinner) return;
                if (command == SB_LINEUP) stepHarmonicNumber(+1);
                if (command == SB_LINEDOWN) stepHarmonicNumber(-1);
            })
            .onCommand([this](int id) {
                if (id != harmonic::okButton) return;
                state.settings.harmonicNumber =
                    readWholeNumber(getTextProperty(harmonicControl(harmonic::numberField)));
                if (state.settings.harmonicNumber < 0) state.settings.harmonicNumber = 0;
                closeWindow(harmonicDialog, 0);
            });
};

WindowDescriptor HarmonicDialog::harmonicControl(int id) { return findChild(harmonicDialog, id, ""); }

void HarmonicDialog::showHarmonicNumber() {
    const std::int16_t n = state.settings.harmonicNumber;
    setProperty(harmonicControl(harmonic::spinner), property::position, n);
    setTextProperty(harmonicControl(harmonic::numberField), wholeNumberText(n));
}

// The number is signed 16 bits; stepping past either end wraps as that number does.
void HarmonicDialog::stepHarmonicNumber(int delta) {
    state.settings.harmonicNumber = static_cast<std::int16_t>(state.settings.harmonicNumber + delta);
    showHarmonicNumber();
}

// --- The orb dialog ------------------------------------------------------------------------

// The orb of a minor aspect, or an extra orb, that a field edits; value nullptr
// for the other fields.
struct FieldOrb {
    std::int16_t* value = nullptr;
    bool minor = false;  // a minor aspect's orb, else an extra orb
};

// The orb dialog over the state it is given.
struct OrbDialog {
    explicit OrbDialog(AppState& s) : state(s) {}
    AppState& state;

    WindowDescriptor orbDialog;

    WindowDescriptor orbControl(int id);
    int familyOfField(int id);
    int familyOfButton(int id);
    FieldOrb minorOrExtraOrb(int id);
    void refreshOrbFields();
    void promptFamilyOrb(int family);

    const WindowHandlers orbHandlers =
        WindowHandlers(&orbDialog)
            .onLoaded([this] { refreshOrbFields(); })
            .onControl([this](int id, int code) {
                if (const FieldOrb edited = minorOrExtraOrb(id); edited.value) {
                    const int typed = readWholeNumber(getTextProperty(orbControl(id)));
                    if (code == EN_CHANGE)
                        *edited.value = edited.minor ? clampedMinorOrb(typed) : clampedExtraOrb(typed);
                    else if (code == EN_KILLFOCUS) refreshOrbFields();
                    return;
                }
                const int family = familyOfField(id);
                if (family < 0) return;
                if (code == EN_CHANGE) {
                    const int value = readWholeNumber(getTextProperty(orbControl(id)));
                    setFamilyOrb(state, static_cast<AspectFamily>(family), value);
                } else if (code == EN_KILLFOCUS) {
                    refreshOrbFields();
                }
            })
            .onCommand([this](int id) {
                if (id == orb::okButton) {
                    closeWindow(orbDialog, 0);
                    return;
                }
                if (const int family = familyOfButton(id); family >= 0) promptFamilyOrb(family);
            });
};

WindowDescriptor OrbDialog::orbControl(int id) { return findChild(orbDialog, id, ""); }

int OrbDialog::familyOfField(int id) {
    for (int f = 0; f < aspectFamilyCount; ++f)
        if (orb::fields[f] == id) return f;
    return -1;
}

int OrbDialog::familyOfButton(int id) {
    for (int f = 0; f < aspectFamilyCount; ++f)
        if (orb::buttons[f] == id) return f;
    return -1;
}

FieldOrb OrbDialog::minorOrExtraOrb(int id) {
    for (int m = 0; m < minorAspectCount; ++m)
        if (orb::minorFields[m] == id) return {&state.settings.minorOrbs[m], true};
    for (int p = 0; p < extraOrbPointCount; ++p)
        if (orb::extraFields[p] == id) return {&state.settings.extraOrbs[p], false};
    return {};
}

// Centres the dialog and shows the orb of each family's first row, of each minor
// aspect and the Sun's and the Moon's extra orbs.
void OrbDialog::refreshOrbFields() {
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
void OrbDialog::promptFamilyOrb(int family) {
    const std::int16_t remembered = state.settings.harmonicNumber;
    const WindowDescriptor field = orbControl(orb::fields[family]);
    state.settings.harmonicNumber = readWholeNumber(getTextProperty(field));
    runHarmonicDialog(state, String(aspectFamilies[family].buttonText), String(orbPromptText));
    int value = state.settings.harmonicNumber;
    value = std::clamp(value, 100, 1000);
    setTextProperty(field, wholeNumberText(value));
    setFamilyOrb(state, static_cast<AspectFamily>(family), value);
    state.settings.harmonicNumber = remembered;
}

}  // namespace

void runHarmonicDialog(AppState& state, const String& title, const String& prompt) {
    HarmonicDialog dialog(state);
    WindowDescriptor& d = dialog.harmonicDialog;
    prepareWindow(d, harmonic::templateId, "Dialog", dialog.harmonicHandlers);
    if (!loadWindow(d, mainWindowDescriptor())) return;
    if (!title.isAbsent()) setTextProperty(d, title);
    if (!prompt.isAbsent()) setTextProperty(dialog.harmonicControl(harmonic::promptText), prompt);
    runModal(d);
    destroyWindow(d);
}

void runHarmonicDialog(AppState& state) { runHarmonicDialog(state, String()); }

void runOrbDialog(AppState& state) {
    OrbDialog dialog(state);
    prepareWindow(dialog.orbDialog, orb::templateId, "Dialog", dialog.orbHandlers);
    if (!loadWindow(dialog.orbDialog, mainWindowDescriptor())) return;
    runModal(dialog.orbDialog);
    destroyWindow(dialog.orbDialog);
}

void showHarmonics(AppState& state) {
    if (state.workChart.status != validStatus) return;
    runHarmonicDialog(state);
    state.surfaceStale = true;
    state.currentView = Harmonics;
    redrawCurrentView(state);
}

}  // namespace velmaroon
