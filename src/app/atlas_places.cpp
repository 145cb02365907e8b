#include "app/atlas_places.h"

#include <ctime>
#include <string>
#include <vector>

#include "app/pick_list.h"
#include "atlas/atlas.h"
#include "atlas/zone_offset.h"
#include "data/place_file.h"
#include "base/codepage.h"
#include "engine/calendar.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

// The memory now holds zone, looked up for chart.
void remember(AppState& state, const AtlasZone& zone) {
    const ChartRecord& chart = state.workChart;
    state.atlas = AtlasMemory{zone,           chart.place.trimmed().lower(),
                              chart.latitude, chart.longitude,
                              chart.day,      chart.month,
                              chart.year,     chart.localTime};
}

// The date and clock time the offset is looked up for: the chart's, or today at
// noon for what is not filled in yet.
ZoneOffset offsetOnChartDate(const ChartRecord& chart, const std::string& zone) {
    // One part out of range replaces the whole date by today's, so that no mix of typed and
    // current parts is looked up: day 12, month 5, year 0 becomes today. The time is judged on its
    // own: 1439 stays, 1440 or a negative value becomes 720.
    int day = chart.day, month = chart.month, year = chart.year;
    if (day < 1 || day > 31 || month < 1 || month > 12 || year == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        day = local.tm_mday;
        month = local.tm_mon + 1;
        year = local.tm_year + 1900;
    }
    const int minutes = chart.localTime >= 0 && chart.localTime < 24 * 60 ? chart.localTime : 12 * 60;
    return zoneOffsetAt(zone, day, month, year, minutes);
}

// "een uur", "40 minuten", "1 uur en 40 minuten".
std::string durationText(int minutes) {
    const int hours = minutes / 60, rest = minutes % 60;
    if (hours == 0) return std::to_string(rest) + " minuten";
    const std::string whole = hours == 1 ? "een uur" : std::to_string(hours) + " uur";
    if (rest == 0) return whole;
    return std::to_string(hours) + " uur en " + std::to_string(rest) + " minuten";
}

// The offset in force three hours of Greenwich time after the local time read
// with offset: past the change of a clock time that occurred twice.
ZoneOffset offsetAfterChange(const std::string& zone, const ChartRecord& chart, int localMinutes, int offset,
                             int laterMinutes) {
    int day = chart.day, month = chart.month, year = chart.year;
    int greenwich = localMinutes + offset + laterMinutes;
    while (greenwich >= 24 * 60) {
        greenwich -= 24 * 60;
        if (++day > daysInMonth(month, year)) day = 1, month = month == 12 ? (++year, 1) : month + 1;
    }
    while (greenwich < 0) {
        greenwich += 24 * 60;
        if (--day < 1) {
            month = month == 1 ? (--year, 12) : month - 1;
            day = daysInMonth(month, year);
        }
    }
    return zoneOffsetAtGreenwich(zone, day, month, year, greenwich);
}

// The warning for a clock time that occurred twice or not at all, with the size
// of the clock's step: in May 1940 the Dutch clocks sprang 1 hour 40 minutes.
std::string clockChangeWarning(const ChartRecord& chart, const std::string& zone, const ZoneOffset& offset) {
    if (!offset.ambiguous && !offset.nonexistent) return "";
    const int minutes = chart.localTime >= 0 && chart.localTime < 24 * 60 ? chart.localTime : 12 * 60;
    if (offset.nonexistent) {
        // A skipped local time read with the offset before the change lies after it in Greenwich time.
        const ZoneOffset after = offsetAfterChange(zone, chart, minutes, offset.offsetMinutes, 0);
        const int step = after.known ? offset.offsetMinutes - after.offsetMinutes : 60;
        return "Deze kloktijd bestond die dag niet: de klok sprong " + durationText(step) +
               " vooruit. De tijd van voor de sprong is genomen; controleer de geboortetijd.";
    }
    const ZoneOffset after = offsetAfterChange(zone, chart, minutes, offset.offsetMinutes, 180);
    const int step = after.known ? after.offsetMinutes - offset.offsetMinutes : 60;
    return "Deze kloktijd kwam die dag twee keer voor: de klok ging " + durationText(step) +
           " terug. De eerste keer is genomen; pas de zone aan als de geboorte de tweede keer viel.";
}

