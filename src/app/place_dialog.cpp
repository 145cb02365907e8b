#include "app/place_dialog.h"

#include <cstdlib>
#include <optional>

#include "app/atlas_places.h"
#include "app/dialog_centring.h"
#include "app/program_resources.h"
#include "app/field_text.h"
#include "app/map_window.h"
#include "app/pick_list.h"
#include "app/stored_entries.h"
#include "app/user_messages.h"
#include "state/app_state.h"
#include "data/data_folder.h"
#include "text/text_forms.h"
#include "runtime/controls.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "data/data_lines.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"

namespace velmaroon {
namespace {

using namespace placeControl;

// The order of the table is the order of Tab: the name, the longitude and its
// hemisphere, the latitude and its hemisphere, the zone and "GMT", then "Lokatie",
// "OK" and "Save". At the top the warning for a clock time that occurred twice or
// not at all, or that a place found nowhere has coordinates that are only a guess
// (showWarning). Under each coordinate what its text came to: decimal degrees in
// degrees and minutes, or why the text is no coordinate. Beside the zone field,
// what its value means in the usual international form ("-01:00 = UTC+1"), so
// that the sign of the program's convention cannot be mistaken; for a zone from
// the atlas also whether it was summer time and the zone's name.
constexpr ControlTemplate placeControls[] = {
    {zoneWarning, ControlKind::StaticText, "", 15, 134, 270, 32},
    {name, ControlKind::EntryField, "", 15, 120, 270, 10, style::tabStop | style::group},
    {0, ControlKind::StaticText, "Lengte", 15, 106, 72, 8},
    {longitude, ControlKind::EntryField, "", 15, 94, 72, 10, style::tabStop | style::group},
    {westButton, ControlKind::RadioButton, "West", 15, 80, 40, 10, style::tabStop | style::group},
    {eastButton, ControlKind::RadioButton, "Oost", 57, 80, 40, 10},
    {longitudeNote, ControlKind::StaticText, "", 15, 62, 130, 16},
    {0, ControlKind::StaticText, "Breedte", 155, 106, 72, 8},
    {latitude, ControlKind::EntryField, "", 155, 94, 72, 10, style::tabStop | style::group},
    {northButton, ControlKind::RadioButton, "Noord", 155, 80, 42, 10, style::tabStop | style::group},
    {southButton, ControlKind::RadioButton, "Zuid", 199, 80, 40, 10},
    {latitudeNote, ControlKind::StaticText, "", 155, 62, 130, 16},
    {0, ControlKind::StaticText, "Tijdzone", 15, 50, 48, 8},
    {zone, ControlKind::EntryField, "", 15, 38, 48, 10, style::tabStop | style::group},
    {gmtButton, ControlKind::PushButton, "GMT", 68, 37, 32, 12, style::tabStop | style::group},
    {zoneMeaning, ControlKind::StaticText, "", 106, 32, 179, 24},
    {mapButton, ControlKind::PushButton, "Lokatie", 15, 10, 45, 14, style::tabStop | style::group},
    {okButton, ControlKind::PushButton, "OK", 185, 10, 45, 14, style::tabStop | style::group | style::defaultButton},
    {saveButton, ControlKind::PushButton, "Save", 240, 10, 45, 14, style::tabStop},
    // For the place of velto.loc that the name field shows.
    {changeButton, ControlKind::PushButton, "Wijzigen", 68, 10, 48, 14, style::tabStop | style::disabled},
    {removeButton, ControlKind::PushButton, "Verwijderen", 121, 10, 58, 14, style::tabStop | style::disabled},
};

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

String degreesText(int arcMinutes) {
    const int magnitude = std::abs(arcMinutes);
    return wholeNumberText(magnitude / 60) + String("\xF8") + pad2(magnitude % 60) + String("'");
}

// One coordinate field: which it is, its note, its limit and its words.
struct Coordinate {
    int field, note;
    int limitDegrees;
    const char* name;     // "Lengte"
    const char* lower;    // "lengte"
    const char* example;  // "4 54, en kies West of Oost"
};
constexpr Coordinate longitudeCoordinate{longitude, longitudeNote, 180,
                                         "Lengte",  "lengte",      "4 54 (of 4,9), en kies West of Oost"};
constexpr Coordinate latitudeCoordinate{latitude,  latitudeNote, 90,
                                        "Breedte", "breedte",    "52 22 (of 52,37), en kies Noord of Zuid"};

// The place dialog over its own copy of the state it is given (the person
// dialog's copy, or the program's for the timing dialog), with its own working
// values: closed with "OK", "Save" or "Wijzigen" it hands the chart back, Escape
// drops the copy.
class PlaceDialog {
public:
    PlaceDialog(AppState& state, const String& placeName) : given(state), s(state), shownName(placeName) {
        shownNameStored = storedPlace(placeName.trimmed().lower()).has_value();
    }
    bool run(const WindowDescriptor& owner) {
        prepareWindow(placeDescriptor, placeDialogId, "Dialog", placeHandlers);
        if (!loadWindow(placeDescriptor, owner)) return true;
        const int result = runModal(placeDescriptor);
        destroyWindow(placeDescriptor);
        if (result != cancelledResult) takeEditedChart(given, s);
        else given.mapImage = s.mapImage;  // a map decoded meanwhile stays decoded
        return result != cancelledResult;
    }
    AppState& state() { return s; }

private:
    AppState& given;
    AppState s;  // the dialog's own copy
    WindowDescriptor placeDescriptor;
    String shownName;              // the name the caller gave, or the one last looked up
    bool shownNameStored = false;  // whether velto.loc holds it
    // Whether the zone was last typed with a "+" of the program's own sign: the label
    // keeps asking whether the usual sense was meant after the field is left and
    // shows the value without its "+".
    bool zoneTypedWithPlus = false;
    // The program is writing the fields: their change reactions keep what the notes
    // say about the user's own text.
    bool writingFields = false;
    std::int16_t longitudeSign = 1;  // +1 west, -1 east
    std::int16_t latitudeSign = 1;   // +1 north, -1 south
    std::int16_t zoneSign = 1;       // -1 when the zone offset read is negative

