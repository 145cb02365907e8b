#include "data/birth_file.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <signal.h>
#include <sys/resource.h>

#include "data/data_lines.h"
#include "data_files_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

constexpr const char* exampleLine = "Voorbeeld*5,3,1950*870*Utrecht*3125,-307*-60*V";

ChartRecord exampleChart() {
    ChartRecord c;
    c.name = "Voorbeeld";
    c.day = 5;
    c.month = 3;
    c.year = 1950;
    c.localTime = 870;
    c.place = "Utrecht";
    c.latitude = 3125;
    c.longitude = -307;
    c.zoneOffset = -60;
    c.sex = 'V';
    return c;
}

void expectSameBirthData(const ChartRecord& a, const ChartRecord& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.localTime, b.localTime);
    EXPECT_EQ(a.place, b.place);
    EXPECT_EQ(a.latitude, b.latitude);
    EXPECT_EQ(a.longitude, b.longitude);
    EXPECT_EQ(a.zoneOffset, b.zoneOffset);
    EXPECT_EQ(a.sex, b.sex);
}

using BirthFile = DataFolderTest;

TEST_F(BirthFile, ExampleLineWrittenAndReadByteForByte) {
    ASSERT_TRUE(appendBirthEntry(exampleChart()));
    EXPECT_EQ(readFile("velto.bse"), std::string(exampleLine) + "\n");

    ChartRecord found;
    ASSERT_TRUE(findBirthEntry("Voorbeeld", found));
    expectSameBirthData(found, exampleChart());

    // No sex chosen: nothing after the last '*', and it reads back as none.
    ChartRecord man = exampleChart();
    man.name = "Zonder";
    man.sex = 0;
    man.place = "Utrecht, Nederland";  // only '*' delimits the place
    ASSERT_TRUE(appendBirthEntry(man));
    EXPECT_EQ(readFile("velto.bse"),
              std::string(exampleLine) + "\nZonder*5,3,1950*870*Utrecht, Nederland*3125,-307*-60*\n");
    ChartRecord back;
    ASSERT_TRUE(findBirthEntry("zonder", back));
    expectSameBirthData(back, man);
}

TEST_F(BirthFile, AccentedNamesSurviveSavingLookupAndList) {
    // Code page 437 bytes as the platform hands them over: e with diaeresis 0x89,
    // c with cedilla 0x87.
    ChartRecord c = exampleChart();
    c.name = "Dani\x89lle";
    c.place =
        "Cura\x87"
        "ao";
    ASSERT_TRUE(appendBirthEntry(c));
    EXPECT_EQ(readFile("velto.bse"),
              "Dani\x89lle*5,3,1950*870*Cura\x87"
              "ao*3125,-307*-60*V\n");
    ChartRecord back;
    ASSERT_TRUE(findBirthEntry(" DANI\x89LLE", back));
    expectSameBirthData(back, c);
    EXPECT_EQ(*listBirthNames(), std::vector<String>{"Dani\x89lle"});
}

