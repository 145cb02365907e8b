#pragma once
// Places by name for velmaroon-cli: the atlas answers of the place command, and
// the "place" field that the chart commands accept in place of latitude,
// longitude and zoneOffset.
#include <string>

#include "atlas/atlas.h"
#include "atlas/zone_offset.h"
#include "cli/chart_json.h"
#include "engine/chart_record.h"

namespace velmaroon {

// One match as the place command writes it: name, country, region, latitude,
// longitude, zone, zoneOffset, summerTime, ambiguous, nonexistent, population.
// zoneOffset is null when the system's zone data lack the zone.
Json placeMatchJson(const AtlasPlace& place, const ZoneOffset& offset);

// When object has a field "place", looks it up in the atlas and sets those of
// chart's latitude, longitude and zoneOffset that object does not give itself:
// the first match's coordinates and the legal offset of its zone at chart's
// date and local time (which must have been read already). Returns "" (also
// when there is no "place") or what is wrong: field "place" is not a text, no
// place matches "Xyz" (field "place").
std::string readPlaceField(const Json& object, ChartRecord& chart);

}  // namespace velmaroon