AtlasZone describe(const ChartRecord& chart, const AtlasPlace& place, const ZoneOffset& offset) {
    AtlasZone z;
    z.zoneOffset = static_cast<std::int16_t>(offset.offsetMinutes);
    z.standardOffset = static_cast<std::int16_t>(offset.standardOffsetMinutes);
    z.meaning = String(utf8ToCp437(describeZoneOffset(offset, place.zone)));
    z.reason = String(offset.summerTime ? "zomertijd" : offset.summerTimeThatYear ? "standaardtijd" : "");
    z.warning = String(utf8ToCp437(clockChangeWarning(chart, place.zone, offset)));
    z.zone = place.zone;
    return z;
}

std::optional<AtlasPlace> atlasPlaceOf(const String& name, int latitude, int longitude) {
    if (latitude > 19999 || longitude > 19999) return std::nullopt;
    return builtinAtlas().findNear(cp437ToUtf8(name.trimmed().view()), latitude, longitude);
}

std::optional<AtlasZone> legalZoneAt(const ChartRecord& chart, int latitude, int longitude) {
    const std::optional<AtlasPlace> place = atlasPlaceOf(chart.place, latitude, longitude);
    if (!place) return std::nullopt;
    const ZoneOffset offset = offsetOnChartDate(chart, place->zone);
    if (!offset.known) return std::nullopt;
    return describe(chart, *place, offset);
}

}  // namespace

const AtlasZone* atlasZoneOf(const AppState& state) {
    const AtlasMemory& m = state.atlas;
    const ChartRecord& chart = state.workChart;
    if (m.zone.zoneOffset == notSet || m.zone.zoneOffset != chart.zoneOffset) return nullptr;
    if (m.place != chart.place.trimmed().lower() || m.latitude != chart.latitude || m.longitude != chart.longitude ||
        m.day != chart.day || m.month != chart.month || m.year != chart.year || m.localTime != chart.localTime)
        return nullptr;
    return &m.zone;
}

void takePlaceFromAtlas(AppState& state, const String& placeName, const WindowDescriptor& owner) {
    state.atlas.zone = AtlasZone{};
    if (state.settings.zoneRules != 1) return;
    std::vector<AtlasPlace> places;
    // Only places of the whole name: a place that merely begins with what was
    // typed is another place.
    for (AtlasPlace& place : findPlaces(cp437ToUtf8(placeName.trimmed().view())))
        if (place.exact) places.push_back(std::move(place));
    ChartRecord& chart = state.workChart;
    // A name the atlas does not know: the names spelt nearest to it are offered,
    // and the one chosen becomes the chart's place.
    bool suggested = false;
    if (places.empty()) {
        places = builtinAtlas().suggest(cp437ToUtf8(placeName.trimmed().view()));
        suggested = true;
    }
    if (places.empty()) return;
    std::vector<String> labels;
    for (const std::string& label : placeLabels(places)) labels.push_back(String(utf8ToCp437(label)));
    std::size_t chosen = 0;
    if (suggested || places.size() > 1) {
        const PickListChoice pick =
            suggested ? askFromList(owner,
                                    String("\"") + placeName.trimmed() +
                                        String("\" staat niet in velto.loc of de atlas.\nBedoelde u:"),
                                    labels)
                      : runPickListInOrder(owner, labels);
        if (pick.index < 0 || static_cast<std::size_t>(pick.index) >= places.size()) return;
        chosen = static_cast<std::size_t>(pick.index);
    }
    const AtlasPlace& place = places[chosen];
    if (suggested) {
        chart.place = String(utf8ToCp437(place.name));
        state.placeMemory.lastAskedPlace = chart.place.lower();
    }
    chart.latitude = static_cast<std::int16_t>(place.latitude);
    chart.longitude = static_cast<std::int16_t>(place.longitude);
    const ZoneOffset offset = offsetOnChartDate(chart, place.zone);
    // Without the zone in the system's data, or with its file damaged, the zone
    // the chart has stays, and the place dialog says why, for the user to check.
    if (!offset.known) {
        ZoneOffset kept;
        kept.known = true;
        kept.problem = ZoneProblem::None;
        kept.offsetMinutes = chart.zoneOffset;
        kept.standardOffsetMinutes = chart.zoneOffset;
        AtlasZone unknown = describe(chart, place, kept);
        unknown.meaning = String(utf8ToCp437(describeZoneOffset(kept, place.zone + " onbekend")));
        unknown.warning = String(utf8ToCp437(zoneProblemText(offset, place.zone)));
        remember(state, unknown);
        return;
    }
    chart.zoneOffset = static_cast<std::int16_t>(offset.offsetMinutes);
    remember(state, describe(chart, place, offset));
}

