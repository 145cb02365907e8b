#pragma once
// What the import makes of the records of an AAF file (aaf.h): for each record
// the line of velto.bse it gives (the program's own line format), the line of
// velto.loc for a place not stored yet, and what the user should know before
// choosing it: what is missing or doubtful, what was shortened or replaced.
// Appending the chosen ones writes all of them or none.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/aaf.h"
#include "data/birth_file.h"
#include "data/place_file.h"
#include "base/strings.h"

namespace velmaroon {

class Atlas;

// What the import consults besides the record.
struct ImportSources {
    // The line of velto.loc of a place (key: lower case, blanks at both ends
    // removed); empty: none is stored.
    std::function<std::optional<PlaceEntry>(const String& key)> storedPlace;
    // Whether velto.bse holds a person of that name (the same key).
    std::function<bool(const String& key)> personStored;
    const Atlas* atlas = nullptr;  // nullptr: the atlas and its zone rules are not used
};

// One record ready to be chosen.
struct ImportCandidate {
    int line = 0;                     // of its #A93 in the file
    std::string nameAsGiven;          // UTF-8, as the file has it (first name and name)
    std::optional<BirthEntry> entry;  // absent: it cannot be stored, `problem` says why
    std::optional<PlaceEntry> place;  // the place with its standard zone, for velto.loc
    std::string problem;              // Dutch, with what to do; empty when it can be stored
    std::vector<std::string> notes;   // Dutch: missing, doubtful, shortened, replaced
    std::vector<std::string> marks;   // the same in a few words each, for a line of a list
    bool alreadyStored = false;       // velto.bse holds a person of the name
    bool earlierInFile = false;       // an earlier record of the file has the name
    // Chosen when the list opens: it can be stored and its name is new.
    bool chosenAtFirst() const { return entry && !alreadyStored && !earlierInFile; }
};

// The candidate of one record:
// - the name is the first name and the name joined by a blank; the texts become
//   code page 437, a character it lacks the nearest letter without accent (noted);
// - no clock time: 12:00 is taken (noted), unless the Julian day and the zone of
//   #B93 give it;
// - no coordinates: those of the place in velto.loc, else of the atlas (noted);
//   without either it cannot be stored;
// - the zone: the one #B93 states (statedZoneOffset); else the one the Julian day
//   gives with the date and time; else the legal offset of the date at the place
//   from the atlas (noted); without any it cannot be stored;
// - a name and a place that do not fit a line of velto.bse (longestStoredLine)
//   are shortened, the longer of the two first (noted).
ImportCandidate prepareCandidate(const AafRecord& record, const ImportSources& sources);

// The candidates of all records in file order, with alreadyStored and
// earlierInFile set.
std::vector<ImportCandidate> prepareImport(const std::vector<AafRecord>& records, const ImportSources& sources);

// The outcome of appending.
struct ImportResult {
    int personsWritten = 0;
    int placesWritten = 0;
    int personError = 0;  // errno of a failed append to velto.bse: nothing was written to either file
    int placeError = 0;   // errno of a failed append to velto.loc: the persons were written
};

// Appends the birth lines of the chosen candidates (those with an entry) to the
// birth file in one append (appendDataLines: all or none), and then the places
// that the place file does not hold yet (each once, by key) to the place file.
// storedPlace as in ImportSources, for the places already there.
ImportResult appendImported(std::span<const ImportCandidate* const> chosen, const std::string& birthPath,
                            const std::string& placePath,
                            const std::function<std::optional<PlaceEntry>(const String& key)>& storedPlace);

}  // namespace velmaroon
