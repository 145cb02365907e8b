#include "data/line_index.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/birth_file.h"
#include "data/data_lines.h"
#include "data/name_table.h"
#include "data/place_file.h"
#include "support/file_bytes.h"
#include "data_files_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

// Waits until the file clock has passed the file's change time, which setting
// the modification time has just set: from then on any change of the file gives
// it a later change time, and the index may trust its stamp.
void waitForTheFileClock(const std::string& path) {
    struct stat s {};
    ASSERT_EQ(::stat(path.c_str(), &s), 0);
    const std::int64_t changed = static_cast<std::int64_t>(s.st_ctim.tv_sec) * 1000000000 + s.st_ctim.tv_nsec;
    for (int wait = 0; wait < 3000; ++wait) {
        timespec now;
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec > changed) return;
        ::usleep(1000);
    }
}

// Sets the file's modification time `secondsAgo` seconds back: a file the user
// edited a while ago, whose stamp the index may trust.
void setAge(const std::string& path, long secondsAgo, long nanoseconds = 0) {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec times[2] = {{now.tv_sec - secondsAgo, nanoseconds}, {now.tv_sec - secondsAgo, nanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    waitForTheFileClock(path);
}

timespec modifiedTime(const std::string& path) {
    struct stat s {};
    EXPECT_EQ(::stat(path.c_str(), &s), 0);
    return s.st_mtim;
}

void setModifiedTime(const std::string& path, timespec time) {
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// What the lines of a file give when the whole file is read and searched, line by
// line, as every look-up did before the index.
String firstLineByReading(const std::string& path, const String& key) {
    if (key.length() == 0) return String();
    const std::vector<String> lines = *readDataLines(path);
    for (const String& line : lines)
        if (lineName(line).lower() == key) return line;
    return String();
}

std::vector<String> namesByReading(const std::string& path) {
    std::vector<String> names;
    const std::vector<String> lines = *readDataLines(path);
    for (const String& line : lines)
        if (lineName(line).length() > 0) names.push_back(lineName(line));
    return names;
}

// Files as a user's editor may leave them.
const std::vector<std::string> oddFiles = {
    "",
    "Anna*1\n",
    "Anna*1",                // no line break at the end
    "Anna*1\r\nBert*2\r\n",  // the earlier platform's line breaks
    "Anna*1\rBert*2\r",      // repaired markers
    "Anna*1\n\x1a",          // a marker at the end
    "Anna*1\x1a"
    "Bert*2\n\x1a\x1a"
    "Carla*3",                               // markers between lines
    "\n\n\nAnna*1\n\n",                      // empty lines
    "geen ster\n*alleen ster\nAnna*1\n*\n",  // no '*', or '*' first
    "anna*1\nANNA*2\nAnna*3\n",              // one name three times
    "Anna *1\n Anna*2\n",                    // blanks stored with the name
    "Dani\x89lle*1\nDANI\x89LLE*2\n",        // code page 437: only A to Z change case
    std::string(79, 'a') + "*1\n" + std::string(85, 'b') + "\nRest*2\n" + std::string(78, 'c') + "*\r\n",
    std::string(79, 'x') + "\r\n" + std::string(79, 'y') + "\r" + std::string(158, 'z') + "Ede*3",
    std::string(60, 'p') + "*" + std::string(30, 'q') + "*Na*4\n",  // '*' only in the second piece
    "A*1\r\r\n\n\r\nB*2\n\r",
    "Annabel*1\nAnn*2\nanna*3\nAnna*4\n",  // names that begin others
};

// The keys a user may type for a file: every stored name in lower case, and a few
// that match nothing.
std::vector<String> keysFor(const std::string& path) {
    std::vector<String> keys = {String(""), String("onbekend"), String("ANNA"), String("anna "), String("*")};
    const std::vector<String> lines = *readDataLines(path);
    for (const String& line : lines) keys.push_back(lineName(line).lower());
    return keys;
}

using Index = DataFolderTest;

TEST_F(Index, FindsWhatReadingTheWholeFileFinds) {
    const std::string file = path("velto.bse");
    long edit = 0;
    for (const std::string& bytes : oddFiles) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        writeFileBytes(file, bytes);
        setAge(file, 3600, ++edit);
        for (const String& key : keysFor(file)) {
            const IndexedLine found = findIndexedLine(file, key);
            EXPECT_TRUE(found.fileRead);
            EXPECT_EQ(found.line, firstLineByReading(file, key)) << key.str();
        }
        EXPECT_EQ(*indexedLineNames(file), namesByReading(file));
    }
}

TEST_F(Index, TheLookUpWithoutTheIndexFindsWhatTheIndexFinds) {
    const std::string file = path("velto.bse");
    for (const std::string& bytes : oddFiles) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        writeFileBytes(file, bytes);
        for (const String& key : keysFor(file)) {
            const IndexedLine found = findLineInFile(file, key);
            EXPECT_TRUE(found.fileRead);
            EXPECT_EQ(found.line, firstLineByReading(file, key)) << key.str();
        }
    }
    // Fed in two pieces cut at every byte (a long line, a name that begins another), the same line is found.
    const std::string bytes =
        oddFiles[oddFiles.size() - 5] + "Annabel*0\nAnna*1\n" + oddFiles[oddFiles.size() - 3] + "Zoe*5";
    const std::string longKey(79, 'a');
    for (const char* key : {"anna", "na", "zoe", "ede", longKey.c_str()}) {
        LineIndex whole;
        whole.assign(bytes);
        const int entry = whole.find(key);
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            LineIndex seeker;
            seeker.seek(key);
            seeker.feed(std::string_view(bytes).substr(0, cut));
            seeker.feed(std::string_view(bytes).substr(cut));
            seeker.finish();
            ASSERT_EQ(seeker.sought().has_value(), entry >= 0) << key << " cut " << cut;
            if (entry < 0) continue;
            EXPECT_EQ(seeker.sought()->start, whole.lineStart(entry)) << key << " cut " << cut;
            EXPECT_EQ(seeker.sought()->length, whole.lineLength(entry)) << key << " cut " << cut;
        }
    }
    EXPECT_FALSE(findLineInFile(path("ontbreekt.bse"), String("anna")).fileRead);
}

