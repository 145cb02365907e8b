#include "data/aaf.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "atlas/atlas.h"
#include "base/codepage.h"
#include "data/aaf_import.h"
#include "data/birth_file.h"
#include "data/data_lines.h"
#include "data/place_file.h"
#include "data_files_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

std::string fixture(const char* name) {
    std::ifstream in(std::filesystem::path(VELMAROON_SOURCE_DIR) / "tests/data/aaf" / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ImportSources atlasOnly() {
    ImportSources s;
    s.atlas = &builtinAtlas();
    return s;
}

std::string joined(const std::vector<std::string>& notes) {
    std::string all;
    for (const std::string& n : notes) all += n + "\n";
    return all;
}

// Each kind of record of the fifty-record file: the line of velto.bse it gives,
// or why it cannot be stored, and what the list tells about it.
TEST(AafImport, EachKindOfRecordGivesItsLineOrItsReason) {
    const DecodedText text = decodeExchangeText(fixture("fifty.aaf"));
    const std::vector<AafRecord> records = parseAaf(text.utf8);
    ASSERT_EQ(records.size(), 50u);
    const std::vector<ImportCandidate> all = prepareImport(records, atlasOnly());
    std::map<int, const ImportCandidate*> byLine;
    for (const ImportCandidate& c : all) byLine[c.line] = &c;

    struct Case {
        int line;
        const char* birthLine;  // code page 437; nullptr: cannot be stored
        const char* told;       // in the problem or a note; "" for none
    };
    const Case cases[] = {
        {3, "Tobias Ferber*27,9,1970*664*Kandel/Pfalz*2945,-491*-60*M", ""},
        {9, "Paul Cezanne*19,1,1839*60*Aix-en-Provence*2611,-327*-22*M", "(LMT)"},
        {14, "Pieter Jansen*3,4,1960*720*Utrecht*3125,-307*-60*M", "Geen tijd: 12:00 aangenomen"},
        {17, "Marieke van Dijk*14,2,1975*495*Amsterdam*3142,-293*-60*V", "uit de atlas genomen"},
        // Summer time all year under the occupation: -120 in January 1941.
        {20, "Hendrik de Boer*12,1,1941*390*Amsterdam*3142,-293*-120*M", "UTC+2, zomertijd (Europe/Amsterdam)"},
        {22, "Margaret Smith*20,6,1944*900*London*3090,7*-120*V", "Dubbele zomertijd"},
        {26, "H.B.T. Wolfeschlegelstei*23,2,1904*860*Sint-Michielsgestel aan*3098,-321*-20*M",
         "Plaats te lang voor een regel van velto.bse"},
        {29,
         "Lukasz Z\xA2lkiewski*5,5,1985*585*L\xA2"
         "dz*3106,-1167*-120*M",
         "(\xC5\x81 \xC5\xBB \xC5\x82)"},
        {32, "Zo\x82 Orsi*30,11,1966*1390*Gyor*2861,-1058*-60*V", "(\xC5\x90)"},
        {35, "\x90mile Bront\x89*1,8,1958*720*Li\x8Age*3038,-334*-120*M", ""},
        {41, "Martin Garms*11,10,1958*70*Brilon-Wald*3081,-575*-60*", ""},
        {45, "Opening Afsluitdijk*28,5,1932*782*Den Oever*3176,-302*-20*", ""},
        {49, "Johanna Bakker*17,7,1950*150*Rotterdam*3115,-269*-60*V", "uit het Juliaanse dagnummer"},
        {52, "Kees Visser*2,2,1962*600*Groningen*3193,-394*-60*M", "wijkt 60 minuten af"},
        {55, "John Miller*4,7,1976*1110*New York*2443,4440*240*M", ""},
        {58, "Siobhan Kelly*12,12,1988*465*Sydney*-2032,-9073*-660*V", ""},
        {61, "Anil Shrestha*21,3,1990*350*Kathmandu*1663,-5119*-345*M", ""},
        {70, nullptr, "Geen geldige datum"},
        {73, nullptr, "Geen plaats"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        ASSERT_TRUE(byLine.count(k.line));
        const ImportCandidate& c = *byLine[k.line];
        if (k.birthLine == nullptr) {
            EXPECT_FALSE(c.entry);
            EXPECT_NE(c.problem.find(k.told), std::string::npos) << c.problem;
            continue;
        }
        ASSERT_TRUE(c.entry) << c.problem;
        EXPECT_EQ(formatBirthLine(*c.entry).str(), k.birthLine);
        EXPECT_LE(formatBirthLine(*c.entry).length(), longestStoredLine);
        if (*k.told) {
            EXPECT_NE(joined(c.notes).find(k.told), std::string::npos) << joined(c.notes);
        } else {
            EXPECT_EQ(joined(c.notes), "");
        }
    }
    // The second record of a name is shown but not chosen.
    EXPECT_FALSE(byLine[14]->earlierInFile);
    EXPECT_TRUE(byLine[75]->earlierInFile);
    EXPECT_FALSE(byLine[75]->chosenAtFirst());
    EXPECT_TRUE(byLine[14]->chosenAtFirst());
}

TEST(AafImport, FieldsAreReadInEveryFormFilesUse) {
    struct Case {
        const char* b93;
        int latitude, longitude;
        std::optional<int> zone;
        bool problem;
    };
    const Case cases[] = {
        {"*,49n05,8e11,1he00,0", 2945, -491, -60, false},
        {"*,49N05,8E11,1he,1", 2945, -491, -120, false},
        {"*,52n22:30,4e54:29,1,0", 3143, -294, -60, false},  // seconds round to the nearest minute
        {"*,10s00,66w55,4hw00,0", -600, 4015, 240, false},
        {"*,23n00,82w21,5hw30,1", 1380, 4941, 270, false},
        {"*,43n31,5e27,0e21:48,m", 2611, -327, -22, false},
        {"*,43n31,5e27,*,L", 2611, -327, -22, false},  // local mean time from the longitude
        {"*,1n00,1e00,-5,0", 60, -60, 300, false},
        {"*,1n00,1e00,5.5,0", 60, -60, -330, false},
        {"*,1n00,1e00,1he00,*", 60, -60, std::nullopt, false},  // summer time not known
        {"*,52x05,5e07,1he00,0", 0, -307, -60, true},
        {"*,52n05,5e07,25he00,0", 3125, -307, std::nullopt, true},
        {"*,999999999n00,5e07,1he00,0", 0, -307, -60, true},  // no overflow: no latitude
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.b93);
        const std::vector<AafRecord> r = parseAaf(std::string("#A93:A,B,m,1.1.1950,12:00,X,NL\n#B93:") + k.b93 + "\n");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].latitude.value_or(0), k.latitude);
        EXPECT_EQ(r[0].longitude.value_or(0), k.longitude);
        EXPECT_EQ(statedZoneOffset(r[0]), k.zone);
        EXPECT_EQ(!r[0].fieldProblems.empty(), k.problem);
    }
}