    WindowDescriptor control(int id) { return findChild(placeDescriptor, id, ""); }
    ChartRecord& chart() { return s.workChart; }

    void showSigns() {
        setProperty(control(westButton), property::checkState, longitudeSign == 1 ? 1 : 0);
        setProperty(control(eastButton), property::checkState, longitudeSign == 1 ? 0 : 1);
        setProperty(control(northButton), property::checkState, latitudeSign == 1 ? 1 : 0);
        setProperty(control(southButton), property::checkState, latitudeSign == 1 ? 0 : 1);
    }

    // What the field's text gives: arc minutes within the limit, or why not.
    Reading<TypedAngle> coordinateReading(const Coordinate& c) {
        Reading<TypedAngle> reading = readAngle(getTextProperty(control(c.field)));
        if (reading && reading.value->arcMinutes > c.limitDegrees * 60)
            return Reading<TypedAngle>::refused(
                degreesText(reading.value->arcMinutes) + String(" is onmogelijk: een ") + String(c.lower) +
                String(" ligt tussen 0\xF8 en ") + wholeNumberText(c.limitDegrees) + String("\xF8"));
        return reading;
    }

    // Under the field: what decimal degrees came to, or why the text is no
    // coordinate (the part of the reason before its advice).
    void showNote(const Coordinate& c) {
        const String text = getTextProperty(control(c.field));
        const Reading<TypedAngle> reading = coordinateReading(c);
        String note;
        if (reading && reading.value->decimalDegrees) {
            note = String("= ") + degreesText(reading.value->arcMinutes);
        } else if (!reading && text.trimmed().length() > 0) {
            // Two lines: the reason without its advice (after ";" or ":"), which "OK" gives.
            int advice = reading.problem.find(String(";"));
            const int colon = reading.problem.find(String(":"));
            if (colon > 0 && (advice < 0 || colon < advice)) advice = colon;
            note = String("Geen ") + String(c.lower) + String(": ") +
                   (advice > 0 ? reading.problem.left(advice) : reading.problem);
        }
        writeField(control(c.note), wrapped(note, 32), RefreshScope::AllFields);
    }

    // The line above the name: the warning for a clock time that occurred twice or not
    // at all; or, while a place found nowhere still has the default coordinates, that
    // they are only a guess, so that OK does not take them unseen.
    void showWarning() {
        String text;
        if (const AtlasZone* legal = atlasZoneOf(s)) text = legal->warning;
        const ChartRecord& c = chart();
        if (text.length() == 0 && c.latitude == defaultLatitude && c.longitude == defaultLongitude && !shownNameStored)
            text = String(s.settings.zoneRules == 1 ? "Niet in velto.loc of de atlas: " : "Niet in velto.loc: ") +
                   String(
                       "lengte en breedte zijn voorlopig (midden van Nederland). Verbeter de naam en druk op "
                       "Enter, of typ de co\x94rdinaten in of kies Lokatie.");
        writeField(control(zoneWarning), wrapped(text, 58), RefreshScope::AllFields);
    }