TEST_F(BirthFile, EntriesThatFailTheChecksAreNotWritten) {
    struct Case {
        const char* what;
        void (*spoil)(ChartRecord&);
        EntryProblem problem;
    };
    const Case cases[] = {
        {"time 1500", [](ChartRecord& c) { c.localTime = 1500; }, EntryProblem::TimeMissing},
        {"time unset", [](ChartRecord& c) { c.localTime = notSet; }, EntryProblem::TimeMissing},
        {"zone 1500", [](ChartRecord& c) { c.zoneOffset = 1500; }, EntryProblem::ZoneMissing},
        {"zone -1500", [](ChartRecord& c) { c.zoneOffset = -1500; }, EntryProblem::ZoneMissing},
        {"one-letter name", [](ChartRecord& c) { c.name = "A"; }, EntryProblem::NameMissing},
        {"absent name", [](ChartRecord& c) { c.name = String(); }, EntryProblem::NameMissing},
        {"one-letter place", [](ChartRecord& c) { c.place = "U"; }, EntryProblem::PlaceMissing},
        {"no day", [](ChartRecord& c) { c.day = 0; }, EntryProblem::DateMissing},
        {"no person", [](ChartRecord& c) { c.day = noPerson; }, EntryProblem::DateMissing},
        {"'*' in the name", [](ChartRecord& c) { c.name = "Jan*Piet"; }, EntryProblem::BadCharacterInName},
        {"line break in the place", [](ChartRecord& c) { c.place = "Utrecht\nZeist"; },
         EntryProblem::BadCharacterInPlace},
        // 79 characters: one more than a read takes with the line break.
        {"name and place too long", [](ChartRecord& c) { c.place = String(std::string(40, 'p')); },
         EntryProblem::LineTooLong},
    };
    for (const Case& k : cases) {
        ChartRecord c = exampleChart();
        k.spoil(c);
        const SaveResult result = appendBirthEntry(c);
        EXPECT_FALSE(result) << k.what;
        EXPECT_EQ(result.problem, k.problem) << k.what;
    }
    // The same room, taken by a long place and a short name, fits.
    ChartRecord fits = exampleChart();
    fits.name = "Vo";
    fits.place = String(std::string(46, 'p'));
    ASSERT_EQ(formatBirthLine(BirthEntry{fits.name, 5, 3, 1950, 870, fits.place, 3125, -307, -60, 'V'}).length(), 78);
    EXPECT_TRUE(appendBirthEntry(fits));
    ChartRecord back;
    ASSERT_TRUE(findBirthEntry("vo", back));
    EXPECT_EQ(back.place, fits.place);
    EXPECT_EQ(back.sex, 'V');
    std::filesystem::remove(path("velto.bse"));
    EXPECT_FALSE(exists("velto.bse"));
    ChartRecord limits = exampleChart();
    limits.localTime = 1499;
    limits.zoneOffset = -1499;
    limits.name = "Jo";
    limits.place = "Ee";
    limits.day = 1;
    EXPECT_TRUE(appendBirthEntry(limits));
}

TEST_F(BirthFile, LookUpByName) {
    writeFile("velto.bse",
              "\n"
              "zonder sterretje\n"
              "*1,1,1900*0*Niemand*0,0*0*\n"
              "Jansen*1,2,1960*600*Zeist*3125,-314*-60*M\n"
              "JANSEN*9,9,1999*0*Elders*0,0*0*V\n"
              "Spatie  *3,3,1933*0*Ede*3122,-340*-60*V\n");
    ChartRecord c;
    ASSERT_TRUE(findBirthEntry("  jAnSeN ", c));  // case and blanks around the typed name
    EXPECT_EQ(c.name, String("Jansen"));          // spelled as in the file
    EXPECT_EQ(c.year, 1960);                      // the first of two matches
    EXPECT_EQ(c.place, String("Zeist"));
    EXPECT_EQ(c.sex, 'M');

    // A name stored with blanks after it is not found; nor is an empty name, which
    // would otherwise match the empty line and the line without '*'.
    ChartRecord untouched = exampleChart();
    for (const char* name : {"Spatie", "", "   ", "Onbekend"}) {
        EXPECT_FALSE(findBirthEntry(name, untouched)) << name;
        expectSameBirthData(untouched, exampleChart());
    }
}

TEST_F(BirthFile, MissingFile) {
    ChartRecord c = exampleChart();
    EXPECT_FALSE(findBirthEntry("Voorbeeld", c));
    EXPECT_FALSE(listBirthNames().has_value());
    ASSERT_TRUE(appendBirthEntry(c));  // creates the file
    EXPECT_TRUE(findBirthEntry("Voorbeeld", c));
}

