#include "data/aaf_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <unordered_set>

#include "atlas/atlas.h"
#include "atlas/zone_offset.h"
#include "base/codepage.h"
#include "data/data_lines.h"
#include "engine/calendar.h"
#include "base/strings.h"

namespace velmaroon {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A zone offset in the program's sign as the world tells it: -60 as "UTC+1",
// 22 as "UTC-0:22".
std::string utcText(int zoneOffset) {
    const int east = -zoneOffset;
    const int a = std::abs(east);
    std::string text = "UTC";
    if (east == 0) return text;
    text += east < 0 ? "-" : "+";
    text += std::to_string(a / 60);
    if (a % 60 != 0) {
        char minutes[8];
        std::snprintf(minutes, sizeof minutes, ":%02d", a % 60);
        text += minutes;
    }
    return text;
}

String keyOf(const String& text) { return text.trimmed().lower(); }

std::string utf8Of(char32_t c) {
    std::string one;
    if (c < 0x80) {
        one += static_cast<char>(c);
    } else if (c < 0x800) {
        one += static_cast<char>(0xC0 | (c >> 6));
        one += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        one += static_cast<char>(0xE0 | (c >> 12));
        one += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        one += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        one += static_cast<char>(0xF0 | (c >> 18));
        one += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        one += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        one += static_cast<char>(0x80 | (c & 0x3F));
    }
    return one;
}

// A text in code page 437, the characters it lacks replaced and listed in a note.
// Control characters of a damaged file are no part of a name: a tab becomes a
// blank, the others are left out; blanks in a row become one.
String toCp437(const std::string& given, const char* what, std::vector<std::string>& notes) {
    std::string utf8;
    for (char ch : given) {
        const auto b = static_cast<unsigned char>(ch);
        const char kept = b == '\t' ? ' ' : ch;
        if ((b < 0x20 && b != '\t') || b == 0x7F || (kept == ' ' && !utf8.empty() && utf8.back() == ' ')) continue;
        utf8 += kept;
    }
    while (!utf8.empty() && utf8.back() == ' ') utf8.pop_back();
    utf8.erase(0, std::min(utf8.find_first_not_of(' '), utf8.size()));
    std::u32string replaced;
    const std::string bytes = utf8ToCp437Nearest(utf8, &replaced);
    if (!replaced.empty()) {
        std::string list;
        for (char32_t c : replaced) list += (list.empty() ? "" : " ") + utf8Of(c);
        notes.push_back(std::string(what) + ": tekens die velto.bse niet kent vervangen (" + list + "), bewaard als " +
                        quoted(cp437ToUtf8(bytes)) + ".");
    }
    return String(bytes);
}

// The place name to look up in the atlas: the text before a '/' or '(' too
// ("Kandel/Pfalz" is looked up as "Kandel").
std::vector<std::string> atlasQueries(const AafRecord& r) {
    std::vector<std::string> names{r.place};
    const std::size_t cut = r.place.find_first_of("/(");
    if (cut != std::string::npos && cut > 0) {
        std::string shorter = r.place.substr(0, cut);
        while (!shorter.empty() && shorter.back() == ' ') shorter.pop_back();
        names.push_back(shorter);
    }
    return names;
}

// The atlas's place of the record: by name near the coordinates when they are
// known, otherwise the largest of the name in the record's country.
std::optional<AtlasPlace> atlasPlaceOf(const AafRecord& r, const Atlas& atlas) {
    if (r.place.empty()) return std::nullopt;
    for (const std::string& name : atlasQueries(r)) {
        if (r.latitude && r.longitude) {
            if (auto near = atlas.findNear(name, *r.latitude, *r.longitude, 15)) return near;
            continue;
        }
        const std::string query = r.country.empty() ? name : name + ", " + aafCountryToIso(r.country);
        for (const AtlasPlace& p : atlas.find(query, 5))
            if (p.exact) return p;
        if (!r.country.empty())
            for (const AtlasPlace& p : atlas.find(name, 5))
                if (p.exact) return p;
    }
    return std::nullopt;
}

// Cuts the longer of name and place until the line fits.
void shortenToFit(BirthEntry& e) {
    while (formatBirthLine(e).length() > longestStoredLine) {
        String& longer = e.name.length() >= e.place.length() ? e.name : e.place;
        std::string text = longer.str();
        text.pop_back();
        while (!text.empty() && text.back() == ' ') text.pop_back();
        longer = String(text);
    }
}

void mark(ImportCandidate& c, const char* brief) {
    for (const std::string& m : c.marks)
        if (m == brief) return;
    c.marks.emplace_back(brief);
}

}  // namespace