// The entries of an index as texts, to compare two indexes whole.
std::vector<std::string> entriesOf(const LineIndex& index) {
    std::vector<std::string> entries;
    for (int n = 0; n < index.entryCount(); ++n)
        entries.push_back(std::string(index.name(n)) + " @" + std::to_string(index.lineStart(n)) + "+" +
                          std::to_string(index.lineLength(n)) + (index.firstOfName(n) ? " first" : ""));
    return entries;
}

TEST_F(Index, ExtendedByBytesOrFedInPiecesItIsTheIndexOfAllBytes) {
    // Every file cut at every byte: the first part read, the rest appended; and
    // the whole file fed in two pieces cut there.
    for (const std::string& bytes : oddFiles) {
        LineIndex whole;
        whole.assign(bytes);
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE(testing::PrintToString(bytes) + " cut at " + std::to_string(cut));
            LineIndex fed;
            fed.feed(std::string_view(bytes).substr(0, cut));
            fed.feed(std::string_view(bytes).substr(cut));
            fed.finish();
            EXPECT_EQ(entriesOf(fed), entriesOf(whole));
            LineIndex grown;
            grown.assign(bytes.substr(0, cut));
            // Only a last line without a line break that the new bytes go on with
            // makes the index read the file again.
            const std::string_view head = std::string_view(bytes).substr(0, cut);
            const bool lastLineOpen = !head.empty() && head.back() != '\n' && head.back() != '\r' &&
                                      head.back() != '\x1a' && cut < bytes.size() && bytes[cut] != '\n' &&
                                      bytes[cut] != '\r' && bytes[cut] != '\x1a';
            const bool extended = grown.extend(std::string_view(bytes).substr(cut));
            if (!extended) {
                EXPECT_TRUE(lastLineOpen);
                continue;
            }
            EXPECT_EQ(entriesOf(grown), entriesOf(whole));
            EXPECT_EQ(grown.names(), whole.names());
            EXPECT_EQ(grown.byteCount(), whole.byteCount());
            EXPECT_EQ(grown.holdsEndOfFileMarker(), whole.holdsEndOfFileMarker());
            for (const char* key : {"anna", "bert", "carla", "rest", "ede", "a", "b", "dani\x89lle"})
                EXPECT_EQ(grown.find(key), whole.find(key)) << key;
        }
    }
}

