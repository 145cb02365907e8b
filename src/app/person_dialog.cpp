#include "app/person_dialog.h"

#include <cstdlib>
#include <future>
#include <optional>

#include "app/atlas_places.h"
#include "app/date_time_dialogs.h"
#include "app/dialog_centring.h"
#include "app/program_resources.h"
#include "app/field_text.h"
#include "app/name_list.h"
#include "app/place_dialog.h"
#include "app/stored_entries.h"
#include "app/user_messages.h"
#include "atlas/atlas.h"
#include "state/app_state.h"
#include "data/birth_file.h"
#include "data/data_folder.h"
#include "data/line_index.h"
#include "data/place_file.h"
#include "text/text_forms.h"
#include "runtime/controls.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "data/data_lines.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"

namespace velmaroon {
namespace {

using person::nameButton, person::nameField, person::placeButton, person::placeField, person::locationButton,
    person::dateButton, person::dateField, person::timeButton, person::timeField, person::womanButton,
    person::manButton, person::okButton, person::saveButton, person::zoneNote, person::changeButton,
    person::removeButton, person::zoneWarning;

// The fields come first: the dialog opens with the focus in the name field and Tab
// goes from field to field (name, place, date, time, sex, OK, Save, Wijzigen,
// Verwijderen), then through the buttons beside the fields.
constexpr ControlTemplate personControls[] = {
    {nameField, ControlKind::EntryField, "", 70, 88, 206, 10, style::tabStop | style::group},
    {placeField, ControlKind::EntryField, "", 70, 66, 153, 10, style::tabStop | style::group},
    {dateField, ControlKind::EntryField, "", 70, 40, 105, 10, style::tabStop | style::group},
    {timeField, ControlKind::EntryField, "", 230, 40, 45, 12, style::tabStop | style::group},
    {womanButton, ControlKind::RadioButton, "Vrouw", 20, 20, 40, 10, style::tabStop | style::group},
    {manButton, ControlKind::RadioButton, "Man", 75, 19, 40, 11},
    {okButton, ControlKind::PushButton, "OK", 119, 15, 40, 14, style::tabStop | style::group | style::defaultButton},
    {saveButton, ControlKind::PushButton, "Save", 163, 15, 40, 14, style::tabStop},
    // For the person of velto.bse whose name the name field shows.
    {changeButton, ControlKind::PushButton, "Wijzigen", 207, 15, 48, 14, style::tabStop | style::disabled},
    {removeButton, ControlKind::PushButton, "Verwijderen", 259, 15, 58, 14, style::tabStop | style::disabled},
    {nameButton, ControlKind::PushButton, "Naam", 20, 88, 40, 12, style::tabStop | style::group},
    {placeButton, ControlKind::PushButton, "Plaats", 20, 66, 40, 12, style::tabStop | style::group},
    {locationButton, ControlKind::PushButton, "Lokatie", 233, 64, 40, 14, style::tabStop | style::group},
    {dateButton, ControlKind::PushButton, "Datum", 20, 40, 40, 12, style::tabStop | style::group},
    {timeButton, ControlKind::PushButton, "Tijd", 185, 40, 35, 12, style::tabStop | style::group},
    // Under the place, on a row of its own clear of the fields and buttons above and
    // below it: the zone offset the chart is computed with, and why.
    {zoneNote, ControlKind::StaticText, "", 70, 54, 220, 8},
    // Above the name: the warning for a birth time that the zone rules of the place
    // give twice or not at all on the birth date.
    {zoneWarning, ControlKind::StaticText, "", 20, 103, 295, 26},
};

// The dialog over its own copy of the program state: the chart it edits, what the
// place questions and the atlas remember. "OK", "Save" and "Wijzigen" hand the
// chart back to the program's state; Escape and the close box drop the copy, and
// the main window shows the chart of before all the while.
class PersonDialog {
public:
    explicit PersonDialog(AppState& program) : program_(program), edit(program) {}
    void run();
    AppState& state() { return edit; }
    const PersonDialogWork& done() const { return work; }
    void waitForNames() {
        if (namesPrepared.valid()) namesPrepared.wait();
    }

private:
    AppState& program_;
    AppState edit;  // the dialog's own copy
    PersonDialogWork work;
    WindowDescriptor personDescriptor;

    WindowDescriptor control(int id) { return findChild(personDescriptor, id, ""); }
    ChartRecord& chart() { return edit.workChart; }

