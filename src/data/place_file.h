#pragma once
// The place file velto.loc in the data folder: one place a line with its
// coordinates and zone offset, so that a birth place typed by name gets its
// coordinates without the user typing them again:
//   place*latitude,longitude*zone offset
// for example Utrecht (52°05' N, 5°07' E, Central European time)
//   Utrecht*3125,-307*-60
// Coordinates in arc minutes, north and west positive; the zone offset in minutes
// added to local time to give Greenwich time. Texts are bytes of code page 437.
//
// The operations that ask for a place work on a PlaceQuestion: the chart being
// edited and what the questions remember from one to the next (PlaceMemory).
#include <optional>
#include <string>
#include <vector>

#include "data/data_lines.h"
#include "engine/chart_record.h"
#include "base/strings.h"

namespace velmaroon {

// One line of the place file.
struct PlaceEntry {
    String place;
    std::int16_t latitude = 0;    // arc minutes, north positive
    std::int16_t longitude = 0;   // arc minutes, west positive, east negative
    std::int16_t zoneOffset = 0;  // minutes: Greenwich time = local time + offset
};

// The coordinates a place gets when the user is asked for one that has none:
// 52°00' N, 5°00' E, Central European time.
inline constexpr std::int16_t defaultLatitude = 3120;
inline constexpr std::int16_t defaultLongitude = -300;
inline constexpr std::int16_t defaultZoneOffset = -60;

// What the place questions remember from one to the next; the program keeps one.
struct PlaceMemory {
    std::int16_t placeConfirmed = 0;          // 1 after the place dialog's "OK"
    String lastAskedPlace;                    // lower case: the place whose hand-typed coordinates
                                              // the user has confirmed, "*" when none
    std::int16_t lastAskedLatitude = notSet;  // the coordinates confirmed for lastAskedPlace
    std::int16_t lastAskedLongitude = notSet;
    std::int16_t lastAskedZoneOffset = notSet;
};

// What a place question works on: the chart whose place is completed (the
// program's work chart) and the memory of the questions before.
struct PlaceQuestion {
    ChartRecord& chart;
    PlaceMemory& memory;
};

// Who owns the place dialog or the pick list while it is shown.
enum class DialogOwner {
    MainWindow,    // the place lookup when a dialog is accepted
    AskingDialog,  // the dialog whose button asked (person or date-and-place dialog)
};

// The windows that the place lookup needs: the application provides the real
// place dialog and pick list, tests a scripted stand-in.
class PlacePrompt {
public:
    virtual ~PlacePrompt() = default;
    // Shows the place dialog with `placeName` in its name field and waits until it
    // closes. The dialog edits the coordinates of question.chart and leaves
    // question.memory.placeConfirmed at 1 ("OK") or 0 ("Save", which appends the place).
    // Returns false when the user cancelled it (Escape, the close box).
    virtual bool showPlaceDialog(PlaceQuestion question, const String& placeName, DialogOwner owner) = 0;
    // Shows the pick list, which shows `names` in ascending order, and waits for a
    // choice. Returns the chosen text, or an absent string when nothing was chosen.
    virtual String pickFromList(const std::vector<String>& names, DialogOwner owner) = 0;
    // A place that is not in velto.loc, about to be shown in the place dialog with
    // the default coordinates: an atlas may fill in question.chart's coordinates
    // and zone offset instead (letting the user choose among places of one name).
    // The default knows no places.
    virtual void lookUpNewPlace(PlaceQuestion, const String& /*placeName*/, DialogOwner) {}
    // question.chart has just taken the coordinates and zone offset of a line of
    // velto.loc: the zone offset in force on the chart's date may replace the
    // stored one. The default keeps the stored offset.
    virtual void storedPlaceTaken(PlaceQuestion) {}
};

// Full path of velto.loc in the data folder.
std::string placeFilePath();

// The line of the file for a place, without its line break.
String formatPlaceLine(const PlaceEntry& entry);

// Reads one line back: latitude, longitude and zone from pieces of 6 characters
// after their separators; missing separators give zeros.
PlaceEntry parsePlaceLine(const String& line);

// Makes sure question.chart has coordinates. Nothing happens when latitude and
// longitude are both set (isCoordinateSet). The place whose coordinates the user has
// already confirmed with "OK" gets those coordinates back without being asked
// again. Otherwise the place is looked up in velto.loc (lower case, blanks at
// both ends removed; the first match wins; the chart takes the spelling of the
// file). A place that is not in the file gets the default coordinates and the
// place dialog, owned by the main window; the prompt may look it up in an atlas
// first (lookUpNewPlace), and may adjust the zone of a stored place to the chart's
// date (storedPlaceTaken). When velto.loc cannot be opened, the
// coordinates stay unset and nobody is asked. Returns false when the user
// cancelled the place dialog: the chart then has the coordinates and zone offset it
// came with (no coordinates), so that nothing is computed for a place nobody
// confirmed, and nothing is remembered.
bool completePlace(PlaceQuestion question, PlacePrompt& prompt);

// The "Lokatie" button of the person and date-and-place dialogs: shows the place
// dialog for `placeText` (blanks at both ends removed, "?" when empty, first
// character in upper case). When the chart has no coordinates, the dialog shows
// those of the place's line in velto.loc, or the defaults for a place that is not
// stored. Then the place is completed. The calling dialog refreshes its fields afterwards.
// Returns false when the user cancelled the place dialog: the chart's place,
// coordinates and zone offset are then those it came with.
bool askPlace(PlaceQuestion question, const String& placeText, PlacePrompt& prompt);

// The line of velto.loc for a place (lower case, blanks at both ends removed),
// the first match, looked up as completePlace does; nullopt when the place is
// not stored or the file cannot be opened.
std::optional<PlaceEntry> storedPlace(const String& key);

// The names of all lines of velto.loc in file order (lines without a name, or
// without '*', are skipped); nullopt when the file cannot be opened.
std::optional<std::vector<String>> listPlaceNames();

// The "Plaats" buttons: lets the user pick a stored place from the pick list and
// completes question.chart from the file. Nothing happens when velto.loc cannot be
// opened. The calling dialog refreshes its fields afterwards.
void pickPlace(PlaceQuestion question, PlacePrompt& prompt);

// What keeps a chart's place from being stored: a coordinate not set, absolute
// 20000 or more (CoordinatesMissing), an absolute zone offset of 1500 or more, a '*' or a
// line-ending character in the place, a line longer than longestStoredLine.
EntryProblem placeEntryProblem(const ChartRecord& chart);

// The place dialog's "Save": appends question.chart's place, latitude, longitude and
// zone offset as a new last line of velto.loc (created when missing) and makes
// sure it is on the disk. Nothing happens when placeEntryProblem finds a problem.
// Otherwise memory.placeConfirmed becomes 0 and the result tells whether the line was
// written (the place dialog closes only then); a failed write leaves the file
// exactly as it was.
SaveResult appendPlaceEntry(PlaceQuestion question);

}  // namespace velmaroon