ImportCandidate prepareCandidate(const AafRecord& r, const ImportSources& sources) {
    ImportCandidate c;
    c.line = r.line;
    c.nameAsGiven = r.firstName.empty() ? r.name : r.name.empty() ? r.firstName : r.firstName + " " + r.name;
    for (const std::string& p : r.fieldProblems) c.notes.push_back("In het bestand: " + p + ".");
    if (!r.fieldProblems.empty()) mark(c, "fout in het bestand");

    auto refuse = [&c](std::string why) {
        c.problem = std::move(why);
        c.entry.reset();
        return c;
    };
    if (c.nameAsGiven.size() < 2) return refuse("Geen naam: vul in het bestand de naam in (#A93, eerste veld).");
    if (!r.hasDate)
        return refuse("Geen geldige datum: vul in het bestand de datum in als dag.maand.jaar (#A93, vierde veld).");

    BirthEntry e;
    const std::size_t notesBefore = c.notes.size();
    e.name = toCp437(c.nameAsGiven, "Naam", c.notes);
    e.place = toCp437(r.place, "Plaats", c.notes);
    if (c.notes.size() > notesBefore) mark(c, "tekens vervangen");
    e.day = static_cast<std::int16_t>(r.day);
    e.month = static_cast<std::int16_t>(r.month);
    e.year = static_cast<std::int16_t>(r.year);
    e.sex = r.sex;
    if (e.place.trimmed().length() < 2)
        return refuse("Geen plaats: vul in het bestand de geboorteplaats in (#A93, zesde veld).");

    // The coordinates: the record's, else velto.loc's, else the atlas's.
    std::optional<AtlasPlace> atlasPlace;
    if (sources.atlas != nullptr) atlasPlace = atlasPlaceOf(r, *sources.atlas);
    std::optional<PlaceEntry> stored;
    if (sources.storedPlace) stored = sources.storedPlace(keyOf(e.place));
    int latitude = 0, longitude = 0;
    if (r.latitude && r.longitude) {
        latitude = *r.latitude;
        longitude = *r.longitude;
    } else if (stored) {
        latitude = stored->latitude;
        longitude = stored->longitude;
        e.place = stored->place;
        c.notes.push_back("Geen coördinaten in het bestand: die van " + quoted(cp437ToUtf8(stored->place.view())) +
                          " uit velto.loc genomen.");
        mark(c, "coördinaten uit velto.loc");
    } else if (atlasPlace) {
        latitude = atlasPlace->latitude;
        longitude = atlasPlace->longitude;
        c.notes.push_back("Geen coördinaten in het bestand: die van " + placeLabel(*atlasPlace) +
                          " uit de atlas genomen; controleer of dat de geboorteplaats is.");
        mark(c, "coördinaten uit de atlas");
    } else {
        return refuse("Geen coördinaten, en de plaats " + quoted(r.place) +
                      " staat niet in velto.loc of de atlas: vul in het bestand breedte en lengte in (#B93, zoals "
                      "52n05,5e07).");
    }
    e.latitude = static_cast<std::int16_t>(latitude);
    e.longitude = static_cast<std::int16_t>(longitude);

    // The clock time.
    std::optional<int> zone = statedZoneOffset(r);
    if (r.localMeanTime && !r.standardZoneSeconds && r.longitude)
        c.notes.push_back("Plaatselijke middelbare tijd (LMT): zone " + utcText(*zone) + " uit de lengte.");
    else if (r.localMeanTime && !zone && !r.longitude) {
        zone = static_cast<int>(std::lround(longitude / 15.0));
        c.notes.push_back("Plaatselijke middelbare tijd (LMT): zone " + utcText(*zone) + " uit de lengte.");
    } else if (r.localMeanTime) c.notes.push_back("Plaatselijke middelbare tijd (LMT): zone " + utcText(*zone) + ".");
    if (r.localMeanTime) mark(c, "LMT");
    if (zone && r.summerTimeSeconds && *r.summerTimeSeconds >= 7200) {
        c.notes.push_back("Dubbele zomertijd (oorlogstijd): zone " + utcText(*zone) + ".");
        mark(c, "oorlogstijd");
    }
    int localTime = r.localTime;
    if (!r.hasTime) {
        if (zone && r.julianDay) {
            const double minutes = (*r.julianDay + 0.5 - dayNumber(r.day, r.month, r.year)) * 1440.0 - *zone;
            const long rounded = std::lround(minutes);
            if (rounded >= 0 && rounded < 1440) localTime = static_cast<int>(rounded);
            else localTime = 720;
            c.notes.push_back(rounded >= 0 && rounded < 1440
                                  ? "Geen tijd in #A93: de tijd volgt uit het Juliaanse dagnummer."
                                  : "Geen tijd: 12:00 aangenomen. Vul de tijd in als u hem weet.");
            mark(c, rounded >= 0 && rounded < 1440 ? "tijd uit het dagnummer" : "geen tijd");
        } else {
            localTime = 720;
            c.notes.push_back("Geen tijd: 12:00 aangenomen. Vul de tijd in als u hem weet.");
            mark(c, "geen tijd");
        }
    }
    e.localTime = static_cast<std::int16_t>(localTime);

    // The zone: stated, else from the Julian day, else from the atlas.
    int standardZone = 0;
    if (zone) {
        standardZone = r.standardZoneSeconds && !r.localMeanTime
                           ? static_cast<int>(std::lround(*r.standardZoneSeconds / 60.0))
                           : *zone;
        if (r.julianDay && r.hasTime) {
            const double expected = julianDayOf(r.day, r.month, r.year, localTime, *zone);
            const long apart = std::lround((*r.julianDay - expected) * 1440.0);
            if (std::abs(apart) > 1) {
                c.notes.push_back("Twijfel: het Juliaanse dagnummer van #B93 wijkt " + std::to_string(std::abs(apart)) +
                                  " minuten af van datum, tijd en zone; de zone " + utcText(*zone) +
                                  " is genomen. Controleer de tijd.");
                mark(c, "tijd twijfelachtig");
            }
        }
    } else if (r.julianDay && r.hasTime) {
        const double minutes = (*r.julianDay + 0.5 - dayNumber(r.day, r.month, r.year)) * 1440.0 - localTime;
        zone = static_cast<int>(std::lround(minutes));
        if (std::abs(*zone) >= 1440) return refuse("Het Juliaanse dagnummer past niet bij de datum: controleer #B93.");
        standardZone = *zone;
        c.notes.push_back("Geen zone in #B93: zone " + utcText(*zone) + " uit het Juliaanse dagnummer.");
        mark(c, "zone uit het dagnummer");
    } else if (atlasPlace) {
        const ZoneOffset z = zoneOffsetAt(atlasPlace->zone, r.day, r.month, r.year, localTime);
        if (!z.known) {
            const std::string why = zoneProblemText(z, atlasPlace->zone);
            return refuse("Geen zone in het bestand, en de atlas kent de zone van deze datum niet. " +
                          (why.empty() ? std::string("Vul de zone in het bestand in (#B93, zoals 1he00,0).") : why));
        }
        zone = z.offsetMinutes;
        standardZone = z.standardOffsetMinutes;
        std::string note = "Geen zone in het bestand: de wettelijke tijd uit de atlas genomen, " + utcText(*zone) +
                           (z.summerTime ? ", zomertijd" : "") + " (" + atlasPlace->zone + ").";
        if (z.ambiguous) note += " Twijfel: die kloktijd kwam die dag twee keer voor; de eerste is genomen.";
        if (z.nonexistent) note += " Twijfel: die kloktijd bestond die dag niet (de klok ging vooruit).";
        c.notes.push_back(note);
        mark(c, z.ambiguous || z.nonexistent ? "zone uit de atlas, twijfel" : "zone uit de atlas");
    } else {
        return refuse(
            "Geen zone in het bestand, en de plaats staat niet in de atlas: vul de zone in het bestand in "
            "(#B93, zoals 1he00,0).");
    }
    if (std::abs(*zone) >= 1440)
        return refuse("De zone " + utcText(*zone) + " is groter dan een dag: controleer #B93.");
    e.zoneOffset = static_cast<std::int16_t>(*zone);

    if (!storableField(e.name) || e.name.find(String("*")) >= 0)
        return refuse("De naam bevat een '*', die velto.bse niet kan bewaren: verander de naam in het bestand.");
    if (!storableField(e.place) || e.place.find(String("*")) >= 0)
        return refuse("De plaats bevat een '*', die velto.bse niet kan bewaren: verander de plaats in het bestand.");

    const String nameBefore = e.name, placeBefore = e.place;
    // A name too long keeps its surname: the first names become initials first.
    if (formatBirthLine(e).length() > longestStoredLine && !r.firstName.empty() && !r.name.empty()) {
        std::string initials;
        bool wordStart = true;
        for (char ch : r.firstName) {
            if (ch == ' ' || ch == '-') wordStart = true;
            else if (wordStart) {
                initials += ch;
                initials += '.';
                wordStart = false;
            }
        }
        std::vector<std::string> ignored;
        e.name = toCp437(initials + " " + r.name, "Naam", ignored);
    }
    shortenToFit(e);
    if (!(e.name == nameBefore)) {
        c.notes.push_back("Naam te lang voor een regel van velto.bse: ingekort tot " +
                          quoted(cp437ToUtf8(e.name.view())) + ".");
        mark(c, "ingekort");
    }
    if (!(e.place == placeBefore)) {
        c.notes.push_back("Plaats te lang voor een regel van velto.bse: ingekort tot " +
                          quoted(cp437ToUtf8(e.place.view())) + ".");
        mark(c, "ingekort");
    }

    if (e.name.trimmed().length() < 2 || e.place.trimmed().length() < 2)
        return refuse(
            "Naam of plaats is na het inkorten korter dan 2 tekens: verkort de naam en de plaats in het "
            "bestand zelf.");

    PlaceEntry place;
    place.place = e.place;
    place.latitude = e.latitude;
    place.longitude = e.longitude;
    place.zoneOffset = static_cast<std::int16_t>(standardZone);
    c.place = place;
    c.entry = e;
    return c;
}