TEST_F(BirthFile, MalformedLinesReadAsFarAsTheyGo) {
    struct Case {
        const char* line;
        int day, month, year, time;
        const char* place;
        int latitude, longitude, zone;
        char sex;
    };
    const Case cases[] = {
        {"Kort*5,3", 5, 3, 0, 0, "", 0, 0, 0, 0},
        {"Kort*", 0, 0, 0, 0, "", 0, 0, 0, 0},
        {"Kort*x,y,z*abc*Ede", 0, 0, 0, 0, "Ede", 0, 0, 0, 0},
        // Fixed widths: day and month 3 characters, year 5, the others 6.
        {"Breed*1234,5,-1950*1439*P*-12345,-3071234*-60*VM", 123, 5, -1950, 1439, "P", -12345, -30712, -60, 'V'},
        {"Punt*5.9,3,1950.5*870*Ede*3125,-307*-60*V", 5, 3, 1950, 870, "Ede", 3125, -307, -60, 'V'},
    };
    for (const Case& k : cases) {
        writeFile("velto.bse", std::string(k.line) + "\n");
        ChartRecord c;
        ASSERT_TRUE(findBirthEntry(lineName(k.line), c)) << k.line;
        EXPECT_EQ(c.day, k.day) << k.line;
        EXPECT_EQ(c.month, k.month) << k.line;
        EXPECT_EQ(c.year, k.year) << k.line;
        EXPECT_EQ(c.localTime, k.time) << k.line;
        EXPECT_EQ(c.place, String(k.place)) << k.line;
        EXPECT_EQ(c.latitude, k.latitude) << k.line;
        EXPECT_EQ(c.longitude, k.longitude) << k.line;
        EXPECT_EQ(c.zoneOffset, k.zone) << k.line;
        EXPECT_EQ(c.sex, k.sex) << k.line;
    }
}

TEST_F(BirthFile, LongLinesAreReadInPiecesOf79Characters) {
    // 85 characters: the reader takes the first 79, then the last 6 as a line of their own.
    const std::string first = "Lang*1,1,1950*600*" + std::string(61, 'p');
    ASSERT_EQ(first.size(), 79u);
    writeFile("velto.bse", first + "Rest*9\n" + std::string(79, 'x') + "\nNa*1,1,1950*0*Ede*1,1*0*\n");
    const auto lines = readDataLines(path("velto.bse"));
    ASSERT_TRUE(lines.has_value());
    // A line of exactly 79 characters leaves its line break for an empty line.
    ASSERT_EQ(lines->size(), 5u);
    EXPECT_EQ((*lines)[0], String(first));
    EXPECT_EQ((*lines)[1], String("Rest*9"));
    EXPECT_EQ((*lines)[2], String(std::string(79, 'x')));
    EXPECT_EQ((*lines)[3], String(""));

    const auto names = listBirthNames();
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(*names, (std::vector<String>{"Lang", "Rest", "Na"}));
    ChartRecord c;
    ASSERT_TRUE(findBirthEntry("rest", c));
    EXPECT_EQ(c.day, 9);
}

TEST_F(BirthFile, FilesOfTheEarlierPlatform) {
    // Code page 437 (0x89 e with diaeresis, 0x87 c with cedilla), CR LF line breaks.
    writeFile("velto.bse",
              "Dani\x89lle*2,4,1961*615*Cura\x87"
              "ao*732,4134*240*V\r\n"
              "'s-Hertogenbosch*1,1,1950*0*'s-Hertogenbosch*3102,-318*-60*\r\n");
    ChartRecord c;
    ASSERT_TRUE(findBirthEntry("dani\x89lle", c));
    EXPECT_EQ(c.name, String("Dani\x89lle"));
    EXPECT_EQ(c.place, String("Cura\x87"
                              "ao"));
    EXPECT_EQ(c.zoneOffset, 240);
    EXPECT_EQ(c.sex, 'V');  // not the carriage return
    ASSERT_TRUE(findBirthEntry("'S-HERTOGENBOSCH", c));
    EXPECT_EQ(c.sex, 0);
    EXPECT_EQ(*listBirthNames(), (std::vector<String>{"Dani\x89lle", "'s-Hertogenbosch"}));
}