    // What is shown is what is stored: neither button is selected while no sex has
    // been chosen.
    void showSex() {
        setProperty(control(womanButton), property::checkState, chart().sex == 'V' ? 1 : 0);
        setProperty(control(manButton), property::checkState, chart().sex == 'M' ? 1 : 0);
    }

    // The birth data that the fields show without the user having typed them: those of
    // the person the dialog opened with, or of a stored person whose name was typed.
    // They belong to that person, and a new name does not take them over silently.
    struct ShownPerson {
        String key;  // the person's name, lower case, blanks at both ends removed
        std::int16_t day = -1, month = 0, year = 0, localTime = notSet;
        char sex = 0;
    };
    ShownPerson shownPerson;

    void rememberShownPerson() {
        const ChartRecord& c = chart();
        shownPerson = ShownPerson{c.name.trimmed().lower(), c.day, c.month, c.year, c.localTime, c.sex};
    }

    // A name that is neither stored nor the shown person's is a new person: the date,
    // the time and the sex that still are the shown person's are cleared, so the fields
    // start empty for the new one. What the user has typed stays.
    void forgetShownPerson(const String& key) {
        if (key == shownPerson.key) return;
        ChartRecord& c = chart();
        if (c.day == shownPerson.day && c.month == shownPerson.month && c.year == shownPerson.year) {
            c.day = -1;
            c.month = 0;
            c.year = 0;
        }
        if (c.localTime == shownPerson.localTime) c.localTime = notSet;
        if (c.sex == shownPerson.sex) c.sex = 0;
        shownPerson = ShownPerson{key};
    }

    // The zone offset "OK" will take for a place of velto.loc. The place is looked up
    // in the index and the atlas again only when its name changes, the offset only
    // when the date or the time changes: keys in another field change neither.
    struct ZonePreview {
        bool placeValid = false;
        String placeName;
        std::int16_t zoneRules = 0;
        std::optional<StoredAtlasPlace> place;
        bool zoneValid = false;
        std::int16_t day = 0, month = 0, year = 0, localTime = 0;
        std::optional<AtlasZone> zone;
    };
    ZonePreview zonePreview;

    const std::optional<AtlasZone>& previewedZone() {
        const AppState& s = edit;
        const ChartRecord& c = chart();
        ZonePreview& p = zonePreview;
        if (!p.placeValid || p.placeName != c.place || p.zoneRules != s.settings.zoneRules) {
            p = ZonePreview{};
            p.placeValid = true;
            p.placeName = c.place;
            p.zoneRules = s.settings.zoneRules;
            p.place = storedAtlasPlace(s);
            ++work.placeLookups;
        }
        if (!p.zoneValid || p.day != c.day || p.month != c.month || p.year != c.year || p.localTime != c.localTime) {
            p.zoneValid = true;
            p.day = c.day;
            p.month = c.month;
            p.year = c.year;
            p.localTime = c.localTime;
            p.zone = p.place ? previewLegalZone(c, *p.place) : std::nullopt;
            ++work.zonePreviews;
        }
        return p.zone;
    }

    // The program is writing the fields: the date and the time it writes are the
    // chart's already and are not read back.
    bool writingFields = false;

    bool coordinatesSet() { return isCoordinateSet(chart().latitude) && isCoordinateSet(chart().longitude); }

    // The zone offset the chart gets: that of the coordinates the chart has (from
    // the stored person, the place dialog or the atlas), or the one "OK" will take
    // for a place of velto.loc; nothing while it is not known yet. With it, when the
    // offset comes from the zone rules, their warning for a clock time that occurred
    // twice or not at all that day.
    struct ZoneNote {
        String text, warning;
    };
    ZoneNote zoneNoteOfChart() {
        const ChartRecord& c = chart();
        std::optional<AtlasZone> preview;
        const AtlasZone* legal = nullptr;
        if (coordinatesSet()) {
            if (std::abs(c.zoneOffset) >= 1500) return {String(""), String("")};
            legal = atlasZoneOf(edit);
            if (legal == nullptr)
                return {
                    String("Tijdzone ") + formatZone(c.zoneOffset) + String(" = ") + internationalZone(c.zoneOffset),
                    String("")};
        } else {
            preview = previewedZone();
            if (!preview) return {String(""), String("")};
            legal = &*preview;
        }
        // "Tijdzone -02:00 = UTC+2, zomertijd": the zone's name is in the place dialog.
        const String text = String("Tijdzone ") + formatZone(legal->zoneOffset) + String(" ") + legal->meaning;
        const int name = text.find(String(" ("));
        return {name > 0 ? text.left(name) : text, wrappedText(legal->warning.view(), 72)};
    }