TEST_F(Index, EntriesAreTheNamedLinesOfTheWholeFileReading) {
    for (const std::string& bytes : oddFiles) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        LineIndex index;
        index.assign(bytes);
        std::vector<String> named;
        for (int n = 0; n < index.entryCount(); ++n) {
            const String line(std::string_view(bytes).substr(index.lineStart(n), index.lineLength(n)));
            EXPECT_EQ(lineName(line), String(index.name(n)));
            named.push_back(line);
        }
        const std::string file = path("velto.bse");
        writeFileBytes(file, bytes);
        std::vector<String> expected;
        const std::vector<String> lines = *readDataLines(file);
        for (const String& line : lines)
            if (lineName(line).length() > 0) expected.push_back(line);
        EXPECT_EQ(named, expected);
    }
}

TEST_F(Index, AnUnchangedFileIsNotReadAgain) {
    const std::string file = path("velto.bse");
    writeFileBytes(file, "Anna*1,1,1950*600*Ede*3122,-340*-60*V\n");
    setAge(file, 3600);
    ASSERT_FALSE(findIndexedLine(file, "anna").line.isAbsent());
    const std::uint64_t reads = indexedFileReads();
    for (const char* key : {"a", "an", "ann", "anna", "bert"}) findIndexedLine(file, key);
    EXPECT_TRUE(indexedLineNames(file).has_value());
    EXPECT_EQ(indexedFileReads(), reads);
}

