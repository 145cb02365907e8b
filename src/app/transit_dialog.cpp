#include "app/transit_dialog.h"

#include <string>
#include <vector>

#include "analysis/transit_views.h"
#include "app/dialog_centring.h"
#include "app/pick_list.h"
#include "app/program_resources.h"
#include "app/user_messages.h"
#include "atlas/atlas.h"
#include "base/codepage.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "data/settings.h"
#include "runtime/controls.h"
#include "runtime/messages.h"
#include "runtime/window.h"
#include "state/app_state.h"
#include "text/text_forms.h"

namespace velmaroon {

namespace {

using namespace transit_dialog;

constexpr std::uint32_t toggleStyle = style::tabStop | style::group;

constexpr ControlTemplate controls[] = {
    {0, ControlKind::StaticText, "Planeten", 10, 178, 60, 8},
    {bodyToggles[0], ControlKind::CheckBox, "Zon", 10, 166, 60, 10, toggleStyle},
    {bodyToggles[1], ControlKind::CheckBox, "Maan", 10, 155, 60, 10, toggleStyle},
    {bodyToggles[2], ControlKind::CheckBox, "Mercurius", 10, 144, 60, 10, toggleStyle},
    {bodyToggles[3], ControlKind::CheckBox, "Venus", 10, 133, 60, 10, toggleStyle},
    {bodyToggles[4], ControlKind::CheckBox, "Mars", 10, 122, 60, 10, toggleStyle},
    {bodyToggles[5], ControlKind::CheckBox, "Jupiter", 10, 111, 60, 10, toggleStyle},
    {bodyToggles[6], ControlKind::CheckBox, "Saturnus", 75, 166, 60, 10, toggleStyle},
    {bodyToggles[7], ControlKind::CheckBox, "Uranus", 75, 155, 60, 10, toggleStyle},
    {bodyToggles[8], ControlKind::CheckBox, "Neptunus", 75, 144, 60, 10, toggleStyle},
    {bodyToggles[9], ControlKind::CheckBox, "Pluto", 75, 133, 60, 10, toggleStyle},
    {bodyToggles[10], ControlKind::CheckBox, "Node", 75, 122, 60, 10, toggleStyle},
    {0, ControlKind::StaticText, "Aspecten", 145, 178, 60, 8},
    {aspectToggles[0], ControlKind::CheckBox, "Conjunctie", 145, 166, 70, 10, toggleStyle},
    {aspectToggles[1], ControlKind::CheckBox, "Sextiel", 145, 155, 70, 10, toggleStyle},
    {aspectToggles[2], ControlKind::CheckBox, "Vierkant", 145, 144, 70, 10, toggleStyle},
    {aspectToggles[3], ControlKind::CheckBox, "Driehoek", 145, 133, 70, 10, toggleStyle},
    {aspectToggles[4], ControlKind::CheckBox, "Oppositie", 145, 122, 70, 10, toggleStyle},
    {0, ControlKind::StaticText, "Transit orb in 1/100 graad (100 = 1\xF8):", 10, 96, 150, 8},
    {orbField, ControlKind::EntryField, "", 165, 96, 40, 8, style::tabStop | style::group},
    {0, ControlKind::StaticText, "Eigen woonplaats (leeg: de geboorteplaats):", 10, 78, 200, 8},
    {placeField, ControlKind::EntryField, "", 12, 64, 196, 8, style::tabStop | style::group},
    {placeText, ControlKind::StaticText, "", 10, 42, 215, 16},
    {okButton, ControlKind::PushButton, "OK", 180, 12, 40, 14, style::tabStop | style::group | style::defaultButton},
};

constexpr WindowTemplate dialogTemplate{templateId, TemplateKind::Dialog,
                                        "Transits", 60,
                                        40,         232,
                                        192,        frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                        nullptr,    controls};

// One run of the dialog: the options it edits, taken on "OK", and whether the
// user left it so.
struct TransitDialog {
    explicit TransitDialog(const Settings& options) : working(options) {}
    Settings working;
    bool accepted = false;
    WindowDescriptor dialog;

    WindowDescriptor control(int id) { return findChild(dialog, id, ""); }
    bool toggleBit(int id, std::int16_t*& mask, int& bit);
    void showToggle(int id);
    bool takePlace();
    void onLoaded();
    void onControl(int id, int code);
    void onCommand(int id);