void takeLegalZone(AppState& state) {
    state.atlas.zone = AtlasZone{};
    if (state.settings.zoneRules != 1) return;
    ChartRecord& chart = state.workChart;
    const std::optional<AtlasZone> zone = legalZoneAt(chart, chart.latitude, chart.longitude);
    if (!zone) return;
    chart.zoneOffset = zone->zoneOffset;
    remember(state, *zone);
}

void followChartDate(AppState& state) {
    const AtlasMemory& last = state.atlas;
    if (state.settings.zoneRules != 1 || last.zone.zone.empty() || !last.zone.followsDate) return;
    ChartRecord& chart = state.workChart;
    // The place and the zone must still be the ones looked up; the date and time are
    // what changed.
    if (last.zone.zoneOffset != chart.zoneOffset || chart.place.trimmed().lower() != last.place ||
        chart.latitude != last.latitude || chart.longitude != last.longitude)
        return;
    const ZoneOffset offset = offsetOnChartDate(chart, last.zone.zone);
    // A zone the system's data lack keeps the offset the chart has, as when it was taken.
    if (!offset.known) return;
    AtlasPlace place;
    place.zone = last.zone.zone;
    chart.zoneOffset = static_cast<std::int16_t>(offset.offsetMinutes);
    remember(state, describe(chart, place, offset));
}

void keepZoneAsTyped(AppState& state) { state.atlas.zone.followsDate = false; }

void forgetAtlasZone(AppState& state) { state.atlas.zone = AtlasZone{}; }

std::optional<AtlasZone> previewLegalZone(const AppState& state) {
    if (state.settings.zoneRules != 1) return std::nullopt;
    const std::optional<PlaceEntry> stored = storedPlace(state.workChart.place.trimmed().lower());
    if (!stored) return std::nullopt;
    ChartRecord chart = state.workChart;
    chart.place = stored->place;
    return legalZoneAt(chart, stored->latitude, stored->longitude);
}

std::optional<StoredAtlasPlace> storedAtlasPlace(const AppState& state) {
    if (state.settings.zoneRules != 1) return std::nullopt;
    const std::optional<PlaceEntry> stored = storedPlace(state.workChart.place.trimmed().lower());
    if (!stored) return std::nullopt;
    const std::optional<AtlasPlace> place = atlasPlaceOf(stored->place, stored->latitude, stored->longitude);
    if (!place) return std::nullopt;
    return StoredAtlasPlace{stored->place, place->zone};
}

std::optional<AtlasZone> previewLegalZone(const ChartRecord& chart, const StoredAtlasPlace& place) {
    ChartRecord at = chart;
    at.place = place.place;
    const ZoneOffset offset = offsetOnChartDate(at, place.zone);
    if (!offset.known) return std::nullopt;
    AtlasPlace zone;
    zone.zone = place.zone;
    return describe(at, zone, offset);
}

std::optional<AtlasZone> previewTakenLegalZone(const AppState& state) {
    if (state.settings.zoneRules != 1) return std::nullopt;
    const ChartRecord& chart = state.workChart;
    return legalZoneAt(chart, chart.latitude, chart.longitude);
}

}  // namespace velmaroon