// One text in three character sets and two kinds of line break reads the same.
TEST(AafImport, EncodingsAndLineBreaksReadAlike) {
    struct Case {
        const char* file;
        TextEncoding encoding;
    };
    const Case cases[] = {{"accents-utf8.aaf", TextEncoding::Utf8},
                          {"accents-latin1.aaf", TextEncoding::Latin1},
                          {"accents-cp437.aaf", TextEncoding::Cp437}};
    std::vector<std::string> expected;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        const DecodedText text = decodeExchangeText(fixture(k.file));
        EXPECT_EQ(text.encoding, k.encoding);
        std::vector<std::string> lines;
        for (const ImportCandidate& c : prepareImport(parseAaf(text.utf8), atlasOnly())) {
            ASSERT_TRUE(c.entry) << c.problem;
            EXPECT_EQ(joined(c.notes), "");
            lines.push_back(formatBirthLine(*c.entry).str());
        }
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "\x90mile Bront\x89*1,8,1958*720*Li\x8Age*3038,-334*-120*M");
        EXPECT_EQ(lines[1], "J\x81rgen M\x81ller*2,3,1961*450*K\x94ln*3056,-417*-60*M");
        EXPECT_EQ(lines[2],
                  "Fran\x87oise Ib\xA0\xA4"
                  "ez*24,12,1970*1439*Besan\x87on*2835,-362*-60*V");
    }
    // A byte-order mark is no part of the first chunk.
    EXPECT_EQ(parseAaf(decodeExchangeText("\xEF\xBB\xBF#A93:X,Y,m,1.1.1950,1:00,Z,NL").utf8).size(), 1u);
}