    void showZoneNote() {
        const ZoneNote note = zoneNoteOfChart();
        writeField(control(zoneNote), note.text, RefreshScope::AllFields);
        writeField(control(zoneWarning), note.warning, RefreshScope::AllFields);
    }

    // "Wijzigen" and "Verwijderen" are for the person of velto.bse whose name the
    // name field shows; "Save" for one that is not stored yet.
    void showStoredButtons(bool stored) {
        setProperty(control(changeButton), property::enabled, stored ? 1 : 0);
        setProperty(control(removeButton), property::enabled, stored ? 1 : 0);
    }

    static bool nameStored(const String& name) {
        const String key = name.trimmed().lower();
        return key.length() > 0 && !findIndexedLine(birthFilePath(), key).line.isAbsent();
    }

    // Each field is written from workChart as it stands at that moment: writing the
    // name may load a stored person, whose data the later fields then show.
    void refreshFields(RefreshScope scope) {
        const AppState& s = edit;
        writeField(control(nameField), chart().name, scope);
        writeField(control(placeField), chart().place, scope);
        // A date or time field whose text is none keeps it for "OK" to refuse.
        const String date = getTextProperty(control(dateField)).trimmed(),
                     time = getTextProperty(control(timeField)).trimmed();
        const bool writing = writingFields;
        writingFields = true;
        if (chart().day > 0 || date.length() == 0 || readDate(date, s.monthNames))
            writeField(control(dateField), formatDate(chart().day, chart().month, chart().year, s.monthNames), scope);
        if (std::abs(chart().localTime) < notSet || time.length() == 0 || readClockTime(time))
            writeField(control(timeField), formatClockTime(chart().localTime), scope);
        writingFields = writing;
        showZoneNote();
        showSex();
    }

    void nameChanged() {
        const String typed = getTextProperty(control(nameField)).trimmed();
        chart().name = typed;
        const bool found = findBirthEntry(typed, chart());
        setProperty(control(saveButton), property::enabled, found ? 0 : 1);
        showStoredButtons(found);
        if (found) {
            forgetAtlasZone(edit);
            rememberShownPerson();
        } else {
            forgetShownPerson(typed.lower());
        }
        // The other fields show the stored person, or the empty fields of a new one, at
        // once; the name field keeps what is being typed until it is left.
        refreshFields(RefreshScope::ExceptFocused);
    }

    // An empty time field means no time, not midnight; nor does a text that is no
    // time give one.
    void takeTypedTime(const String& text) {
        const Reading<std::int16_t> time = readClockTime(text);
        chart().localTime = time ? *time.value : static_cast<std::int16_t>(notSet);
    }

    // A typed date: the chart has it, or no date while the text is none.
    void takeTypedDate(const String& text) {
        ++work.dateReads;
        const Reading<TypedDate> date = readDate(text, edit.monthNames);
        if (!date) {
            chart().day = -1;
            return;
        }
        chart().day = static_cast<std::int16_t>(date.value->day);
        chart().month = static_cast<std::int16_t>(date.value->month);
        chart().year = static_cast<std::int16_t>(date.value->year);
    }

    // A date or time field whose text is none: the user is told why, at the field.
    bool typedDateAndTimeRead() {
        const String date = getTextProperty(control(dateField)).trimmed();
        if (const Reading<TypedDate> read = readDate(date, edit.monthNames); !read && date.length() > 0) {
            refuseField(control(dateField), String("Persoon Invoeren"),
                        String("Datum \"") + date + String("\": ") + read.problem + String(". Verbeter de datum."));
            return false;
        }
        const String time = getTextProperty(control(timeField)).trimmed();
        if (const Reading<std::int16_t> read = readClockTime(time); !read && time.length() > 0) {
            refuseField(control(timeField), String("Persoon Invoeren"),
                        String("Tijd \"") + time + String("\": ") + read.problem + String(". Verbeter de tijd."));
            return false;
        }
        return true;
    }

