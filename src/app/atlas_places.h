#pragma once
// The atlas in the dialogs. A typed place that is not in velto.loc is looked up
// in the atlas before the place dialog opens: one place of that name fills in its
// coordinates, several are offered in the pick list, largest first. A place of
// velto.loc that the atlas knows (same name, coordinates within a few arc minutes)
// gets the zone offset in force on the chart's date and clock time. Both only
// while the option zoneRules is on; a chart that already has coordinates (a
// stored person) keeps its zone offset.
#include <optional>
#include <string>

#include "state/app_state.h"
#include "base/strings.h"
#include "runtime/window.h"
#include "engine/chart_record.h"

namespace velmaroon {

// What the time-zone rules gave for a place on the chart's date, for the labels
// of the dialogs. Texts in code page 437.
struct AtlasZone {
    String placeKey;                       // the place it is for, lower case
    std::int16_t zoneOffset = notSet;      // the legal offset, the program's sign
    std::int16_t standardOffset = notSet;  // the zone's standard offset then, as velto.loc stores it
    String meaning;                        // "= UTC+2, zomertijd (Europe/Amsterdam)"
    String reason;                         // "zomertijd", "standaardtijd" or ""
    String warning;                        // a clock time that occurred twice or not at all, or ""
    std::string zone;                      // the IANA zone, "Europe/Amsterdam"
};

// The lookup of the last place the atlas gave workChart its zone for, when that
// is still workChart's place and zone offset; nullptr otherwise (the user typed
// another zone, or the zone came from a file).
const AtlasZone* atlasZoneOf(const ChartRecord& chart);

// For a place not in velto.loc (workChart has the default coordinates): looks it
// up in the atlas, lets the user pick among several of that name (the pick list
// owned by owner) and gives workChart the chosen place's coordinates and legal
// zone offset. Nothing changes when the option is off, the atlas knows no place
// of that whole name, or the user chooses none.
void takePlaceFromAtlas(AppState& state, const String& placeName, const WindowDescriptor& owner);

// For workChart's place with its coordinates from velto.loc (or a timing place):
// when the option is on and the atlas knows the place, the zone offset becomes
// the one in force on workChart's date and clock time (noon when no time is set,
// today when no date is set).
void takeLegalZone(AppState& state);

// What takeLegalZone would give for workChart's place as stored in velto.loc,
// without changing anything; nullopt when the place is not stored, the atlas does
// not know it or the option is off.
std::optional<AtlasZone> previewLegalZone(const AppState& state);

// What takeLegalZone would give for workChart's place at the coordinates it has,
// without changing anything; nullopt when the atlas does not know the place there
// or the option is off.
std::optional<AtlasZone> previewTakenLegalZone(const AppState& state);

}  // namespace velmaroon