TEST_F(Index, NoticesWhatAnotherProgramDidToTheFile) {
    const std::string file = path("velto.bse");
    const std::string anna = "Anna*1,1,1950*600*Ede*3122,-340*-60*V\n";
    const std::string bert = "Bert*1,1,1950*600*Ede*3122,-340*-60*M\n";
    struct Edit {
        const char* what;
        void (*apply)(const std::string& file, const std::string& anna, const std::string& bert);
        const char* found;
        const char* gone;
    };
    const Edit edits[] = {
        {"rewritten, same size, later time",
         [](const std::string& f, const std::string&, const std::string& b) {
             writeFileBytes(f, b);
             setAge(f, 1800);
         },
         "bert", "anna"},
        {"rewritten, same size, time a nanosecond on",
         [](const std::string& f, const std::string&, const std::string& b) {
             timespec time = modifiedTime(f);
             writeFileBytes(f, b);
             time.tv_nsec += 1;
             setModifiedTime(f, time);
         },
         "bert", "anna"},
        {"edited in place, same size, time put back (cp -p)",
         [](const std::string& f, const std::string&, const std::string& b) {
             const timespec time = modifiedTime(f);
             writeFileBytes(f, b);
             setModifiedTime(f, time);
         },
         "bert", "anna"},
        {"replaced by another file of the same size and time",
         [](const std::string& f, const std::string&, const std::string& b) {
             const std::string other = f + ".nieuw";
             writeFileBytes(other, b);
             setModifiedTime(other, modifiedTime(f));
             std::filesystem::rename(other, f);
         },
         "bert", "anna"},
        {"cut short, time kept",
         [](const std::string& f, const std::string& a, const std::string&) {
             const timespec time = modifiedTime(f);
             ASSERT_EQ(::truncate(f.c_str(), static_cast<off_t>(a.size())), 0);
             setModifiedTime(f, time);
         },
         "anna", "bert"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        writeFileBytes(file, edit.found == std::string("anna") ? anna + bert : anna);
        setAge(file, 3600);
        ASSERT_FALSE(findIndexedLine(file, "anna").line.isAbsent());
        edit.apply(file, anna, bert);
        EXPECT_FALSE(findIndexedLine(file, edit.found).line.isAbsent());
        EXPECT_TRUE(findIndexedLine(file, edit.gone).line.isAbsent());
        EXPECT_EQ(*indexedLineNames(file), namesByReading(file));
    }
}

TEST_F(Index, AChangeInTheSameStepOfTheFileClockIsNoticed) {
    // A second write of the same size in the step of the file clock that the
    // index was read in leaves the same stamp. Such a file is read again while
    // the clock has not passed its time: on a file system with fine times,
    // until the clock's next step (the file's time stands a second ahead here,
    // so that the clock cannot pass it during the test); with whole seconds, for
    // two seconds.
    const std::string file = path("velto.bse");
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec steps[] = {{now.tv_sec + 1, now.tv_nsec | 1}, {now.tv_sec, 0}};
    for (const timespec& step : steps) {
        SCOPED_TRACE(step.tv_nsec);
        writeFileBytes(file, "Anna*1\n");
        setModifiedTime(file, step);
        ASSERT_FALSE(findIndexedLine(file, "anna").line.isAbsent());
        writeFileBytes(file, "Bert*1\n");
        setModifiedTime(file, step);
        EXPECT_FALSE(findIndexedLine(file, "bert").line.isAbsent());
        EXPECT_TRUE(findIndexedLine(file, "anna").line.isAbsent());
    }
}

TEST_F(Index, ALineThatIsNoLongerWhereTheIndexHasItIsLookedUpInTheFileAsItIsNow) {
    // The same bytes in another order, the file's time put back: the stamp cannot
    // tell, but the line read from the file is not the one the index expects.
    const std::string file = path("velto.bse");
    writeFileBytes(file, "Anna*1\nBert*2\n");
    setAge(file, 3600);
    const timespec time = modifiedTime(file);
    ASSERT_EQ(findIndexedLine(file, "anna").line, String("Anna*1"));
    writeFileBytes(file, "Bert*2\nAnna*1\n");
    setModifiedTime(file, time);
    EXPECT_EQ(findIndexedLine(file, "anna").line, String("Anna*1"));
    EXPECT_EQ(findIndexedLine(file, "bert").line, String("Bert*2"));
}

TEST_F(Index, AnAppendIsFoundAtOnceWithoutReadingTheFileAgain) {
    const std::string file = birthFilePath();
    writeFileBytes(file, "Anna*1,1,1950*600*Ede*3122,-340*-60*V\nJan*2,2,1960*0*Ede*3122,-340*-60*M");
    setAge(file, 3600);
    ChartRecord c;
    ASSERT_TRUE(findBirthEntry("anna", c));
    const std::uint64_t reads = indexedFileReads();

    // A second Anna, and a new person whose line follows the last one without a line break.
    ASSERT_EQ(appendDataLine(file, "anna*9,9,1999*0*Ede*3122,-340*-60*V"), 0);
    c.name = "Kees";
    c.day = 3;
    c.month = 4;
    c.year = 1970;
    c.localTime = 720;
    c.place = "Zeist";
    c.latitude = 3125;
    c.longitude = -314;
    c.zoneOffset = -60;
    c.sex = 'M';
    ASSERT_TRUE(appendBirthEntry(c));

    ChartRecord found;
    ASSERT_TRUE(findBirthEntry("KEES", found));
    EXPECT_EQ(found.place, String("Zeist"));
    ASSERT_TRUE(findBirthEntry("anna", found));
    EXPECT_EQ(found.year, 1950);  // the first Anna wins
    EXPECT_EQ(found.name, String("Anna"));
    ASSERT_TRUE(findBirthEntry("jan", found));
    EXPECT_EQ(*listBirthNames(), (std::vector<String>{"Anna", "Jan", "anna", "Kees"}));
    EXPECT_EQ(*listBirthNames(), namesByReading(file));
    EXPECT_EQ(indexedFileReads(), reads);
}

TEST_F(Index, TheNameTableTakesAnAppendedNameAndOneStillShownKeepsItsNames) {
    const std::string file = birthFilePath();
    writeFileBytes(file, "Jan*1\nAnna*2\n");
    setAge(file, 3600);
    const std::shared_ptr<const NameTable> shown = indexedNameTable(file);
    ASSERT_EQ(shown->size(), 2);
    EXPECT_EQ(indexedNameTable(file), shown);  // kept while the file is unchanged
    const std::uint64_t reads = indexedFileReads(), sorts = nameTableSorts();
    ASSERT_EQ(appendDataLine(file, "Bert*3"), 0);
    const std::shared_ptr<const NameTable> now = indexedNameTable(file);
    ASSERT_EQ(now->size(), 3);
    EXPECT_EQ(now->name(1), "Bert");
    EXPECT_EQ(indexedFileReads(), reads);
    EXPECT_EQ(nameTableSorts(), sorts);
    // The table made before keeps the names it showed.
    ASSERT_EQ(shown->size(), 2);
    EXPECT_EQ(shown->name(0), "Anna");
    EXPECT_EQ(shown->name(1), "Jan");
}

// The kept table after appends is the table a sort of the whole file makes: each
// new name in its place (accents and capitals as the list orders them, a later
// line of a name already there left out) and found by a filter, without a sort.
TEST_F(Index, AppendedNamesGoIntoTheKeptTableInTheirPlaceWithoutASort) {
    const std::string file = birthFilePath();
    writeFileBytes(file, "Jan*1\nanna*2\nZoe*3\n\x90mile*4\n");
    setAge(file, 3600);
    ASSERT_EQ(indexedNameTable(file)->size(), 4);
    const std::uint64_t reads = indexedFileReads(), sorts = nameTableSorts();
    for (const char* line : {"Anna*5", "Aaron*6", "JAN*7", "emile*8", "Zwaan*9", "Bert*10", "Anna*11", "Emil*12"})
        ASSERT_EQ(appendDataLine(file, line), 0) << line;
    const std::shared_ptr<const NameTable> kept = indexedNameTable(file);
    EXPECT_EQ(nameTableSorts(), sorts);
    EXPECT_EQ(indexedFileReads(), reads);

    auto whole = std::make_shared<LineIndex>();
    whole->assign(fileBytes(file));
    const NameTable sorted(whole);
    std::vector<std::string> keptNames, sortedNames;
    for (int row = 0; row < kept->size(); ++row) keptNames.emplace_back(kept->name(row));
    for (int row = 0; row < sorted.size(); ++row) sortedNames.emplace_back(sorted.name(row));
    EXPECT_EQ(keptNames, sortedNames);
    EXPECT_EQ(keptNames,
              (std::vector<std::string>{"Aaron", "anna", "Bert", "Emil", "emile", "\x90mile", "Jan", "Zoe", "Zwaan"}));
    for (const char* filter : {"an", "emil", "zw", "e", "aaron", "bert jan"})
        EXPECT_EQ(kept->rowsMatching(filter), sorted.rowsMatching(filter)) << filter;
}

// Reading the place file after the birth-data file does not push the latter out,
// whatever files of other folders were read before (a change of data folder).
// Four rounds of three new files each: a bound that cleared every kept index
// when full would clear it once as the place file came in.
TEST_F(Index, TheFilesOfOtherFoldersGoFirst) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const std::string other = path(("other" + std::to_string(round)).c_str());
        const std::string folder = path(("folder" + std::to_string(round)).c_str());
        for (const std::string& f : {other, folder}) std::filesystem::create_directory(f);
        writeFileBytes(other + "/velto.bse", "Kees*2\n");
        writeFileBytes(folder + "/velto.bse", "Jan*1\n");
        writeFileBytes(folder + "/velto.loc", "Ede*3122,-340*-60\n");
        for (const char* name : {"/velto.bse", "/velto.loc"}) setAge(folder + name, 3600);
        ASSERT_TRUE(findIndexedLine(other + "/velto.bse", "kees").fileRead);
        ASSERT_TRUE(findIndexedLine(folder + "/velto.bse", "jan").fileRead);
        ASSERT_TRUE(findIndexedLine(folder + "/velto.loc", "ede").fileRead);
        const std::uint64_t reads = indexedFileReads();
        EXPECT_FALSE(findIndexedLine(folder + "/velto.bse", "jan").line.isAbsent());
        EXPECT_EQ(indexedFileReads(), reads);
    }
}