TEST(AafImport, MissingCharactersBecomeTheNearestLetterAndAreListed) {
    struct Case {
        const char* utf8;
        const char* cp437;
        std::u32string replaced;
    };
    const Case cases[] = {
        {"\xC5\x81\xC3\xB3"
         "d\xC5\xBA",
         "L\xA2"
         "dz",
         U"\u0141\u017A"},
        {"\xC3\x89mile", "\x90mile", U""},
        {"\xC3\x8B"
         "\xC3\x98"
         "\xC5\x92",
         "EOOE", U"\u00CB\u00D8\u0152"},
        {"Dvo\xC5\x99\xC3\xA1k", "Dvor\xA0k", U"\u0159"},
        {"e\xCC\x81"
         "e\xCC\x8A",
         "\x82"
         "e",
         U"\u030A"},  // a combining accent the code page cannot join
        {"\xE2\x82\xAC", "?", U"\u20AC"},
    };
    for (const Case& k : cases) {
        std::u32string replaced;
        EXPECT_EQ(utf8ToCp437Nearest(k.utf8, &replaced), k.cp437) << k.utf8;
        EXPECT_EQ(replaced, k.replaced) << k.utf8;
    }
}

TEST(AafImport, LongNamesKeepTheirSurnameAndEveryLineFits) {
    const std::vector<AafRecord> r = parseAaf(
        "#A93:Verschuuren-Oudenallen,Wilhelmina Johanna Petronella Maria,f,12.5.1950,14:30,"
        "Hoogezand-Sappemeer en Kropswolde,NL\n#B93:*,53n10,6e45,1he00,0\n"
        "#A93:Verschuuren-Oudenallen-van den Hoogenband-Tjalsma de Vries tot Nijenrode,*,f,12.5.1950,14:30,Ede,NL\n"
        "#B93:*,52n03,5e40,1he00,0\n");
    ASSERT_EQ(r.size(), 2u);
    const ImportCandidate first = prepareCandidate(r[0], {});
    ASSERT_TRUE(first.entry);
    EXPECT_EQ(first.entry->name.str().substr(0, 9), "W.J.P.M. ");
    const ImportCandidate second = prepareCandidate(r[1], {});
    ASSERT_TRUE(second.entry);
    EXPECT_EQ(second.entry->place.str(), "Ede");
    for (const ImportCandidate* c : {&first, &second}) {
        EXPECT_EQ(formatBirthLine(*c->entry).length(), longestStoredLine);
        EXPECT_NE(joined(c->notes).find("Naam te lang"), std::string::npos);
    }
}

