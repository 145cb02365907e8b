#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "atlas/atlas.h"
#include "atlas/search_key.h"

namespace velmaroon {
namespace {

// A few places in the form of the program's atlas file: Aalst three times,
// Paris twice, a place with Dutch names, accented names, and lines to skip.
const char* const smallAtlas =
    "@zones\n"
    "America/Toronto\n"
    "Europe/Amsterdam\n"
    "Europe/Brussels\n"
    "Europe/Paris\n"
    "@countries\n"
    "BE\tBelgië\n"
    "CA\tCanada\n"
    "FR\tFrankrijk\n"
    "NL\tNederland\n"
    "CW\tCuraçao\n"
    "@regions\n"
    "BE\tNIS4\tOost-Vlaanderen\n"
    "CA\t08\tOntario\n"
    "NL\t03\tGelderland\n"
    "NL\t06\tNoord-Brabant\n"
    "@places\n"
    "Aalst\tNL\t06\t3084\t-329\t1\t3480\t\n"
    "Paris\tFR\t11\t2931\t-141\t3\t2138551\tParijs\n"
    "Paris\tCA\t08\t2592\t4823\t0\t11177\t\n"
    "Aalst\tBE\tNIS4\t3056\t-242\t2\t77534\t\n"
    "Liège\tBE\tNIS6\t3038\t-334\t2\t182597\tLuik\n"
    "The Hague\tNL\t11\t3125\t-258\t1\t474292\tDen Haag|'s-Gravenhage\n"
    "Sint-Michielsgestel\tNL\t06\t3099\t-321\t1\t2580\t\n"
    "Aalst\tNL\t03\t3107\t-308\t1\t1580\n"
    "Parisot\tFR\t76\t2640\t-100\t3\t900\t\n"
    "Willemstad\tCW\t\t727\t4136\t1\t125000\t\n"
    "Broken\tNL\t06\tnorth\t-300\t1\t100\t\n"
    "Nowhere\tXX\t\t0\t0\t1\t100\t\n"
    "Far\tNL\t06\t9000\t0\t1\t100\t\n";

std::vector<std::string> labels(const std::vector<AtlasPlace>& places) {
    std::vector<std::string> result;
    for (const AtlasPlace& place : places) result.push_back(placeLabel(place));
    return result;
}

TEST(Atlas, FindsNamesAsUsersTypeThem) {
    const Atlas atlas(smallAtlas);
    const struct {
        const char* query;
        std::vector<std::string> found;
    } rows[] = {
        // Dutch names beside the names of the data; the matched one is shown.
        {"Den Haag", {"Den Haag, Nederland"}},
        {"the hague", {"The Hague, Nederland"}},
        {"s-gravenhage", {"'s-Gravenhage, Nederland"}},
        {"Luik", {"Luik, België"}},
        // Letter case, accents, blanks and hyphens do not count.
        {"liege", {"Liège, België"}},
        {"LIÈGE", {"Liège, België"}},
        {"sint michielsgestel", {"Sint-Michielsgestel, Noord-Brabant, Nederland"}},
        {"sintmichiels gestel", {"Sint-Michielsgestel, Noord-Brabant, Nederland"}},
        // Places of one name: told apart by province and country, largest first.
        {"aalst",
         {"Aalst, Oost-Vlaanderen, België", "Aalst, Noord-Brabant, Nederland", "Aalst, Gelderland, Nederland"}},
        // Whole names before names that only begin with the query, and one entry
        // a place even when two of its names match ("Paris" and "Parijs").
        {"pari", {"Parijs, Frankrijk", "Paris, Ontario, Canada", "Parisot, Frankrijk"}},
        {"paris", {"Paris, Frankrijk", "Paris, Ontario, Canada", "Parisot, Frankrijk"}},
        // The name of a country lists its places.
        {"curacao", {"Willemstad, Curaçao"}},
        // What follows a comma: province or country, written out, begun or as code.
        {"Aalst, Nederland", {"Aalst, Noord-Brabant, Nederland", "Aalst, Gelderland, Nederland"}},
        {"Aalst, Gelderland, Nederland", {"Aalst, Gelderland, Nederland"}},
        {"aalst, oost-vl", {"Aalst, Oost-Vlaanderen, België"}},
        {"aalst, be", {"Aalst, Oost-Vlaanderen, België"}},
        {"aalst, Frankrijk", {}},
        // Nothing to look for; lines that cannot be read are not places.
        {"", {}},
        {" - ' ", {}},
        {"broken", {}},
        {"nowhere", {}},
        {"far", {}},
    };
    for (const auto& row : rows) EXPECT_EQ(labels(atlas.find(row.query)), row.found) << "query \"" << row.query << "\"";
    EXPECT_EQ(atlas.placeCount(), 10u);
}

TEST(Atlas, GivesCoordinatesZoneAndTheLimit) {
    const Atlas atlas(smallAtlas);
    const std::vector<AtlasPlace> found = atlas.find("den haag");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Den Haag");
    EXPECT_EQ(found[0].country, "NL");
    EXPECT_EQ(found[0].region, "");  // region 11 is not in the fixture's table
    EXPECT_EQ(found[0].latitude, 3125);
    EXPECT_EQ(found[0].longitude, -258);
    EXPECT_EQ(found[0].zone, "Europe/Amsterdam");
    EXPECT_EQ(found[0].population, 474292);
    EXPECT_TRUE(found[0].exact);
    EXPECT_FALSE(atlas.find("den h")[0].exact);

    EXPECT_EQ(labels(atlas.find("aalst", 2)),
              (std::vector<std::string>{"Aalst, Oost-Vlaanderen, België", "Aalst, Noord-Brabant, Nederland"}));
    EXPECT_TRUE(atlas.find("aalst", 0).empty());
}

TEST(Atlas, RecognisesAStoredPlaceByNameAndCoordinates) {
    const Atlas atlas(smallAtlas);
    const struct {
        const char* name;
        int latitude, longitude;
        const char* found;  // "" for none
    } rows[] = {
        {"Aalst", 3107, -308, "Aalst, Gelderland, Nederland"},  // the smaller Aalst, where it lies
        {"aalst", 3110, -304, "Aalst, Gelderland, Nederland"},  // a few arc minutes off
        {"Aalst", 3056, -242, "Aalst, Oost-Vlaanderen, België"},
        {"Aalst", 3120, -308, ""},             // too far north
        {"Aalst", 3107, -320, ""},             // too far west
        {"Aals", 3107, -308, ""},              // only the beginning of the name
        {"Luik", 3038, -334, "Luik, België"},  // a Dutch name
    };
    for (const auto& row : rows) {
        const std::optional<AtlasPlace> place = atlas.findNear(row.name, row.latitude, row.longitude);
        EXPECT_EQ(place ? placeLabel(*place) : "", row.found)
            << row.name << " " << row.latitude << "," << row.longitude;
    }
    EXPECT_EQ(placeLabel(*builtinAtlas().findNear("Utrecht", 3125, -307)), "Utrecht, Nederland");
}

TEST(SearchKey, FoldsCaseAccentsAndSigns) {
    const struct {
        const char* name;
        const char* key;
    } rows[] = {
        // clang-format off
        {"'s-Hertogenbosch", "shertogenbosch"}, {"S Hertogenbosch", "shertogenbosch"},
        {"Curaçao", "curacao"},                  {"Liège", "liege"},
        {"ÉCAUSSINNES", "ecaussinnes"},          {"Großenhain", "grossenhain"},
        {"Ærøskøbing", "aeroskobing"},           {"Łódź", "lodz"},
        {"Brașov", "brasov"},                    {"St. Gallen", "stgallen"},
        {"Москва", "Москва"},                    {"bad\xff" "byte", "badbyte"},
        // clang-format on
    };
    for (const auto& row : rows) EXPECT_EQ(searchKey(row.name), row.key) << row.name;
}

// The atlas of the program itself: names as Dutch users type them.
TEST(BuiltinAtlas, KnowsTheNamesDutchUsersType) {
    const struct {
        const char* query;
        const char* label;
        const char* zone;
    } rows[] = {
        {"Den Bosch", "Den Bosch, Noord-Brabant, Nederland", "Europe/Amsterdam"},
        {"Den Haag", "Den Haag, Zuid-Holland, Nederland", "Europe/Amsterdam"},
        {"Luik", "Luik, België", "Europe/Brussels"},
        {"Bergen, België", "Bergen, Henegouwen, België", "Europe/Brussels"},
        {"Brussel", "Brussel, België", "Europe/Brussels"},
        {"Parijs", "Parijs, Île-de-France, Frankrijk", "Europe/Paris"},
        {"Londen", "Londen, Engeland, Verenigd Koninkrijk", "Europe/London"},
        {"Keulen", "Keulen, Noordrijn-Westfalen, Duitsland", "Europe/Berlin"},
        {"Aken", "Aken, Noordrijn-Westfalen, Duitsland", "Europe/Berlin"},
        {"Rijsel", "Rijsel, Hauts-de-France, Frankrijk", "Europe/Paris"},
        {"Jakarta", "Jakarta, Indonesië", "Asia/Jakarta"},
        {"Soerabaja", "Soerabaja, Indonesië", "Asia/Jakarta"},  // as births in the Indies were recorded
        {"Paramaribo", "Paramaribo, Suriname", "America/Paramaribo"},
        {"Willemstad", "Willemstad, Curaçao", "America/Curacao"},
        {"Aalst", "Aalst, Oost-Vlaanderen, België", "Europe/Brussels"},
    };
    for (const auto& row : rows) {
        const std::vector<AtlasPlace> found = findPlaces(row.query, 1);
        ASSERT_EQ(found.size(), 1u) << row.query;
        EXPECT_EQ(placeLabel(found[0]), row.label) << row.query;
        EXPECT_EQ(found[0].zone, row.zone) << row.query;
    }
    const std::vector<AtlasPlace> bosch = findPlaces("den bosch", 1);
    EXPECT_NEAR(bosch[0].latitude, 51 * 60 + 42, 2);     // 51°42' N
    EXPECT_NEAR(bosch[0].longitude, -(5 * 60 + 18), 2);  // 5°18' E
    EXPECT_GT(builtinAtlas().placeCount(), 130000u);
    EXPECT_EQ(findPlaces("a").size(), 20u);
}

// Every place of the program's atlas keeps the time of its own country: its zone
// is one that the system's zone.tab gives that country (or the same zone under
// another name). A place near a border with the zone of the country next door
// (a Spanish village on Lisbon time) would be an hour off.
TEST(BuiltinAtlas, EveryPlaceHasAZoneOfItsOwnCountry) {
    const auto zoneFile = [](const std::string& zone) {
        std::ifstream file("/usr/share/zoneinfo/" + zone, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    std::map<std::string, std::set<std::string>> countryZoneFiles;
    std::ifstream table("/usr/share/zoneinfo/zone.tab");
    ASSERT_TRUE(table) << "the system's zone.tab is missing";
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string country, coordinates, zone;
        std::getline(fields, country, '\t');
        std::getline(fields, coordinates, '\t');
        std::getline(fields, zone, '\t');
        countryZoneFiles[country].insert(zoneFile(zone));
    }

    std::istringstream atlas{std::string(builtinAtlasText())};
    std::vector<std::string> zones;
    std::string section;
    std::size_t places = 0, checked = 0;
    std::map<std::string, std::string> zoneFiles;
    for (std::string line; std::getline(atlas, line);) {
        if (line.rfind("@", 0) == 0) {
            section = line;
            continue;
        }
        if (section == "@zones") zones.push_back(line);
        if (section != "@places") continue;
        ++places;
        std::istringstream fields(line);
        std::vector<std::string> field;
        for (std::string f; std::getline(fields, f, '\t');) field.push_back(f);
        ASSERT_GE(field.size(), 7u) << line;
        const auto own = countryZoneFiles.find(field[1]);
        if (own == countryZoneFiles.end()) continue;  // a country zone.tab does not list (Kosovo)
        const std::string& zone = zones.at(std::stoul(field[5]));
        if (!zoneFiles.count(zone)) zoneFiles[zone] = zoneFile(zone);
        EXPECT_TRUE(own->second.count(zoneFiles[zone])) << field[0] << " (" << field[1] << ") has " << zone;
        ++checked;
    }
    EXPECT_GT(checked, places - 1000);
}

TEST(AtlasSuggestions, AMisspeltNameGetsThePlacesSpeltNearestToItLargestFirst) {
    const Atlas& atlas = builtinAtlas();
    struct Case {
        const char* typed;
        const char* first;
        const char* country;
    };
    const Case cases[] = {
        {"Antwerpn", "Antwerpen", "BE"},    // a letter left out
        {"Amsterdma", "Amsterdam", "NL"},   // two swapped
        {"Utrekt", "Utrecht", "NL"},        // one changed, one left out
        {"ROTTERDAMM", "Rotterdam", "NL"},  // case does not count
        {"Luyk", "Luik", "BE"},             // a Dutch name
    };
    for (const Case& c : cases) {
        const std::vector<AtlasPlace> near = atlas.suggest(c.typed);
        ASSERT_FALSE(near.empty()) << c.typed;
        EXPECT_EQ(near[0].name, c.first) << c.typed;
        EXPECT_EQ(near[0].country, c.country) << c.typed;
        EXPECT_LE(near.size(), 8u);
        for (std::size_t i = 1; i < near.size(); ++i)
            EXPECT_NE(near[i].latitude * 100000 + near[i].longitude, near[0].latitude * 100000 + near[0].longitude);
    }
    EXPECT_TRUE(atlas.suggest("Xqzwvkjq").empty());
    EXPECT_TRUE(atlas.suggest("ab").empty());  // too short to say what was meant
}

TEST(AtlasLabels, LabelsThatDoNotTellPlacesApartGetTheirCoordinates) {
    std::vector<AtlasPlace> bandung;
    for (const AtlasPlace& place : findPlaces("Bandung"))
        if (place.exact && place.country == "ID") bandung.push_back(place);
    ASSERT_EQ(bandung.size(), 2u);
    const std::vector<std::string> labels = placeLabels(bandung);
    EXPECT_EQ(labels[0], "Bandung, Indonesi\u00eb (6\u00b055' ZB, 107\u00b036' OL)");
    EXPECT_EQ(labels[1], "Bandung, Indonesi\u00eb (8\u00b010' ZB, 111\u00b047' OL)");
    // Places that their region tells apart keep their label as it is.
    std::vector<AtlasPlace> aalst;
    for (const AtlasPlace& place : findPlaces("Aalst"))
        if (place.exact) aalst.push_back(place);
    const std::vector<std::string> shown = placeLabels(aalst);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Aalst, Oost-Vlaanderen, Belgi\u00eb");
    EXPECT_EQ(shown[1], "Aalst, Noord-Brabant, Nederland");
}

}  // namespace
}  // namespace velmaroon
