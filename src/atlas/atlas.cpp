#include "atlas/atlas.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <future>
#include <mutex>

#include <sys/resource.h>
#include <unistd.h>

#include "atlas/search_key.h"

namespace velmaroon {

// The atlas text built into the program (atlas_data.cpp).
extern "C" const char velmaroonAtlasData[];
extern "C" const char velmaroonAtlasDataEnd[];

namespace {

constexpr std::uint16_t noRegion = 0xFFFF;

struct Place {
    std::string_view name;
    std::string_view otherNames;  // separated by |
    std::int32_t latitude = 0;
    std::int32_t longitude = 0;
    std::int64_t population = 0;
    std::uint16_t country = 0;
    std::uint16_t region = noRegion;
    std::uint16_t zone = 0;
};

// One searchable name of a place. Entries are sorted by key; head holds the
// key's first eight bytes so that most comparisons need no string compare.
struct Entry {
    std::uint64_t head;
    std::uint32_t keyOffset;
    std::uint32_t place;
    std::uint16_t keyLength;
    std::uint8_t nameIndex;  // 0 the place's name, 1.. its other names in order
};

std::uint64_t headOf(std::string_view key) {
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i) head = (head << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return head;
}

// Splits text at separator: the next piece from at, which moves past it.
std::string_view nextPiece(std::string_view text, std::size_t& at, char separator) {
    if (at > text.size()) return {};
    // Fields are short: a plain loop beats a call to find.
    std::size_t end = at;
    while (end < text.size() && text[end] != separator) ++end;
    const std::string_view piece = text.substr(at, end - at);
    at = end + 1;
    return piece;
}

template <typename Number>
bool readNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string_view nameAt(const Place& place, std::size_t index) {
    if (index == 0) return place.name;
    std::size_t at = 0;
    std::string_view name;
    for (std::size_t i = 0; i < index; ++i) name = nextPiece(place.otherNames, at, '|');
    return name;
}

// The parts of atlas.tsv, each headed by its line ("@zones").
enum class Section { none, zones, countries, regions, places };

}  // namespace

struct Atlas::Data {
    std::string ownText;  // empty for the built-in atlas, whose text is static
    std::string_view text;
    std::vector<std::string_view> zones;
    std::vector<std::string_view> countryCodes;
    std::vector<std::string_view> countryNames;
    std::vector<std::string_view> regions;
    std::vector<Place> places;  // largest first
    std::string keys;           // the keys of all entries, one after the other
    std::vector<Entry> entries;
    std::vector<std::string> countryCodeKeys, countryNameKeys, regionKeys;  // searchKey of each
    std::vector<std::vector<std::uint32_t>> countryPlaces;                  // by country, largest first

    std::string_view keyOf(const Entry& entry) const { return {keys.data() + entry.keyOffset, entry.keyLength}; }
    // The first entry whose key is key or begins with it (all such entries
    // follow it, the key itself first), or the place where it would stand.
    std::vector<Entry>::const_iterator firstEntryOf(std::string_view key) const;
    // A place as find answers it, under one of its names.
    AtlasPlace result(std::uint32_t place, std::uint8_t nameIndex) const;
    void read();
    void index();
};

void Atlas::Data::read() {
    Section section = Section::none;
    // Countries by their two-letter code; regions by country, few each.
    std::vector<std::uint16_t> countryIndex(26 * 26, noRegion);
    const auto codeSlot = [](std::string_view code) -> int {
        if (code.size() != 2 || code[0] < 'A' || code[0] > 'Z' || code[1] < 'A' || code[1] > 'Z') return -1;
        return (code[0] - 'A') * 26 + (code[1] - 'A');
    };
    std::vector<std::vector<std::pair<std::string_view, std::uint16_t>>> regionIndex;
    places.reserve(text.size() / 32);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line[0] == '@') {
            section = line == "@zones"       ? Section::zones
                      : line == "@countries" ? Section::countries
                      : line == "@regions"   ? Section::regions
                      : line == "@places"    ? Section::places
                                             : Section::none;
            continue;
        }
        std::size_t field = 0;
        switch (section) {
        case Section::none: break;
        case Section::zones: zones.push_back(line); break;
        case Section::countries: {
            const std::string_view code = nextPiece(line, field, '\t');
            const std::string_view name = nextPiece(line, field, '\t');
            const int slot = codeSlot(code);
            if (slot < 0 || countryIndex[slot] != noRegion) break;
            countryIndex[slot] = static_cast<std::uint16_t>(countryCodes.size());
            countryCodes.push_back(code);
            countryNames.push_back(name.empty() ? code : name);
            break;
        }
        case Section::regions: {
            const int slot = codeSlot(nextPiece(line, field, '\t'));
            const std::string_view code = nextPiece(line, field, '\t');
            const std::string_view name = nextPiece(line, field, '\t');
            if (slot < 0 || countryIndex[slot] == noRegion || name.empty() || regions.size() >= noRegion) break;
            regionIndex.resize(countryCodes.size());
            regionIndex[countryIndex[slot]].emplace_back(code, static_cast<std::uint16_t>(regions.size()));
            regions.push_back(name);
            break;
        }
        case Section::places: {
            Place place;
            place.name = nextPiece(line, field, '\t');
            const std::string_view country = nextPiece(line, field, '\t');
            const std::string_view region = nextPiece(line, field, '\t');
            const std::string_view latitude = nextPiece(line, field, '\t');
            const std::string_view longitude = nextPiece(line, field, '\t');
            const std::string_view zone = nextPiece(line, field, '\t');
            const std::string_view population = nextPiece(line, field, '\t');
            place.otherNames = field <= line.size() ? line.substr(field) : std::string_view();
            const int slot = codeSlot(country);
            if (place.name.empty() || slot < 0 || countryIndex[slot] == noRegion ||
                !readNumber(latitude, place.latitude) || !readNumber(longitude, place.longitude) ||
                !readNumber(zone, place.zone) || place.zone >= zones.size() ||
                !readNumber(population, place.population) || place.latitude < -90 * 60 || place.latitude > 90 * 60 ||
                place.longitude < -180 * 60 || place.longitude > 180 * 60)
                break;
            place.country = countryIndex[slot];
            if (!region.empty() && place.country < regionIndex.size())
                for (const auto& [code, index] : regionIndex[place.country])
                    if (code == region) place.region = index;
            places.push_back(place);
            break;
        }
        }
    }
    const auto larger = [](const Place& a, const Place& b) { return a.population > b.population; };
    if (!std::is_sorted(places.begin(), places.end(), larger)) std::stable_sort(places.begin(), places.end(), larger);
}

