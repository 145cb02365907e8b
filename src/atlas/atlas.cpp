#include "atlas/atlas.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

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
    for (std::size_t i = 0; i < 8; ++i)
        head = (head << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return head;
}

// Splits text at separator: the next piece from at, which moves past it.
std::string_view nextPiece(std::string_view text, std::size_t& at, char separator) {
    if (at > text.size()) return {};
    const std::size_t end = std::min(text.find(separator, at), text.size());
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

}  // namespace

struct Atlas::Data {
    std::string ownText;       // empty for the built-in atlas, whose text is static
    std::string_view text;
    std::vector<std::string_view> zones;
    std::vector<std::string_view> countryCodes;
    std::vector<std::string_view> countryNames;
    std::vector<std::string_view> regions;
    std::vector<Place> places;  // largest first
    std::string keys;           // the keys of all entries, one after the other
    std::vector<Entry> entries;

    std::string_view keyOf(const Entry& entry) const { return {keys.data() + entry.keyOffset, entry.keyLength}; }
    void read();
    void index();
};

void Atlas::Data::read() {
    enum class Section { none, zones, countries, regions, places } section = Section::none;
    std::unordered_map<std::string_view, std::uint16_t> countryIndex;
    std::unordered_map<std::string_view, std::uint16_t> regionIndex;  // "NL\t11", a view of the text
    std::size_t at = 0;
    while (at < text.size()) {
        std::string_view line = nextPiece(text, at, '\n');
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
            if (code.empty() || countryCodes.size() >= noRegion) break;
            countryIndex.emplace(code, static_cast<std::uint16_t>(countryCodes.size()));
            countryCodes.push_back(code);
            countryNames.push_back(name.empty() ? code : name);
            break;
        }
        case Section::regions: {
            const std::size_t keyEnd = line.find('\t', line.find('\t') + 1);
            if (keyEnd == std::string_view::npos || regions.size() >= noRegion) break;
            regionIndex.emplace(line.substr(0, keyEnd), static_cast<std::uint16_t>(regions.size()));
            regions.push_back(line.substr(keyEnd + 1));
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
            const auto foundCountry = countryIndex.find(country);
            if (place.name.empty() || foundCountry == countryIndex.end() ||
                !readNumber(latitude, place.latitude) || !readNumber(longitude, place.longitude) ||
                !readNumber(zone, place.zone) || place.zone >= zones.size() ||
                !readNumber(population, place.population) || place.latitude < -90 * 60 ||
                place.latitude > 90 * 60 || place.longitude < -180 * 60 || place.longitude > 180 * 60)
                break;
            place.country = foundCountry->second;
            if (!region.empty()) {
                // Country and region stand next to each other in the line, as in the key.
                const std::string_view regionKey(country.data(), country.size() + 1 + region.size());
                if (const auto found = regionIndex.find(regionKey); found != regionIndex.end())
                    place.region = found->second;
            }
            places.push_back(place);
            break;
        }
        }
    }
    const auto larger = [](const Place& a, const Place& b) { return a.population > b.population; };
    if (!std::is_sorted(places.begin(), places.end(), larger)) std::stable_sort(places.begin(), places.end(), larger);
}

void Atlas::Data::index() {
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
        for (std::size_t n = 1; at <= place.otherNames.size() && n < 256; ++n)
            add(nextPiece(place.otherNames, at, '|'), n);
    }
    std::sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
        if (a.head != b.head) return a.head < b.head;
        const int order = keyOf(a).compare(keyOf(b));
        if (order != 0) return order < 0;
        return a.place != b.place ? a.place < b.place : a.nameIndex < b.nameIndex;
    });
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
    const std::string key = searchKey(query);
    if (key.empty() || limit == 0) return {};
    const Data& d = *data;
    const std::uint64_t head = headOf(key);
    const auto first = std::lower_bound(d.entries.begin(), d.entries.end(), key, [&](const Entry& entry, const std::string& k) {
        if (entry.head != head) return entry.head < head;
        return d.keyOf(entry) < std::string_view(k);
    });

    // The best `limit` places, best first; a score orders whole-name matches
    // before the others, then larger places (lower index) before smaller ones,
    // then a place's own name before its other names.
    struct Candidate {
        std::uint64_t score;
        std::uint32_t place;
        std::uint8_t nameIndex;
    };
    std::vector<Candidate> best;
    best.reserve(limit + 1);
    for (auto entry = first; entry != d.entries.end(); ++entry) {
        const std::string_view entryKey = d.keyOf(*entry);
        if (entryKey.size() < key.size() || entryKey.compare(0, key.size(), key) != 0) break;
        const bool whole = entryKey.size() == key.size();
        const std::uint64_t score =
            (std::uint64_t(whole ? 0 : 1) << 48) | (std::uint64_t(entry->place) << 8) | entry->nameIndex;
        if (best.size() == limit && score >= best.back().score) continue;
        const auto same = std::find_if(best.begin(), best.end(), [&](const Candidate& c) { return c.place == entry->place; });
        if (same != best.end()) {
            if (same->score <= score) continue;
            best.erase(same);
        }
        const Candidate candidate{score, entry->place, entry->nameIndex};
        best.insert(std::upper_bound(best.begin(), best.end(), score,
                                     [](std::uint64_t s, const Candidate& c) { return s < c.score; }),
                    candidate);
        if (best.size() > limit) best.pop_back();
    }

    std::vector<AtlasPlace> found;
    found.reserve(best.size());
    for (const Candidate& candidate : best) {
        const Place& place = d.places[candidate.place];
        AtlasPlace result;
        result.name = nameAt(place, candidate.nameIndex);
        result.country = d.countryCodes[place.country];
        result.countryName = d.countryNames[place.country];
        if (place.region != noRegion) result.region = d.regions[place.region];
        result.latitude = place.latitude;
        result.longitude = place.longitude;
        result.zone = d.zones[place.zone];
        result.population = place.population;
        result.exact = (candidate.score >> 48) == 0;
        found.push_back(std::move(result));
    }
    return found;
}

std::string placeLabel(const AtlasPlace& place) {
    std::string label = place.name;
    if (!place.region.empty() && place.region != place.name) label += ", " + place.region;
    if (!place.countryName.empty()) label += ", " + place.countryName;
    return label;
}

const Atlas& builtinAtlas() {
    static const Atlas atlas(std::string_view(velmaroonAtlasData, builtinAtlasSize()), Atlas::BuiltIn{});
    return atlas;
}

std::vector<AtlasPlace> findPlaces(std::string_view query, std::size_t limit) {
    return builtinAtlas().find(query, limit);
}

std::size_t builtinAtlasSize() { return static_cast<std::size_t>(velmaroonAtlasDataEnd - velmaroonAtlasData); }

}  // namespace velmaroon