TEST_F(Index, AnAppendAfterAMarkerIsFoundAsTheRepairedFileReads) {
    const std::string file = placeFilePath();
    writeFileBytes(file, "Ede*3122,-340*-60\n\x1a\nZeist*3125,-314*-60\n");
    setAge(file, 3600);
    ASSERT_EQ(*listPlaceNames(), (std::vector<String>{"Ede", "Zeist"}));
    ASSERT_EQ(appendDataLine(file, "Baarn*3133,-317*-60"), 0);
    EXPECT_EQ(*listPlaceNames(), namesByReading(file));
    EXPECT_FALSE(findIndexedLine(file, "baarn").line.isAbsent());
}

TEST_F(Index, AMissingOrRemovedFileIsNotRead) {
    const std::string file = path("velto.loc");
    EXPECT_FALSE(findIndexedLine(file, "ede").fileRead);
    EXPECT_FALSE(indexedLineNames(file).has_value());
    writeFileBytes(file, "Ede*3122,-340*-60\n");
    setAge(file, 3600);
    EXPECT_TRUE(findIndexedLine(file, "ede").fileRead);
    std::filesystem::remove(file);
    EXPECT_FALSE(findIndexedLine(file, "ede").fileRead);
    EXPECT_FALSE(indexedLineNames(file).has_value());
}

}  // namespace
}  // namespace velmaroon
