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

// AtlasZone and the memory of the last lookup (AtlasMemory) are kept in the
// program state (state/app_state.h), each dialog's copy with its chart.

// The lookup of the last place the atlas gave workChart its zone for, when the
// chart still has the place, coordinates, date, clock time and zone offset it was
// looked up with; nullptr otherwise (the user typed another zone or another date,
// or the zone came from a file).
const AtlasZone* atlasZoneOf(const AppState& state);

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

// When the atlas gave workChart its zone offset and the user has not typed another
// since: the offset of that place's zone on workChart's date and clock time as they
// are now. A place chosen before its date is typed gets the summer time of the
// birth date, not that of the day it was looked up.
void followChartDate(AppState& state);

// The user typed the zone offset, or chose it with "GMT": it stays as chosen when
// the date or the time changes afterwards.
void keepZoneAsTyped(AppState& state);

// A stored person was loaded: the zone on its line is the chart's, not what the
// atlas last gave another chart of the same place.
void forgetAtlasZone(AppState& state);

// What takeLegalZone would give for workChart's place as stored in velto.loc,
// without changing anything; nullopt when the place is not stored, the atlas does
// not know it or the option is off.
std::optional<AtlasZone> previewLegalZone(const AppState& state);

// The same in two steps, for a dialog that previews the zone while the date and
// the time are typed: the place is looked up in velto.loc and the atlas once for
// its name, the offset for every date and time.
struct StoredAtlasPlace {
    String place;      // as velto.loc stores it
    std::string zone;  // the IANA zone the atlas gives it at the stored coordinates
};
// nullopt when workChart's place is not stored, the atlas does not know it there
// or the option is off.
std::optional<StoredAtlasPlace> storedAtlasPlace(const AppState& state);
// The legal offset of that place's zone on chart's date and clock time (noon when
// no time is set, today when no date is set); nullopt when the zone is not known.
std::optional<AtlasZone> previewLegalZone(const ChartRecord& chart, const StoredAtlasPlace& place);

// What takeLegalZone would give for workChart's place at the coordinates it has,
// without changing anything; nullopt when the atlas does not know the place there
// or the option is off.
std::optional<AtlasZone> previewTakenLegalZone(const AppState& state);

}  // namespace velmaroon