// Control characters of a damaged file do not reach velto.bse, and blanks in a
// row become one, so that shortening never leaves a place of blanks.
TEST(AafImport, ControlCharactersAreLeftOutAndBlanksInARowBecomeOne) {
    const std::vector<AafRecord> r = parseAaf(std::string("#A93:de\tVries\x01,Anna\x7F,f,12.5.1950,14:30,Utrecht,NL\n"
                                                          "#B93:*,52n05,5e07,1he00,0\n"
                                                          "#A93:X,Y,f,12.5.1950,14:30,L") +
                                              std::string(60, ' ') + "abc\n#B93:*,52n05,5e07,1he00,0\n");
    ASSERT_EQ(r.size(), 2u);
    const ImportCandidate first = prepareCandidate(r[0], {});
    ASSERT_TRUE(first.entry);
    EXPECT_EQ(formatBirthLine(*first.entry).str(), "Anna de Vries*12,5,1950*870*Utrecht*3125,-307*-60*V");
    const ImportCandidate second = prepareCandidate(r[1], {});
    ASSERT_TRUE(second.entry) << second.problem;
    EXPECT_EQ(second.entry->place.str(), "L abc");
}

using AafAppend = DataFolderTest;

// The chosen records go into velto.bse all together or not at all, their new
// places once each into velto.loc.
TEST_F(AafAppend, AllRecordsOrNoneAndEachNewPlaceOnce) {
    const std::string oldBirths = "Anna*12,5,1950*870*Utrecht*3125,-307*-60*V\r\n\x1a";
    const std::string oldPlaces = "Utrecht*3125,-307*-60\r\n";
    writeFile("velto.bse", oldBirths);
    writeFile("velto.loc", oldPlaces);
    ImportSources sources = atlasOnly();
    sources.storedPlace = [](const String& key) { return storedPlace(key); };
    sources.personStored = [](const String& key) {
        ChartRecord found;
        return findBirthEntry(key, found);
    };
    const std::vector<ImportCandidate> candidates =
        prepareImport(parseAaf("#A93:*,Anna,f,12.5.1950,14:30,Utrecht,NL\n#B93:*,52n05,5e07,1he00,0\n"
                               "#A93:Bos,Jan,m,1.2.1960,10:00,Zwolle,NL\n#B93:*,52n31,6e05,1he00,0\n"
                               "#A93:Bos,Els,f,3.4.1962,11:00,Zwolle,NL\n#B93:*,52n31,6e05,1he00,1\n"
                               "#A93:Vos,Piet,m,5.6.1964,12:00,Utrecht,NL\n#B93:*,52n05,5e07,1he00,0\n"),
                      sources);
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_TRUE(candidates[0].alreadyStored);
    EXPECT_FALSE(candidates[0].chosenAtFirst());
    std::vector<const ImportCandidate*> chosen;
    for (const ImportCandidate& c : candidates)
        if (c.chosenAtFirst()) chosen.push_back(&c);
    ASSERT_EQ(chosen.size(), 3u);

    for (int error : {ENOSPC, EROFS, EIO}) {
        simulateAppendError(error);
        const ImportResult failed = appendImported(chosen, path("velto.bse"), path("velto.loc"), sources.storedPlace);
        simulateAppendError(0);
        EXPECT_EQ(failed.personError, error);
        EXPECT_EQ(failed.personsWritten, 0);
        EXPECT_EQ(readFile("velto.bse"), oldBirths) << error;
        EXPECT_EQ(readFile("velto.loc"), oldPlaces) << error;
    }

    const ImportResult done = appendImported(chosen, path("velto.bse"), path("velto.loc"), sources.storedPlace);
    EXPECT_EQ(done.personError, 0);
    EXPECT_EQ(done.personsWritten, 3);
    EXPECT_EQ(done.placesWritten, 1);
    EXPECT_EQ(readFile("velto.bse"),
              "Anna*12,5,1950*870*Utrecht*3125,-307*-60*V\r\n\r"
              "Jan Bos*1,2,1960*600*Zwolle*3151,-365*-60*M\n"
              "Els Bos*3,4,1962*660*Zwolle*3151,-365*-120*V\n"
              "Piet Vos*5,6,1964*720*Utrecht*3125,-307*-60*M\n");
    EXPECT_EQ(readFile("velto.loc"), oldPlaces + "Zwolle*3151,-365*-60\n");
}