    // The zone label: what the stored offset means, and when the zone field's text
    // is no zone, that the value before it is kept. A "+" without "UTC" is the
    // program's own sign, the opposite of the usual one: the label says how to type
    // the other.
    void showZoneMeaning() {
        const int offset = chart().zoneOffset;
        const ZoneReading typed = readZone(getTextProperty(control(zone)));
        String meaning;
        const int magnitude = std::abs(offset);
        if (magnitude == notSet) {
            meaning = String("");
        } else if (!isZoneSet(offset)) {
            meaning = String(offset < 0 ? "-" : "") + pad2(magnitude / 60) + String(":") + pad2(magnitude % 60) +
                      String(": te groot");
        } else {
            meaning = formatZone(offset) + String(" = ") + internationalZone(offset);
            const AtlasZone* legal = atlasZoneOf(s);
            if (legal != nullptr && typed.isZone && !typed.plusSign) {
                // "= UTC+2, zomertijd (Europe/Amsterdam)": the zone's name on a line of its own.
                const String text = formatZone(offset) + String(" ") + legal->meaning;
                const int open = text.find(String("("));
                meaning = open > 0 ? text.left(open - 1) + String("\n") + text.mid(open, text.length() - open) : text;
            }
            if (!typed.isZone) {
                meaning = String("Geen tijdzone; blijft\n") + meaning;
            } else if (zoneTypedWithPlus && offset != 0) {
                const String other = internationalZone(-offset);
                meaning += String("\n(") + other + String(" bedoeld? typ ") + other + String(")");
            }
        }
        writeField(control(zoneMeaning), meaning, RefreshScope::AllFields);
        showWarning();
    }

    // The hemisphere follows a coordinate that has one: an unset coordinate (a text
    // that is none) or 0 keeps the choice the user made.
    static void takeSign(std::int16_t& sign, int value) {
        if (isCoordinateSet(value) && value != 0) sign = static_cast<std::int16_t>(signOf(value));
    }

    // Shows workChart's coordinates. A repaint leaves the field the user is typing in
    // alone; leaving the field normalises it. A field whose text is no coordinate
    // keeps it, so that its note and "OK" can say what is wrong with it.
    void refreshPlaceFields(RefreshScope scope) {
        const ChartRecord& c = chart();
        takeSign(longitudeSign, c.longitude);
        takeSign(latitudeSign, c.latitude);
        zoneSign = static_cast<std::int16_t>(signOf(c.zoneOffset));
        writingFields = true;
        for (const Coordinate* k : {&longitudeCoordinate, &latitudeCoordinate}) {
            const int value = k == &longitudeCoordinate ? c.longitude : c.latitude;
            if (!isCoordinateSet(value) && getTextProperty(control(k->field)).trimmed().length() > 0) continue;
            writeField(control(k->field), formatAngle(std::abs(value)), scope);
        }
        const bool withPlus = zoneTypedWithPlus;  // the field's new text is the program's, not typed
        writeField(control(zone), formatZone(chart().zoneOffset), scope);
        zoneTypedWithPlus = withPlus;
        writingFields = false;
        showSigns();
        showZoneMeaning();
    }

    // A coordinate typed: the chart takes what the text gives, or no coordinate at
    // all while the text is none (nothing is made of "abc").
    void coordinateTyped(const Coordinate& k, std::int16_t& value, std::int16_t sign) {
        if (writingFields) return;
        const Reading<TypedAngle> reading = coordinateReading(k);
        value =
            reading ? static_cast<std::int16_t>(reading.value->arcMinutes * sign) : static_cast<std::int16_t>(notSet);
        showNote(k);
        showWarning();
    }

    void placeControlEvent(int id, int code) {
        ChartRecord& c = chart();
        if (code == EN_KILLFOCUS && (id == longitude || id == latitude || id == zone)) {
            refreshPlaceFields(RefreshScope::AllFields);
        } else if (code == EN_CHANGE && id == longitude) {
            coordinateTyped(longitudeCoordinate, c.longitude, longitudeSign);
        } else if (code == EN_CHANGE && id == latitude) {
            coordinateTyped(latitudeCoordinate, c.latitude, latitudeSign);
        } else if (code == EN_CHANGE && id == zone) {
            // A text that is no zone keeps the zone before it; the label says so.
            const String text = getTextProperty(control(zone));
            if (const auto typed = parseZone(text, zoneSign)) {
                c.zoneOffset = *typed;
                zoneTypedWithPlus = readZone(text).plusSign;
                if (!writingFields) keepZoneAsTyped(s);
            }
            showZoneMeaning();
        } else if (code == BN_CLICKED && (id == westButton || id == eastButton)) {
            longitudeSign = static_cast<std::int16_t>(id == westButton ? 1 : -1);
            if (isCoordinateSet(c.longitude))
                c.longitude = static_cast<std::int16_t>(std::abs(c.longitude) * longitudeSign);
            showSigns();
        } else if (code == BN_CLICKED && (id == northButton || id == southButton)) {
            latitudeSign = static_cast<std::int16_t>(id == northButton ? 1 : -1);
            if (isCoordinateSet(c.latitude))
                c.latitude = static_cast<std::int16_t>(std::abs(c.latitude) * latitudeSign);
            showSigns();
        }
    }