void Atlas::Data::index() {
    for (std::size_t c = 0; c < countryCodes.size(); ++c) {
        countryCodeKeys.push_back(searchKey(countryCodes[c]));
        countryNameKeys.push_back(searchKey(countryNames[c]));
    }
    for (std::string_view region : regions) regionKeys.push_back(searchKey(region));
    countryPlaces.resize(countryCodes.size());
    for (std::size_t p = 0; p < places.size(); ++p)
        countryPlaces[places[p].country].push_back(static_cast<std::uint32_t>(p));
    keys.reserve(places.size() * 12);
    entries.reserve(places.size() + places.size() / 50);
    for (std::size_t p = 0; p < places.size(); ++p) {
        const Place& place = places[p];
        const auto add = [&](std::string_view name, std::size_t nameIndex) {
            const std::size_t start = keys.size();
            appendSearchKey(name, keys);
            const std::size_t length = keys.size() - start;
            if (length == 0 || length > 0xFFFF) {
                keys.resize(start);
                return;
            }
            const std::string_view key(keys.data() + start, length);
            entries.push_back({headOf(key), static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(p),
                               static_cast<std::uint16_t>(length), static_cast<std::uint8_t>(nameIndex)});
        };
        add(place.name, 0);
        if (place.otherNames.empty()) continue;
        std::size_t at = 0;
        for (std::size_t n = 1; at <= place.otherNames.size() && n < 255; ++n)
            add(nextPiece(place.otherNames, at, '|'), n);
    }
    std::sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        // Equal heads: the first eight bytes are equal (keys hold no zero bytes,
        // so two keys of at most eight bytes are equal as a whole).
        if (a.keyLength > 8 || b.keyLength > 8) {
            const int order = keyOf(a).substr(8).compare(keyOf(b).substr(8));
            if (order != 0) return order < 0;
        }
        return a.place != b.place ? a.place < b.place : a.nameIndex < b.nameIndex;
    });
}

std::vector<Entry>::const_iterator Atlas::Data::firstEntryOf(std::string_view key) const {
    const std::uint64_t head = headOf(key);
    return std::lower_bound(entries.begin(), entries.end(), key, [&](const Entry& entry, std::string_view k) {
        if (entry.head != head) return entry.head < head;
        return keyOf(entry) < k;
    });
}

AtlasPlace Atlas::Data::result(std::uint32_t index, std::uint8_t nameIndex) const {
    const Place& place = places[index];
    AtlasPlace result;
    result.name = nameAt(place, nameIndex);
    result.country = countryCodes[place.country];
    result.countryName = countryNames[place.country];
    if (place.region != noRegion) result.region = regions[place.region];
    result.latitude = place.latitude;
    result.longitude = place.longitude;
    result.zone = zones[place.zone];
    result.population = place.population;
    return result;
}

