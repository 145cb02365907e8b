#pragma once
// The atlas: every populated place of at least about 1000 inhabitants in the
// world, with its coordinates and its time zone, searchable by the names Dutch
// users type. The program's own atlas is built into it and read on first use.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmaroon {

// One place found in the atlas. Texts are UTF-8.
struct AtlasPlace {
    std::string name;         // the name that matched: "Den Haag" (or "The Hague")
    std::string country;      // ISO 3166 code: "NL"
    std::string countryName;  // in Dutch: "Nederland"
    std::string region;       // province or state: "Zuid-Holland"; "" when not known
    int latitude = 0;         // arc minutes, north positive (52°05' N is 3125)
    int longitude = 0;        // arc minutes, west positive, east negative (4°18' E is -258)
    std::string zone;         // IANA time-zone name: "Europe/Amsterdam"
    std::int64_t population = 0;
    bool exact = false;      // the whole name matched, not only its beginning
    bool byCountry = false;  // found as a place of the country the query names
};

// What a pick list shows of a place: name, region (when known) and country,
// "Aalst, Oost-Vlaanderen, België".
std::string placeLabel(const AtlasPlace& place);

// What a pick list shows of each of places: placeLabel, and where two labels are
// the same, the coordinates after them, so that every line names its own place:
// "Bandung, Indonesië (6°55' ZB, 107°36' OL)".
std::vector<std::string> placeLabels(const std::vector<AtlasPlace>& places);

class Atlas {
public:
    // Reads an atlas from its text (UTF-8, the form tools/atlas/make_atlas.js
    // writes). Lines that cannot be read are left out. The text is kept.
    explicit Atlas(std::string text);
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    // The places whose name, or one of whose other names, equals query or begins
    // with it, compared as searchKey does (letter case, accents, blanks and hyphens
    // do not count). Whole-name matches come first, then those that only begin
    // with the query, then, when the query is the Dutch name of a country, the
    // places of that country; each group largest first. One entry a place, at
    // most limit. Parts after commas keep the places that lie in a province or
    // country that begins with each part (or has it as its code), so that a
    // placeLabel finds its own place again. An empty query (or one of blanks and
    // signs only) finds nothing.
    //   find("den bosch") gives 's-Hertogenbosch under its Dutch name "Den Bosch";
    //   find("Aalst, Nederland") gives the two Dutch places named Aalst.
    std::vector<AtlasPlace> find(std::string_view query, std::size_t limit = 20) const;

    // The place of that whole name (compared as in find) that lies within
    // toleranceArcMinutes of the coordinates in latitude and in longitude, the
    // largest when there are several; none when there is none. For a place the
    // user stored in the place file: is it this place of the atlas?
    //   findNear("Utrecht", 3125, -307) gives Utrecht in the Netherlands.
    std::optional<AtlasPlace> findNear(std::string_view name, int latitude, int longitude,
                                       int toleranceArcMinutes = 5) const;

    // The places whose name, or one of whose other names, is spelt nearest to
    // query, for a name the atlas does not know: the edit distance between the
    // search keys (letters left out, added, changed or two swapped), at most 1
    // for names of up to 4 letters, 2 up to 9, 3 for longer ones; nearest first,
    // then largest. One entry a place, at most limit; none for names of fewer
    // than 3 letters. Only the part before a comma counts.
    //   suggest("Antwerpn") begins with Antwerpen in Belgium.
    std::vector<AtlasPlace> suggest(std::string_view query, std::size_t limit = 8) const;

    std::size_t placeCount() const;

private:
    // The built-in atlas reads its static text in place.
    struct BuiltIn {};
    Atlas(std::string_view staticText, BuiltIn);
    friend const Atlas& builtinAtlas();

    struct Data;
    std::unique_ptr<Data> data;
};

// The atlas built into the program, read on the first call (a few tens of
// milliseconds); later calls return the same atlas. Safe from any thread.
const Atlas& builtinAtlas();

// Reads the built-in atlas in a thread of its own, the first time only, so that
// the first builtinAtlas() after it does not wait for the reading (or waits only
// for the rest of it). A dialog where a place may be typed calls it when it opens.
// The reading runs at a low priority; the program's end waits for one still under way.
void prepareBuiltinAtlas();

// builtinAtlas().find(query, limit).
std::vector<AtlasPlace> findPlaces(std::string_view query, std::size_t limit = 20);

// The atlas text built into the program (about 5 MB).
std::string_view builtinAtlasText();

}  // namespace velmaroon