    // "GMT": one hour per 15 whole degrees (truncated toward zero, west positive);
    // places from 1 to 15 degrees east get Central European time.
    static std::int16_t zoneFromLongitude(int longitude) {
        const int degrees = longitude / 60;
        if (degrees < -15 || degrees >= 0) return static_cast<std::int16_t>(degrees / 15 * 60);
        return -60;
    }

    // Whether the coordinates and the zone can be taken for a chart; when not, the
    // user is told which field is wrong and what it may hold, and the focus goes
    // there. A text that is no coordinate is named with the reason.
    bool coordinatesAcceptable() {
        const ChartRecord& c = chart();
        const String title("Plaats lokatie");
        const auto refuse = [&](int field, const String& text) {
            refuseField(control(field), title, text);
            return false;
        };
        for (const Coordinate* k : {&longitudeCoordinate, &latitudeCoordinate}) {
            const String text = getTextProperty(control(k->field)).trimmed();
            const int value = k == &longitudeCoordinate ? c.longitude : c.latitude;
            if (text.length() == 0 && !isCoordinateSet(value))
                return refuse(k->field, String("De ") + String(k->lower) + String(" ontbreekt. Typ de ") +
                                            String(k->lower) + String(" in graden en minuten, bijvoorbeeld ") +
                                            String(k->example) + String("."));
            if (text.length() == 0) continue;
            const Reading<TypedAngle> reading = coordinateReading(*k);
            if (!reading) {
                const bool range = reading.problem.find(String("onmogelijk")) >= 0;
                // The reason names the text already when it is one word ("abc" is geen getal).
                const String quoted = String("\"") + text + String("\"");
                const String named = range || reading.problem.left(quoted.length()) == quoted
                                         ? String(" ") + reading.problem
                                         : String(" ") + quoted + String(": ") + reading.problem;
                return refuse(k->field,
                              String(k->name) + named + String(". Verbeter de ") + String(k->lower) + String("."));
            }
        }
        if (!isZoneSet(c.zoneOffset))
            return refuse(zone, String("De tijdzone ontbreekt of is te groot: ze ligt binnen 24 uur van "
                                       "Greenwich. Typ bijvoorbeeld -01:00 of UTC+1 voor Midden-Europa."));
        return true;
    }

    void showStoredButtons() {
        setProperty(control(changeButton), property::enabled, shownNameStored ? 1 : 0);
        setProperty(control(removeButton), property::enabled, shownNameStored ? 1 : 0);
    }

    // A name mended in the dialog: the place of that name in velto.loc, or in the
    // atlas (with its pick list, and the nearest names when it knows none), gives
    // the coordinates; the dialog shows them and stays open for "OK". A name found
    // nowhere keeps the coordinates and says so.
    void lookUpMendedName(const String& typed) {
        ChartRecord& c = chart();
        const String name = typed.left(1).upper() + typed.mid(1, typed.length() - 1);
        c.place = name;
        s.placeMemory.lastAskedPlace = name.lower();
        shownName = name;
        const std::optional<PlaceEntry> stored = storedPlace(name.lower());
        shownNameStored = stored.has_value();
        showStoredButtons();
        if (stored) {
            c.place = stored->place;
            c.latitude = stored->latitude;
            c.longitude = stored->longitude;
            c.zoneOffset = stored->zoneOffset;
            takeLegalZone(s);
        } else {
            takePlaceFromAtlas(s, name, placeDescriptor);
            shownName = c.place;
        }
        zoneTypedWithPlus = false;
        writingFields = true;
        setTextProperty(control(placeControl::name), c.place);
        writingFields = false;
        refreshPlaceFields(RefreshScope::AllFields);
        showNote(longitudeCoordinate);
        showNote(latitudeCoordinate);
        focusWindow(control(okButton));
    }