Atlas::Atlas(std::string text) : data(std::make_unique<Data>()) {
    data->ownText = std::move(text);
    data->text = data->ownText;
    data->read();
    data->index();
}

Atlas::Atlas(std::string_view staticText, BuiltIn) : data(std::make_unique<Data>()) {
    data->text = staticText;
    data->read();
    data->index();
}

Atlas::~Atlas() = default;

std::size_t Atlas::placeCount() const { return data->places.size(); }

std::vector<AtlasPlace> Atlas::find(std::string_view query, std::size_t limit) const {
    const Data& d = *data;
    // "Aalst, Oost-Vlaanderen, België": a name, then what the place must lie in.
    const std::string key = searchKey(query.substr(0, query.find(',')));
    if (key.empty() || limit == 0) return {};
    // For each part after a comma, the countries and regions it names.
    struct Within {
        std::vector<bool> countries, regions;
    };
    std::vector<Within> within;
    const auto startsWith = [](std::string_view text, std::string_view start) {
        return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
    };
    for (std::size_t comma = query.find(','); comma != std::string_view::npos;) {
        const std::size_t next = query.find(',', comma + 1);
        const std::string part =
            searchKey(query.substr(comma + 1, next == std::string_view::npos ? next : next - comma - 1));
        comma = next;
        if (part.empty()) continue;
        Within names{std::vector<bool>(d.countryCodes.size()), std::vector<bool>(d.regions.size())};
        for (std::size_t c = 0; c < d.countryCodes.size(); ++c)
            names.countries[c] = d.countryCodeKeys[c] == part || startsWith(d.countryNameKeys[c], part);
        for (std::size_t r = 0; r < d.regions.size(); ++r) names.regions[r] = startsWith(d.regionKeys[r], part);
        within.push_back(std::move(names));
    }
    const auto liesWithin = [&](const Place& place) {
        for (const Within& names : within)
            if (!names.countries[place.country] && (place.region == noRegion || !names.regions[place.region]))
                return false;
        return true;
    };

    // The best `limit` places, best first. A score orders whole-name matches
    // first, then names that begin with the query, then the places of a country
    // of that name ("Curaçao"); within each, larger places (lower index) first,
    // then the Dutch (further) names before the name of the data ("Parijs"
    // before "Paris" for "pari").
    struct Candidate {
        std::uint64_t score;
        std::uint32_t place;
        std::uint8_t nameIndex;
    };
    std::vector<Candidate> best;
    best.reserve(limit + 1);
    const auto offer = [&](std::uint64_t tier, std::uint32_t place, std::uint8_t nameIndex) {
        const std::uint64_t score = (tier << 48) | (std::uint64_t(place) << 8) | (nameIndex == 0 ? 0xFF : nameIndex);
        if (best.size() == limit && score >= best.back().score) return;
        if (!within.empty() && !liesWithin(d.places[place])) return;
        const auto same = std::find_if(best.begin(), best.end(), [&](const Candidate& c) { return c.place == place; });
        if (same != best.end()) {
            if (same->score <= score) return;
            best.erase(same);
        }
        best.insert(std::upper_bound(best.begin(), best.end(), score,
                                     [](std::uint64_t s, const Candidate& c) { return s < c.score; }),
                    Candidate{score, place, nameIndex});
        if (best.size() > limit) best.pop_back();
    };

    for (auto entry = d.firstEntryOf(key); entry != d.entries.end(); ++entry) {
        const std::string_view entryKey = d.keyOf(*entry);
        if (!startsWith(entryKey, key)) break;
        offer(entryKey.size() == key.size() ? 0 : 1, entry->place, entry->nameIndex);
    }
    for (std::size_t c = 0; c < d.countryNameKeys.size(); ++c) {
        if (d.countryNameKeys[c] != key) continue;
        for (std::uint32_t place : d.countryPlaces[c]) {
            if (best.size() == limit && (std::uint64_t(2) << 48) >= best.back().score) break;
            offer(2, place, 0);
        }
    }

    std::vector<AtlasPlace> found;
    found.reserve(best.size());
    for (const Candidate& candidate : best) {
        AtlasPlace result = d.result(candidate.place, candidate.nameIndex);
        result.exact = (candidate.score >> 48) == 0;
        result.byCountry = (candidate.score >> 48) == 2;
        found.push_back(std::move(result));
    }
    return found;
}

std::optional<AtlasPlace> Atlas::findNear(std::string_view name, int latitude, int longitude,
                                          int toleranceArcMinutes) const {
    const Data& d = *data;
    const std::string key = searchKey(name.substr(0, name.find(',')));
    if (key.empty()) return std::nullopt;
    const Entry* best = nullptr;
    for (auto entry = d.firstEntryOf(key); entry != d.entries.end() && d.keyOf(*entry) == key; ++entry) {
        const Place& place = d.places[entry->place];
        const int east = std::abs(place.longitude - longitude) % (360 * 60);
        if (std::abs(place.latitude - latitude) <= toleranceArcMinutes &&
            std::min(east, 360 * 60 - east) <= toleranceArcMinutes && (!best || entry->place < best->place))
            best = &*entry;
    }
    if (!best) return std::nullopt;
    AtlasPlace result = d.result(best->place, best->nameIndex);
    result.exact = true;
    return result;
}