    const WindowHandlers handlers = WindowHandlers(&dialog)
                                        .onLoaded([this] { onLoaded(); })
                                        .onControl([this](int id, int code) { onControl(id, code); })
                                        .onCommand([this](int id) { onCommand(id); });
};

// The toggle's bit in the options, by its id: the mask and the bit.
bool TransitDialog::toggleBit(int id, std::int16_t*& mask, int& bit) {
    for (int i = 0; i < 11; ++i)
        if (bodyToggles[i] == id) return mask = &working.transitBodies, bit = i, true;
    for (int i = 0; i < 5; ++i)
        if (aspectToggles[i] == id) return mask = &working.transitAspects, bit = i, true;
    return false;
}

void TransitDialog::showToggle(int id) {
    std::int16_t* mask = nullptr;
    int bit = 0;
    if (toggleBit(id, mask, bit)) setProperty(control(id), property::checkState, (*mask >> bit) & 1);
}

String placeDescription(const Settings& s) {
    if (s.homePlace.length() == 0) return String("Geen: de tijden van de geboorteplaats.");
    return s.homePlace + String("  ") + formatLatitude(s.homeLatitude) + String(" ") +
           formatLongitude(s.homeLongitude) + String(s.homeZone.length() > 0 ? "  " : "") + s.homeZone;
}

// Takes the typed place: empty clears it, the same name keeps it, another is
// looked up in the atlas (the user picks among several of that name). False,
// after telling the user, when the atlas knows no such place.
bool TransitDialog::takePlace() {
    const String typed = getTextProperty(control(placeField)).trimmed();
    if (typed.length() == 0) {
        working.homePlace = "";
        working.homeZone = "";
        return true;
    }
    if (typed == working.homePlace) return true;
    const std::vector<AtlasPlace> found = findPlaces(cp437ToUtf8(typed.view()), 20);
    if (found.empty()) {
        showUserMessage("Plaats onbekend", "De atlas kent geen plaats \"" + typed.str() +
                                               "\". Controleer de spelling, of laat het veld leeg om de "
                                               "geboorteplaats te nemen.");
        return false;
    }
    std::size_t chosen = 0;
    if (found.size() > 1 && found[1].exact) {
        std::vector<String> labels;
        for (const std::string& label : placeLabels(found)) labels.push_back(String(utf8ToCp437(label)));
        const PickListChoice pick = runPickListInOrder(dialog, labels);
        if (pick.index < 0) return false;
        chosen = static_cast<std::size_t>(pick.index);
    }
    const AtlasPlace& place = found[chosen];
    working.homePlace = String(utf8ToCp437(place.name));
    working.homeLatitude = static_cast<std::int16_t>(place.latitude);
    working.homeLongitude = static_cast<std::int16_t>(place.longitude);
    working.homeZone = String(place.zone);
    working.homeZoneOffset = 0;
    setTextProperty(control(placeField), working.homePlace);
    setTextProperty(control(placeText), placeDescription(working));
    return true;
}

void TransitDialog::onLoaded() {
    centreOverMainWindow(dialog);
    for (int id : bodyToggles) showToggle(id);
    for (int id : aspectToggles) showToggle(id);
    setTextProperty(control(orbField), wholeNumberText(working.transitOrb));
    setTextProperty(control(placeField), working.homePlace);
    setTextProperty(control(placeText), placeDescription(working));
}

void TransitDialog::onControl(int id, int code) {
    if (code != BN_CLICKED) return;
    std::int16_t* mask = nullptr;
    int bit = 0;
    if (!toggleBit(id, mask, bit)) return;
    *mask = static_cast<std::int16_t>(*mask ^ (1 << bit));
    showToggle(id);
}

void TransitDialog::onCommand(int id) {
    if (id != okButton) return;
    const int orb = readWholeNumber(getTextProperty(control(orbField)));
    if (orb < 1 || orb > 1000) {
        showUserMessage("Transit orb",
                        "De transit orb moet een geheel getal van 1 tot 1000 zijn (honderdsten van "
                        "een graad: 100 is 1 graad). Vul het getal opnieuw in.");
        return;
    }
    working.transitOrb = static_cast<std::int16_t>(orb);
    if (!takePlace()) return;
    accepted = true;
    closeWindow(dialog, 0);
}

}  // namespace

bool runTransitDialog(AppState& state) {
    static const WindowTemplate templates[] = {dialogTemplate};
    useProgramResources(ModuleResources{templates});
    TransitDialog run(state.settings);
    prepareWindow(run.dialog, templateId, "Dialog", run.handlers);
    if (loadWindow(run.dialog, mainWindowDescriptor())) {
        runModal(run.dialog);
        destroyWindow(run.dialog);
    }
    if (run.accepted) state.settings = run.working;
    return run.accepted;
}

}  // namespace velmaroon