    void placeCommand(int id) {
        if (id == gmtButton) {
            chart().zoneOffset = zoneFromLongitude(chart().longitude);
            zoneTypedWithPlus = false;
            keepZoneAsTyped(s);
            refreshPlaceFields(RefreshScope::AllFields);
        } else if (id == mapButton) {
            const std::int16_t zoneBefore = chart().zoneOffset;
            pickFromMap(s, placeDescriptor);
            if (chart().zoneOffset != zoneBefore) zoneTypedWithPlus = false;
            refreshPlaceFields(RefreshScope::AllFields);
        } else if (id == okButton) {
            const String typed = getTextProperty(control(placeControl::name)).trimmed();
            if (typed.length() > 0 && typed.lower() != shownName.trimmed().lower()) {
                lookUpMendedName(typed);
                return;
            }
            if (!coordinatesAcceptable()) return;
            s.placeMemory.placeConfirmed = 1;
            closeWindow(placeDescriptor, 0);
        } else if (id == saveButton) {
            const String typed = getTextProperty(control(placeControl::name)).trimmed();
            if (typed.length() > 0 && typed.lower() != shownName.trimmed().lower()) {
                lookUpMendedName(typed);
                return;
            }
            if (!coordinatesAcceptable()) return;
            // velto.loc keeps the zone's standard offset: the summer time of one date
            // is not that of the next chart in the same place. The chart keeps the
            // offset of its own date.
            const std::int16_t legal = chart().zoneOffset;
            if (const AtlasZone* zone = atlasZoneOf(s)) chart().zoneOffset = zone->standardOffset;
            // The dialog stays open when the line could not be written, and says why.
            const SaveResult saved = appendPlaceEntry(placeQuestion(s));
            chart().zoneOffset = legal;
            if (saved) closeWindow(placeDescriptor, 0);
            else reportSaveFailure(saved, placeFileName);
        } else if (id == changeButton) {
            // The place's line gets what "Save" would append; closed as after "Save".
            if (!coordinatesAcceptable()) return;
            const AtlasZone* zone = atlasZoneOf(s);
            if (!changeStoredPlace(placeDescriptor, shownName, chart(),
                                   zone ? zone->standardOffset : chart().zoneOffset))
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
                                             .onLoaded([this] {
                                                 centreOverMainWindow(placeDescriptor);
                                                 zoneTypedWithPlus = false;
                                                 writingFields = true;
                                                 setTextProperty(control(placeControl::name), shownName);
                                                 writingFields = false;
                                                 longitudeSign = static_cast<std::int16_t>(signOf(chart().longitude));
                                                 latitudeSign = static_cast<std::int16_t>(signOf(chart().latitude));
                                                 showStoredButtons();
                                                 refreshPlaceFields(RefreshScope::AllFields);
                                                 // The name first: a misspelt town is mended there.
                                                 focusWindow(control(placeControl::name));
                                             })
                                             .onPaint([this] { refreshPlaceFields(RefreshScope::ExceptFocused); })
                                             .onCommand([this](int id) { placeCommand(id); })
                                             .onControl([this](int id, int code) { placeControlEvent(id, code); })
                                             .ofObject(this);
};

}  // namespace

const WindowTemplate placeDialogTemplate{placeDialogId,
                                         TemplateKind::Dialog,
                                         "Plaats lokatie",
                                         60,
                                         60,
                                         300,
                                         176,
                                         frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                         nullptr,
                                         placeControls};

namespace {
void usePlaceTemplates() {
    static const WindowTemplate templates[] = {placeDialogTemplate};
    useProgramResources(ModuleResources{templates});
}
}  // namespace

WindowDescriptor placeDialog() { return runningWindow(placeDialogId); }

AppState* placeDialogState() {
    auto* dialog = static_cast<PlaceDialog*>(windowObject(placeDialog().window));
    return dialog ? &dialog->state() : nullptr;
}

bool showPlaceDialog(AppState& state, const String& placeName, const WindowDescriptor& owner) {
    usePlaceTemplates();
    PlaceDialog dialog(state, placeName);
    return dialog.run(owner);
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
    return velmaroon::showPlaceDialog(state_, placeName, owner(o));
}

String DialogPlacePrompt::pickFromList(const std::vector<String>& names, DialogOwner o) {
    return pickFromNames(names, owner(o));
}

void DialogPlacePrompt::lookUpNewPlace(PlaceQuestion, const String& placeName, DialogOwner o) {
    takePlaceFromAtlas(state_, placeName, owner(o));
}

void DialogPlacePrompt::storedPlaceTaken(PlaceQuestion) { takeLegalZone(state_); }

}  // namespace velmaroon