    void personControlEvent(int id, int code) {
        if (code == EN_KILLFOCUS && (id == nameField || id == dateField || id == timeField)) {
            refreshFields(RefreshScope::AllFields);
        } else if (code == EN_CHANGE && writingFields && (id == dateField || id == timeField)) {
            return;
        } else if (code == EN_CHANGE) {
            if (id == nameField) nameChanged();
            else if (id == placeField) takeTypedPlace(edit, getTextProperty(control(placeField)).trimmed());
            else if (id == dateField) takeTypedDate(getTextProperty(control(dateField)));
            else if (id == timeField) takeTypedTime(getTextProperty(control(timeField)));
            // A place chosen before its date: the zone's offset on the birth date.
            if (id == dateField || id == timeField) followChartDate(edit);
            if (id != nameField) showZoneNote();
        } else if (code == BN_CLICKED && (id == womanButton || id == manButton)) {
            chart().sex = id == manButton ? 'M' : 'V';
            showSex();
        }
    }

    // How the dialog is accepted: "OK" takes the data for the chart, "Save" also
    // appends the person to velto.bse, "Wijzigen" puts them on the person's line there.
    enum class Accept { Chart, Save, Change };

    // Whether the data are complete enough for a chart: a name and a place of at least
    // 2 characters, a date, a time and a zone. "Save" also needs a name and a place
    // that can be stored. Otherwise the error box says what is missing.
    bool readyToAccept(bool save) {
        SaveResult check;
        check.problem = birthEntryProblem(chart());
        switch (check.problem) {
        case EntryProblem::None:
        case EntryProblem::LineTooLong:  // known only once the coordinates are there
            return true;
        case EntryProblem::BadCharacterInName:
        case EntryProblem::BadCharacterInPlace:
            if (!save) return true;
            break;
        default: break;
        }
        reportSaveFailure(check, birthFileName);
        return false;
    }

    void acceptPerson(Accept how) {
        AppState& s = edit;
        if (!typedDateAndTimeRead()) return;
        const bool save = how != Accept::Chart;
        const std::int16_t year = chart().year;
        if (chart().day > 0 &&
            !acceptChartYear(year, wholeNumberText(year), control(dateField), String("Persoon Invoeren")))
            return;
        if (!readyToAccept(save)) return;
        DialogPlacePrompt prompt(edit, personDescriptor);
        // A place dialog the user cancels leaves this dialog open, with nothing computed
        // or stored for coordinates nobody confirmed.
        if ((save || s.placeMemory.placeConfirmed == 0) && !completePlace(placeQuestion(s), prompt)) {
            refreshFields(RefreshScope::AllFields);
            return;
        }
        // Without a place file nothing could be looked up: the user is asked, so that no
        // chart is computed, and no person stored, without coordinates.
        if (!coordinatesSet() && !askPlace(placeQuestion(s), chart().place, prompt)) {
            refreshFields(RefreshScope::AllFields);
            return;
        }
        if (!coordinatesSet() || !isZoneSet(chart().zoneOffset)) {
            refreshFields(RefreshScope::AllFields);
            SaveResult missing;
            missing.problem = coordinatesSet() ? EntryProblem::ZoneMissing : EntryProblem::CoordinatesMissing;
            reportSaveFailure(missing, birthFileName);
            return;
        }
        if (how == Accept::Change) {
            // Asked first; cancelled or failed, the dialog stays open as it was (the
            // user has been told why).
            if (!changeStoredPerson(edit, personDescriptor, chart().name, chart())) {
                refreshFields(RefreshScope::AllFields);
                return;
            }
        } else if (save) {
            const SaveResult saved = appendBirthEntry(chart());
            if (!saved) {
                // Not written: the dialog stays open, the file is as it was, and the
                // user learns why.
                refreshFields(RefreshScope::AllFields);
                reportSaveFailure(saved, birthFileName);
                return;
            }
        }
        closeWindow(personDescriptor, 0);
    }

    // The sorted names of velto.bse, made in a thread of their own while the dialog is
    // open, so that "Naam" finds them ready (see prepareNameTable).
    std::shared_future<void> namesPrepared;

    void chooseName() {
        if (namesPrepared.valid()) namesPrepared.wait();
        const String chosen = runNameList(personDescriptor);
        if (chosen.isAbsent()) return;
        chart().name = chosen;
        // Choosing a name loads that person even when the field already shows it.
        const bool found = findBirthEntry(chosen, chart());
        if (found) {
            forgetAtlasZone(edit);
            rememberShownPerson();
        }
        refreshFields(RefreshScope::AllFields);
        setProperty(control(saveButton), property::enabled, 0);
        showStoredButtons(found);
        // The person is complete: Enter now takes it, where on "Naam" it would open the
        // list again.
        focusWindow(control(okButton));
    }