// Every stored person written as AAF and read back gives the same line, with
// the atlas (the zone split into standard and summer time, #ZNAM) and without.
TEST(AafExport, EveryStoredPersonComesBackAsTheSameLine) {
    const char* lines[] = {
        "Anna de Vries*12,5,1950*870*Utrecht*3125,-307*-60*V",
        "Jan*3,11,1948*425*Amsterdam*3142,-293*-60*M",
        "Hendrik de Boer*12,7,1943*390*Amsterdam*3142,-293*-120*M",
        "Dani\x89lle*2,4,1961*615*Ede*3122,-340*-60*V",
        "\x90mile Bront\x89*1,8,1958*0*Li\x8Age*3038,-334*-120*",
        "Fran\x87oise Ib\xA0\xA4"
        "ez*24,12,1970*1439*Besan\x87on*2835,-362*-60*V",
        "Paul Cezanne*19,1,1839*60*Aix-en-Provence*2611,-327*-22*M",
        "Oude Kerk*1,1,1500*720*Delft*3120,-261*-17*",
        "Priya Sharma*15,8,1947*1*Delhi*1719,-4633*-330*V",
        "Siobhan Kelly*12,12,1988*465*Sydney*-2032,-9073*-660*V",
        "Lucia Garcia*10,10,1980*1275*Buenos Aires*-2076,3503*180*V",
        "John Miller*4,7,1976*1110*New York*2443,4440*240*M",
        "Nul*1,1,2000*0*Greenwich*3088,0*0*M",
        "H.B.T. Wolfeschlegelstei*23,2,1904*860*Sint-Michielsgestel aan*3098,-321*-20*M",
    };
    for (const Atlas* atlas : {&builtinAtlas(), static_cast<const Atlas*>(nullptr)}) {
        std::string file;
        for (const char* line : lines) file += formatAafRecord(parseBirthLine(String(line)), atlas);
        ImportSources sources;
        sources.atlas = atlas;
        const std::vector<ImportCandidate> back = prepareImport(parseAaf(decodeExchangeText(file).utf8), sources);
        ASSERT_EQ(back.size(), std::size(lines));
        for (std::size_t i = 0; i < back.size(); ++i) {
            ASSERT_TRUE(back[i].entry) << back[i].problem;
            EXPECT_EQ(formatBirthLine(*back[i].entry).str(), lines[i]) << (atlas ? "atlas" : "none");
            EXPECT_EQ(joined(back[i].notes), "") << lines[i];
        }
        if (atlas) {
            EXPECT_NE(file.find("#A93:de Vries,Anna,f,12.5.1950,14:30,Utrecht,NL\r\n"
                                "#B93:2433414.062500,52n05,5e07,1he00,0\r\n#ZNAM:CET\r\n"),
                      std::string::npos)
                << file;
            EXPECT_NE(file.find("#B93:2430917.687500,52n22,4e53,1he00,1\r\n#ZNAM:CEST\r\n"), std::string::npos);
        }
    }
}

TEST(AafExport, CsvHasAHeaderAndOneQuotedRowAPerson) {
    EXPECT_EQ(csvHeader(), "naam,datum,tijd,plaats,breedte,lengte,zone\r\n");
    EXPECT_EQ(csvRow(parseBirthLine(String("Anna de Vries*12,5,1950*870*Utrecht*3125,-307*-60*V"))),
              "Anna de Vries,1950-05-12,14:30,Utrecht,52.0833,5.1167,+01:00\r\n");
    EXPECT_EQ(csvRow(parseBirthLine(String("Vries, \"Anna\"*1,1,1900*5*Lima*-722,4622*300*V"))),
              "\"Vries, \"\"Anna\"\"\",1900-01-01,00:05,Lima,-12.0333,-77.0333,-05:00\r\n");
}

}  // namespace
}  // namespace velmaroon