TEST_F(BirthFile, EndOfFileMarkerIsRepairedBeforeAnAppend) {
    const std::string old = "Dani\x89lle*2,4,1961*615*Ede*3122,-340*-60*V\r\n";
    writeFile("velto.bse", old + "\x1a");
    // Read before the repair: the marker ends the file's last line.
    EXPECT_EQ(*listBirthNames(), std::vector<String>{"Dani\x89lle"});

    // The marker stands after a byte above 127, and is repaired all the same.
    ASSERT_TRUE(appendBirthEntry(exampleChart()));
    EXPECT_EQ(readFile("velto.bse"), old + "\r" + exampleLine + "\n");
    ChartRecord c;
    EXPECT_TRUE(findBirthEntry("voorbeeld", c));
    EXPECT_TRUE(findBirthEntry("dani\x89lle", c));
    EXPECT_EQ(*listBirthNames(), (std::vector<String>{"Dani\x89lle", "Voorbeeld"}));
}

TEST_F(BirthFile, RemoveEndOfFileMarker) {
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {
        {"A*1\n\x1a", "A*1\n\r"},
        {"A*1\x1a\x1a"
         "B",
         "A*1\r\x1a"
         "B"},  // only the first marker
        {"A*1\n", "A*1\n"},
        {"", ""},
    };
    for (const Case& k : cases) {
        writeFile("velto.loc", k.before);
        removeEndOfFileMarker(path("velto.loc"));
        EXPECT_EQ(readFile("velto.loc"), k.after);
    }
    removeEndOfFileMarker(path("missing"));
    EXPECT_FALSE(exists("missing"));
}

TEST_F(BirthFile, LastLineWithoutLineBreakGetsOneBeforeTheAppend) {
    writeFile("velto.bse", "Jansen*1,2,1960*600*Zeist*3125,-314*-60*M");
    ASSERT_TRUE(appendBirthEntry(exampleChart()));
    EXPECT_EQ(readFile("velto.bse"), std::string("Jansen*1,2,1960*600*Zeist*3125,-314*-60*M\n") + exampleLine + "\n");
    ChartRecord c;
    ASSERT_TRUE(findBirthEntry("Jansen", c));
    EXPECT_EQ(c.sex, 'M');
    EXPECT_TRUE(findBirthEntry("Voorbeeld", c));
}

TEST_F(BirthFile, FailedWriteLeavesTheFileAsItWas) {
    const std::string old = "Jansen*1,2,1960*600*Zeist*3125,-314*-60*M";  // no final line break
    writeFile("velto.bse", old);
    // A file-size limit stands in for a full disk: the write stops after a few
    // bytes of the new line.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = old.size() + 10;
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = static_cast<bool>(appendBirthEntry(exampleChart()));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(readFile("velto.bse"), old);
}

// Every way an append can fail leaves the file exactly as it was: an end-of-file
// marker is not repaired, a file that was not there is not left behind.
TEST_F(BirthFile, FailedAppendsReportTheirErrorAndChangeNoByte) {
    const std::string old = std::string("Dani\x89lle*2,4,1961*615*Ede*3122,-340*-60*V\r\n") + "\x1a";
    for (int error : {EROFS, EACCES, ENOSPC, EFBIG, EIO}) {
        for (bool existing : {true, false}) {
            if (existing) writeFile("velto.bse", old);
            else std::filesystem::remove(path("velto.bse"));
            simulateAppendError(error);
            const SaveResult result = appendBirthEntry(exampleChart());
            simulateAppendError(0);
            EXPECT_EQ(result.errorNumber, error) << error << " " << existing;
            EXPECT_FALSE(result);
            EXPECT_EQ(exists("velto.bse"), existing) << error;
            if (existing) {
                EXPECT_EQ(readFile("velto.bse"), old) << error;
            }
        }
    }
    // A data folder that is not there: nothing is created.
    setDataFolder(path("missing"));
    EXPECT_EQ(appendBirthEntry(exampleChart()).errorNumber, ENOENT);
    EXPECT_FALSE(exists("missing"));
}

TEST_F(BirthFile, FileThatCannotBeOpenedIsReported) {
    std::filesystem::create_directory(path("velto.bse"));  // a folder in the file's place
    EXPECT_FALSE(appendBirthEntry(exampleChart()));
    ChartRecord c;
    EXPECT_FALSE(findBirthEntry("Voorbeeld", c));
}

}  // namespace
}  // namespace velmaroon
