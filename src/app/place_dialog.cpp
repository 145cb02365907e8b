#include "app/place_dialog.h"

#include <cstdlib>

#include "app/atlas_places.h"
#include "app/dialog_centring.h"
#include "app/program_resources.h"
#include "app/field_text.h"
#include "app/map_window.h"
#include "app/pick_list.h"
#include "app/stored_entries.h"
#include "app/user_messages.h"
#include "app/state/app_state.h"
#include "data/data_folder.h"
#include "text/text_forms.h"
#include "runtime/controls.h"
#include "base/numbers.h"

namespace velmaroon {
namespace {

constexpr int nameField = 3015, longitudeField = 3016, westButton = 3019, eastButton = 3020, mapButton = 3025,
              latitudeField = 3017, northButton = 3021, southButton = 3022, gmtButton = 3026, zoneField = 3018,
              zoneMeaning = 3027, zoneWarning = 3028, okButton = 3023, saveButton = 3024;
using place::changeButton, place::removeButton;

// Beside the zone field, in two lines, what its value means in the usual
// international form ("-01:00 = UTC+1"), so that the sign of the program's
// convention cannot be mistaken; for a zone from the atlas also whether it was
// summer time and the zone's name. Above the name, the warning for a clock time
// that occurred twice or not at all on that date, or that a place found nowhere
// has coordinates that are only a guess (showWarning).
constexpr ControlTemplate placeControls[] = {
    {zoneWarning, ControlKind::StaticText, "", 20, 113, 246, 24},
    {nameField, ControlKind::EntryField, "", 20, 100, 208, 10, style::readOnly},
    {0, ControlKind::StaticText, "Lengte", 20, 87, 72, 8},
    {longitudeField, ControlKind::EntryField, "", 20, 75, 72, 10, style::tabStop | style::group},
    {westButton, ControlKind::RadioButton, "West", 20, 60, 40, 10, style::tabStop | style::group},
    {eastButton, ControlKind::RadioButton, "Oost", 60, 60, 35, 10},
    {mapButton, ControlKind::PushButton, "Lokatie", 105, 74, 40, 12, style::tabStop | style::group},
    {0, ControlKind::StaticText, "Breedte", 155, 87, 72, 8},
    {latitudeField, ControlKind::EntryField, "", 155, 75, 72, 10, style::tabStop | style::group},
    // "Noord" a little wider than 35 so that its text is not cut, "Zuid" moved along.
    {northButton, ControlKind::RadioButton, "Noord", 155, 60, 40, 10, style::tabStop | style::group},
    {southButton, ControlKind::RadioButton, "Zuid", 197, 60, 30, 10},
    {0, ControlKind::StaticText, "Tijdzone", 70, 47, 48, 8},
    {gmtButton, ControlKind::PushButton, "GMT", 20, 34, 40, 12, style::tabStop | style::group},
    {zoneField, ControlKind::EntryField, "", 70, 35, 48, 10, style::tabStop | style::group},
    {zoneMeaning, ControlKind::StaticText, "", 122, 31, 144, 16},
    {okButton, ControlKind::PushButton, "OK", 145, 10, 40, 14, style::tabStop | style::group | style::defaultButton},
    {saveButton, ControlKind::PushButton, "Save", 195, 10, 40, 14, style::tabStop},
    // For the place of velto.loc that the name field shows.
    {changeButton, ControlKind::PushButton, "Wijzigen", 20, 10, 45, 14, style::tabStop | style::disabled},
    {removeButton, ControlKind::PushButton, "Verwijderen", 70, 10, 50, 14, style::tabStop | style::disabled},
};

WindowDescriptor placeDescriptor;
String shownName;              // the name the caller gave, shown in the name field
bool shownNameStored = false;  // whether velto.loc holds it, looked up when the dialog opens
// Whether the zone was last typed with a "+" of the program's own sign: the label
// keeps asking whether the usual sense was meant after the field is left and
// shows the value without its "+".
bool zoneTypedWithPlus = false;

WindowDescriptor control(int id) { return findChild(placeDescriptor, id, ""); }
ChartRecord& chart() { return appState().workChart; }

void showSigns() {
    const AppState& s = appState();
    setProperty(control(westButton), property::checkState, s.longitudeSign == 1 ? 1 : 0);
    setProperty(control(eastButton), property::checkState, s.longitudeSign == 1 ? 0 : 1);
    setProperty(control(northButton), property::checkState, s.latitudeSign == 1 ? 1 : 0);
    setProperty(control(southButton), property::checkState, s.latitudeSign == 1 ? 0 : 1);
}

// The text in lines of at most width characters, broken at blanks.
String wrapped(const String& text, int width) {
    std::string out;
    int lineLength = 0;
    std::string_view rest = text.view();
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        const std::string_view word = rest.substr(0, blank);
        if (lineLength > 0 && lineLength + 1 + static_cast<int>(word.size()) > width) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += static_cast<int>(word.size());
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return String(std::move(out));
}

// The line above the name: the warning for a clock time that occurred twice or not
// at all; or, while a place found nowhere still has the default coordinates, that
// they are only a guess, so that OK does not take them unseen.
void showWarning() {
    String text;
    if (const AtlasZone* legal = atlasZoneOf(chart())) text = legal->warning;
    const ChartRecord& c = chart();
    if (text.length() == 0 && c.latitude == defaultLatitude && c.longitude == defaultLongitude && !shownNameStored)
        text = String(appState().zoneRules == 1 ? "Niet in velto.loc of de atlas: " : "Niet in velto.loc: ") +
               String("lengte en breedte zijn voorlopig (midden van Nederland). Typ ze in of kies Lokatie.");
    writeField(control(zoneWarning), wrapped(text, 62), RefreshScope::AllFields);
}

// The zone label: what the stored offset means, and when the zone field's text
// is no zone, that the value before it is kept. A "+" without "UTC" is the
// program's own sign, the opposite of the usual one: the label says how to type
// the other.
void showZoneMeaning() {
    const int zone = chart().zoneOffset;
    const ZoneReading typed = readZone(getTextProperty(control(zoneField)));
    String meaning;
    const int magnitude = std::abs(zone);
    if (magnitude == notSet) {
        meaning = String("");
    } else if (!isZoneSet(zone)) {
        meaning = String(zone < 0 ? "-" : "") + pad2(magnitude / 60) + String(":") + pad2(magnitude % 60) +
                  String(": te groot");
    } else {
        meaning = formatZone(zone) + String(" = ") + internationalZone(zone);
        const AtlasZone* legal = atlasZoneOf(chart());
        if (legal != nullptr && typed.isZone && !typed.plusSign) {
            // "= UTC+2, zomertijd (Europe/Amsterdam)": the zone's name on a line of its own.
            const String text = formatZone(zone) + String(" ") + legal->meaning;
            const int open = text.find(String("("));
            meaning = open > 0 ? text.left(open - 1) + String("\n") + text.mid(open, text.length() - open) : text;
        }
        if (!typed.isZone) {
            meaning = String("Geen tijdzone; blijft\n") + meaning;
        } else if (zoneTypedWithPlus && zone != 0) {
            const String other = internationalZone(-zone);
            meaning += String("\n(") + other + String(" bedoeld? typ ") + other + String(")");
        }
    }
    writeField(control(zoneMeaning), meaning, RefreshScope::AllFields);
    showWarning();
}

// Shows workChart's coordinates. A repaint leaves the field the user is typing in
// alone; leaving the field normalises it.
void refreshPlaceFields(RefreshScope scope) {
    AppState& s = appState();
    const ChartRecord& c = chart();
    s.longitudeSign = static_cast<std::int16_t>(signOf(c.longitude));
    s.latitudeSign = static_cast<std::int16_t>(signOf(c.latitude));
    s.zoneSign = static_cast<std::int16_t>(signOf(c.zoneOffset));
    writeField(control(longitudeField), formatAngle(std::abs(c.longitude)), scope);
    writeField(control(latitudeField), formatAngle(std::abs(chart().latitude)), scope);
    const bool withPlus = zoneTypedWithPlus;  // the field's new text is the program's, not typed
    writeField(control(zoneField), formatZone(chart().zoneOffset), scope);
    zoneTypedWithPlus = withPlus;
    showSigns();
    showZoneMeaning();
}

void placeControlEvent(int id, int code) {
    AppState& s = appState();
    ChartRecord& c = chart();
    if (code == EN_KILLFOCUS && (id == longitudeField || id == latitudeField || id == zoneField)) {
        refreshPlaceFields(RefreshScope::AllFields);
    } else if (code == EN_CHANGE && id == longitudeField) {
        c.longitude = static_cast<std::int16_t>(parseAngle(getTextProperty(control(longitudeField))) * s.longitudeSign);
        showWarning();
    } else if (code == EN_CHANGE && id == latitudeField) {
        c.latitude = static_cast<std::int16_t>(parseAngle(getTextProperty(control(latitudeField))) * s.latitudeSign);
        showWarning();
    } else if (code == EN_CHANGE && id == zoneField) {
        // A text that is no zone keeps the zone before it; the label says so.
        const String text = getTextProperty(control(zoneField));
        if (const auto zone = parseZone(text, s.zoneSign)) {
            c.zoneOffset = *zone;
            zoneTypedWithPlus = readZone(text).plusSign;
        }
        showZoneMeaning();
    } else if (code == BN_CLICKED && (id == westButton || id == eastButton)) {
        s.longitudeSign = static_cast<std::int16_t>(id == westButton ? 1 : -1);
        c.longitude = static_cast<std::int16_t>(std::abs(c.longitude) * s.longitudeSign);
        showSigns();
    } else if (code == BN_CLICKED && (id == northButton || id == southButton)) {
        s.latitudeSign = static_cast<std::int16_t>(id == northButton ? 1 : -1);
        c.latitude = static_cast<std::int16_t>(std::abs(c.latitude) * s.latitudeSign);
        showSigns();
    }
}

// "GMT": one hour per 15 whole degrees (truncated toward zero, west positive);
// places from 1 to 15 degrees east get Central European time.
std::int16_t zoneFromLongitude(int longitude) {
    const int degrees = longitude / 60;
    if (degrees < -15 || degrees >= 0) return static_cast<std::int16_t>(degrees / 15 * 60);
    return -60;
}

String degreesText(int arcMinutes) {
    const int magnitude = std::abs(arcMinutes);
    return wholeNumberText(magnitude / 60) + String("\xF8") + pad2(magnitude % 60) + String("'");
}

// Whether the coordinates and the zone can be taken for a chart; when not, the
// user is told which field is wrong and what it may hold, and the focus goes
// there. Unset coordinates and values beyond them count as not filled in.
bool coordinatesAcceptable() {
    const ChartRecord& c = chart();
    const String title("Plaats lokatie");
    const auto refuse = [&](int field, const String& text) {
        refuseField(control(field), title, text);
        return false;
    };
    if (!isCoordinateSet(c.longitude))
        return refuse(longitudeField, String("De lengte ontbreekt. Typ de lengte in graden en minuten, "
                                             "bijvoorbeeld 4 54, en kies West of Oost."));
    if (std::abs(c.longitude) > 180 * 60)
        return refuse(longitudeField, String("Lengte ") + degreesText(c.longitude) +
                                          String(" is onmogelijk: een lengte ligt tussen 0\xF8 en 180\xF8 West of "
                                                 "Oost. Verbeter de lengte."));
    if (!isCoordinateSet(c.latitude))
        return refuse(latitudeField, String("De breedte ontbreekt. Typ de breedte in graden en minuten, "
                                            "bijvoorbeeld 52 22, en kies Noord of Zuid."));
    if (std::abs(c.latitude) > 90 * 60)
        return refuse(latitudeField, String("Breedte ") + degreesText(c.latitude) +
                                         String(" is onmogelijk: een breedte ligt tussen 0\xF8 en 90\xF8 Noord of "
                                                "Zuid. Verbeter de breedte."));
    if (!isZoneSet(c.zoneOffset))
        return refuse(zoneField, String("De tijdzone ontbreekt of is te groot: ze ligt binnen 24 uur van "
                                        "Greenwich. Typ bijvoorbeeld -01:00 of UTC+1 voor Midden-Europa."));
    return true;
}

void showStoredButtons() {
    setProperty(control(changeButton), property::enabled, shownNameStored ? 1 : 0);
    setProperty(control(removeButton), property::enabled, shownNameStored ? 1 : 0);
}

void placeCommand(int id) {
    AppState& s = appState();
    if (id == gmtButton) {
        chart().zoneOffset = zoneFromLongitude(chart().longitude);
        zoneTypedWithPlus = false;
        refreshPlaceFields(RefreshScope::AllFields);
    } else if (id == mapButton) {
        const std::int16_t zoneBefore = chart().zoneOffset;
        pickFromMap(placeDescriptor);
        if (chart().zoneOffset != zoneBefore) zoneTypedWithPlus = false;
        refreshPlaceFields(RefreshScope::AllFields);
    } else if (id == okButton) {
        if (!coordinatesAcceptable()) return;
        s.placeMemory.placeConfirmed = 1;
        closeWindow(placeDescriptor, 0);
    } else if (id == saveButton) {
        if (!coordinatesAcceptable()) return;
        // velto.loc keeps the zone's standard offset: the summer time of one date
        // is not that of the next chart in the same place. The chart keeps the
        // offset of its own date.
        const std::int16_t legal = chart().zoneOffset;
        if (const AtlasZone* zone = atlasZoneOf(chart())) chart().zoneOffset = zone->standardOffset;
        // The dialog stays open when the line could not be written, and says why.
        const SaveResult saved = appendPlaceEntry(placeQuestion(s));
        chart().zoneOffset = legal;
        if (saved) closeWindow(placeDescriptor, 0);
        else reportSaveFailure(saved, placeFileName);
    } else if (id == changeButton) {
        // The place's line gets what "Save" would append; closed as after "Save".
        if (!coordinatesAcceptable()) return;
        const AtlasZone* zone = atlasZoneOf(chart());
        if (!changeStoredPlace(placeDescriptor, shownName, chart(), zone ? zone->standardOffset : chart().zoneOffset))
            return;
        s.placeMemory.placeConfirmed = 0;
        closeWindow(placeDescriptor, 0);
    } else if (id == removeButton) {
        // The dialog stays open: its coordinates may still be taken or saved again.
        if (!removeStoredPlace(placeDescriptor, shownName)) return;
        shownNameStored = storedPlace(shownName.trimmed().lower()).has_value();
        showStoredButtons();
        showWarning();
    }
}

const WindowHandlers placeHandlers = WindowHandlers(&placeDescriptor)
                                         .onLoaded([] {
                                             centreOverMainWindow(placeDescriptor);
                                             zoneTypedWithPlus = false;
                                             setTextProperty(control(nameField), shownName);
                                             showStoredButtons();
                                             refreshPlaceFields(RefreshScope::AllFields);
                                         })
                                         .onPaint([] { refreshPlaceFields(RefreshScope::ExceptFocused); })
                                         .onCommand(placeCommand)
                                         .onControl(placeControlEvent);

MessageResult placeProcedure(WindowHandle w, Message m, MessageParam a, MessageParam b) {
    return runWindowProcedure(placeHandlers, w, m, a, b);
}

}  // namespace

const WindowTemplate placeDialogTemplate{placeDialogId,
                                         TemplateKind::Dialog,
                                         "Plaats lokatie",
                                         60,
                                         60,
                                         270,
                                         148,
                                         frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                         nullptr,
                                         placeControls};

namespace {
void usePlaceTemplates() {
    static const WindowTemplate templates[] = {placeDialogTemplate};
    useProgramResources(ModuleResources{templates});
}
}  // namespace

WindowDescriptor& placeDialog() { return placeDescriptor; }

bool showPlaceDialog(const String& placeName, const WindowDescriptor& owner) {
    usePlaceTemplates();
    shownName = placeName;
    shownNameStored = storedPlace(placeName.trimmed().lower()).has_value();
    prepareWindow(placeDescriptor, placeDialogId, "Dialog", placeProcedure);
    if (!loadWindow(placeDescriptor, owner)) return true;
    const int result = runModal(placeDescriptor);
    destroyWindow(placeDescriptor);
    return result != cancelledResult;
}

void takeTypedPlace(AppState& state, const String& typed) {
    ChartRecord& c = state.workChart;
    if (typed != c.place) {
        c.longitude = notSet;
        c.zoneOffset = 0;
        state.placeMemory.placeConfirmed = 0;
    }
    c.place = typed;
}

String pickFromNames(const std::vector<String>& names, const WindowDescriptor& owner) {
    const PickListChoice choice = runPickList(owner, names);
    return choice.index < 0 ? String() : choice.text;
}

WindowDescriptor DialogPlacePrompt::owner(DialogOwner owner) const {
    if (owner == DialogOwner::AskingDialog && asking_.window != 0) return asking_;
    return mainWindowDescriptor();
}

bool DialogPlacePrompt::showPlaceDialog(PlaceQuestion, const String& placeName, DialogOwner o) {
    return velmaroon::showPlaceDialog(placeName, owner(o));
}

String DialogPlacePrompt::pickFromList(const std::vector<String>& names, DialogOwner o) {
    return pickFromNames(names, owner(o));
}

void DialogPlacePrompt::lookUpNewPlace(PlaceQuestion, const String& placeName, DialogOwner o) {
    takePlaceFromAtlas(appState(), placeName, owner(o));
}

void DialogPlacePrompt::storedPlaceTaken(PlaceQuestion) { takeLegalZone(appState()); }

}  // namespace velmaroon