namespace {

// Optimal string alignment distance of a and b, or limit + 1 when it exceeds
// limit. Rows of at most 64 letters; longer keys are never near.
int editDistance(std::string_view a, std::string_view b, int limit) {
    const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
    if (std::abs(n - m) > limit || n > 63 || m > 63) return limit + 1;
    int before[64], previous[64], current[64];
    for (int j = 0; j <= m; ++j) previous[j] = j;
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        int smallest = i;
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d = std::min(d, before[j - 2] + 1);
            current[j] = d;
            smallest = std::min(smallest, d);
        }
        if (smallest > limit) return limit + 1;
        std::copy(previous, previous + m + 1, before);
        std::copy(current, current + m + 1, previous);
    }
    return previous[m];
}

}  // namespace

std::vector<AtlasPlace> Atlas::suggest(std::string_view query, std::size_t limit) const {
    const Data& d = *data;
    const std::string key = searchKey(query.substr(0, query.find(',')));
    if (key.size() < 3 || limit == 0) return {};
    const int most = key.size() <= 4 ? 1 : key.size() <= 9 ? 2 : 3;
    struct Near {
        int distance;
        std::uint32_t place;
        std::uint8_t nameIndex;
    };
    std::vector<Near> near;
    for (const Entry& entry : d.entries) {
        const int distance = editDistance(key, d.keyOf(entry), most);
        if (distance <= most) near.push_back({distance, entry.place, entry.nameIndex});
    }
    // Nearest, then largest (places are stored largest first), then the name of
    // the data before other names.
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.place != b.place) return a.place < b.place;
        return a.nameIndex < b.nameIndex;
    });
    std::vector<AtlasPlace> found;
    std::vector<std::uint32_t> taken;
    for (const Near& candidate : near) {
        if (found.size() == limit) break;
        if (std::find(taken.begin(), taken.end(), candidate.place) != taken.end()) continue;
        taken.push_back(candidate.place);
        found.push_back(d.result(candidate.place, candidate.nameIndex));
    }
    return found;
}

namespace {

// "6°55' ZB, 107°36' OL": degrees and whole arc minutes with the hemisphere.
std::string coordinatesText(int latitude, int longitude) {
    const auto angle = [](int arcMinutes, const char* negative, const char* positive) {
        const int magnitude = std::abs(arcMinutes);
        const int minutes = magnitude % 60;
        return std::to_string(magnitude / 60) + "\u00b0" + (minutes < 10 ? "0" : "") + std::to_string(minutes) + "' " +
               (arcMinutes < 0 ? negative : positive);
    };
    return angle(latitude, "ZB", "NB") + ", " + angle(longitude, "OL", "WL");
}

}  // namespace

std::vector<std::string> placeLabels(const std::vector<AtlasPlace>& places) {
    std::vector<std::string> labels;
    for (const AtlasPlace& place : places) labels.push_back(placeLabel(place));
    std::vector<std::string> shown = labels;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (std::count(labels.begin(), labels.end(), labels[i]) > 1)
            shown[i] += " (" + coordinatesText(places[i].latitude, places[i].longitude) + ")";
    return shown;
}

std::string placeLabel(const AtlasPlace& place) {
    std::string label = place.name;
    if (!place.region.empty() && place.region != place.name) label += ", " + place.region;
    if (!place.countryName.empty()) label += ", " + place.countryName;
    return label;
}

const Atlas& builtinAtlas() {
    static const Atlas atlas(builtinAtlasText(), Atlas::BuiltIn{});
    return atlas;
}

void prepareBuiltinAtlas() {
    static std::once_flag started;
    // Kept to the end: the future of std::async waits for its thread when it goes.
    static std::future<void> reading;
    std::call_once(started, [] {
        reading = std::async(std::launch::async, [] {
            // At a low priority of its own, so that it takes no time from the
            // dialog opening beside it (a thread of its own, which nothing else uses).
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
            (void)builtinAtlas();
        });
    });
}

std::vector<AtlasPlace> findPlaces(std::string_view query, std::size_t limit) {
    return builtinAtlas().find(query, limit);
}

std::string_view builtinAtlasText() {
    return {velmaroonAtlasData, static_cast<std::size_t>(velmaroonAtlasDataEnd - velmaroonAtlasData)};
}

}  // namespace velmaroon