std::vector<ImportCandidate> prepareImport(const std::vector<AafRecord>& records, const ImportSources& sources) {
    std::vector<ImportCandidate> candidates;
    candidates.reserve(records.size());
    std::set<std::string> seen;
    for (const AafRecord& r : records) {
        ImportCandidate c = prepareCandidate(r, sources);
        if (c.entry) {
            const String key = keyOf(c.entry->name);
            c.alreadyStored = sources.personStored && sources.personStored(key);
            c.earlierInFile = !seen.insert(key.str()).second;
        }
        candidates.push_back(std::move(c));
    }
    return candidates;
}

ImportResult appendImported(std::span<const ImportCandidate* const> chosen, const std::string& birthPath,
                            const std::string& placePath,
                            const std::function<std::optional<PlaceEntry>(const String& key)>& storedPlace) {
    ImportResult result;
    std::vector<String> birthLines, placeLines;
    std::unordered_set<std::string> newPlaces;
    for (const ImportCandidate* c : chosen) {
        if (c == nullptr || !c->entry) continue;
        birthLines.push_back(formatBirthLine(*c->entry));
        if (!c->place) continue;
        const String key = keyOf(c->place->place);
        if (key.length() == 0 || (storedPlace && storedPlace(key)) || !newPlaces.insert(key.str()).second) continue;
        placeLines.push_back(formatPlaceLine(*c->place));
    }
    std::vector<std::string_view> views;
    for (const String& line : birthLines) views.push_back(line.view());
    result.personError = appendDataLines(birthPath, views);
    if (result.personError != 0) return result;
    result.personsWritten = static_cast<int>(birthLines.size());
    views.clear();
    for (const String& line : placeLines) views.push_back(line.view());
    result.placeError = appendDataLines(placePath, views);
    if (result.placeError == 0) result.placesWritten = static_cast<int>(placeLines.size());
    return result;
}

}  // namespace velmaroon