    // "Verwijderen": the person's line leaves velto.bse; the fields keep the data, so
    // that "Save" can store them again. A second line of the same name is the one the
    // name finds now.
    void removePerson() {
        if (!removeStoredPerson(edit, personDescriptor, chart().name, chart())) return;
        const bool stillStored = nameStored(chart().name);
        setProperty(control(saveButton), property::enabled, stillStored ? 0 : 1);
        showStoredButtons(stillStored);
        focusWindow(control(nameField));  // the button that had the focus is grey now
    }

    void personCommand(int id) {
        AppState& s = edit;
        zonePreview.placeValid = false;  // the place dialog may have changed velto.loc
        DialogPlacePrompt prompt(edit, personDescriptor);
        switch (id) {
        case nameButton: chooseName(); break;
        case placeButton:
            pickPlace(placeQuestion(s), prompt);
            refreshFields(RefreshScope::AllFields);
            break;
        case locationButton:
            askPlace(placeQuestion(s), getTextProperty(control(placeField)), prompt);
            refreshFields(RefreshScope::AllFields);
            break;
        case dateButton:
            editDate(s);
            followChartDate(s);
            refreshFields(RefreshScope::AllFields);
            break;
        case timeButton:
            editTime(s);
            followChartDate(s);
            refreshFields(RefreshScope::AllFields);  // what a repaint would show
            break;
        case okButton: acceptPerson(Accept::Chart); break;
        case saveButton: acceptPerson(Accept::Save); break;
        case changeButton: acceptPerson(Accept::Change); break;
        case removeButton: removePerson(); break;
        default: break;  // the cancel command of Escape and the close box among them
        }
    }

    const WindowHandlers personHandlers =
        WindowHandlers(&personDescriptor)
            .onLoaded([this] {
                centreOverMainWindow(personDescriptor);
                setProperty(control(nameField), property::textLimit, personTextLimit);
                setProperty(control(placeField), property::textLimit, personTextLimit);
                edit.placeMemory.placeConfirmed = 0;
                zonePreview.placeValid = false;
                rememberShownPerson();
                refreshFields(RefreshScope::AllFields);
            })
            .onPaint([this] { refreshFields(RefreshScope::ExceptFocused); })
            .onCommand([this](int id) { personCommand(id); })
            .onControl([this](int id, int code) { personControlEvent(id, code); })
            .ofObject(this);
};

void PersonDialog::run() {
    prepareWindow(personDescriptor, personDialogId, "Dialog", personHandlers);
    if (!loadWindow(personDescriptor, mainWindowDescriptor())) return;
    namesPrepared = std::async(std::launch::async, [file = birthFilePath()] { prepareNameTable(file); }).share();
    prepareBuiltinAtlas();
    const int result = runModal(personDescriptor);
    destroyWindow(personDescriptor);
    // The thread ends with the dialog.
    namesPrepared.wait();
    namesPrepared = {};
    if (result != cancelledResult) takeEditedChart(program_, edit);
    else program_.mapImage = edit.mapImage;  // a map decoded meanwhile stays decoded
}

}  // namespace

const WindowTemplate personDialogTemplate{personDialogId,
                                          TemplateKind::Dialog,
                                          "Persoon Invoeren",
                                          50,
                                          50,
                                          325,
                                          133,
                                          frame::titleBar | frame::systemMenu | frame::dialogBorder,
                                          nullptr,
                                          personControls};

WindowDescriptor personDialog() { return runningWindow(personDialogId); }

AppState* personDialogState() {
    auto* dialog = static_cast<PersonDialog*>(windowObject(personDialog().window));
    return dialog ? &dialog->state() : nullptr;
}

void waitForPreparedNames() {
    if (auto* dialog = static_cast<PersonDialog*>(windowObject(personDialog().window))) dialog->waitForNames();
}

PersonDialogWork personDialogWork() {
    const auto* dialog = static_cast<const PersonDialog*>(windowObject(personDialog().window));
    return dialog ? dialog->done() : PersonDialogWork{};
}

void runPersonDialog(AppState& state) {
    static const WindowTemplate templates[] = {personDialogTemplate};
    useProgramResources(ModuleResources{templates});
    PersonDialog dialog(state);
    dialog.run();
}

}  // namespace velmaroon
