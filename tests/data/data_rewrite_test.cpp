// Correcting and removing one stored line: the first line of the name changes or
// goes, every other byte of the file stays, a failure leaves the file as it was,
// and the kept index reads the new file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/birth_file.h"
#include "data/data_rewrite.h"
#include "data/line_index.h"
#include "data/place_file.h"
#include "data_files_fixture.h"
#include "base/strings.h"
#include "data/data_lines.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

using DataRewrite = DataFolderTest;

// What a test still has to do once the rewrite has returned.
std::function<void()> atExitOfRewrite;

// Whatever the folder holds besides the files the test made.
int filesIn(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST_F(DataRewrite, TheFirstLineOfTheNameChangesOrGoesAndEveryOtherByteStays) {
    const std::string longLine = "Lang*" + std::string(90, 'x');  // read as two pieces
    struct Case {
        const char* label;
        std::string before;
        const char* key;
        std::optional<std::string> replacement;  // nullopt: removed
        std::string after;
    };
    const Case cases[] = {
        {"CR LF kept around a changed line", "A*1\r\nB*2\r\nC*3\r\n", "b", "B*9", "A*1\r\nB*9\r\nC*3\r\n"},
        {"a removed line takes its CR LF along", "A*1\r\nB*2\r\nC*3\r\n", "b", std::nullopt, "A*1\r\nC*3\r\n"},
        {"the first of two lines of the name, in any case", "A*1\nb*2\nB*3\n", "b", "B*9", "A*1\nB*9\nB*3\n"},
        {"removing the first leaves the second", "A*1\nb*2\nB*3\n", "b", std::nullopt, "A*1\nB*3\n"},
        {"the first line", "A*1\nB*2\n", "a", std::nullopt, "B*2\n"},
        {"a last line without a line break stays without", "A*1\nB*2", "b", "B*22", "A*1\nB*22"},
        {"a removed last line without a break", "A*1\nB*2", "b", std::nullopt, "A*1\n"},
        {"lone carriage returns", "A*1\rB*2\rC*3\r", "b", "B*9", "A*1\rB*9\rC*3\r"},
        {"the end-of-file marker and what follows it stay",
         "A*1\nB*2\n\x1a"
         "C*3\n",
         "c", "C*9",
         "A*1\nB*2\n\x1a"
         "C*9\n"},
        {"a line ended by the marker goes, the marker stays", "A*1\nB*2\x1a", "b", std::nullopt, "A*1\n\x1a"},
        {"a line changed before the marker keeps it", "A*1\nB*2\x1a", "b", "B*9", "A*1\nB*9\x1a"},
        {"a line longer than one read goes whole", "A*1\n" + longLine + "\nC*3\n", "lang", std::nullopt, "A*1\nC*3\n"},
        // The reader takes 79 characters at a time: the second piece is read as Kees.
        {"a name after a full piece of a long line", "A*1\n" + std::string(79, 'x') + "Kees*2\nC*3\n", "kees",
         std::nullopt, "A*1\nC*3\n"},
        {"a name is the text before the first star", "Bo b*1\nBob*2\n*Bob\n", "bob", "Bob*9", "Bo b*1\nBob*9\n*Bob\n"},
        {"accented bytes are kept as they are", "Jos\x82*1\nJOS\x82*2\n", "jos\x82", "Jos\x82*9",
         "Jos\x82*9\nJOS\x82*2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile("velto.bse", c.before);
        const RewriteResult result =
            c.replacement ? rewriteNamedLine(path("velto.bse"), String(c.key), std::string_view(*c.replacement))
                          : rewriteNamedLine(path("velto.bse"), String(c.key), std::nullopt);
        EXPECT_TRUE(result) << result.save.errorNumber;
        EXPECT_EQ(readFile("velto.bse"), c.after);
        EXPECT_EQ(filesIn(folder_), 1) << "a temporary file was left";
    }
}

TEST_F(DataRewrite, ANameTheFileDoesNotHoldChangesNothing) {
    const std::string bytes = "Anna*1\r\nBert*2\r\n\x1a";
    writeFile("velto.bse", bytes);
    for (const char* key : {"an", "anna*1", "", "kees"}) {
        SCOPED_TRACE(key);
        const RewriteResult result = rewriteNamedLine(path("velto.bse"), String(key), std::nullopt);
        EXPECT_FALSE(result.lineFound);
        EXPECT_EQ(result.save.errorNumber, 0);
        EXPECT_EQ(readFile("velto.bse"), bytes);
    }
    const RewriteResult missing = rewriteNamedLine(path("velto.loc"), String("anna"), std::nullopt);
    EXPECT_FALSE(missing.lineFound);
    EXPECT_EQ(missing.save.errorNumber, ENOENT);
    EXPECT_FALSE(exists("velto.loc"));
}

TEST_F(DataRewrite, AFailedRewriteLeavesTheFileAsItWasAndNoTemporaryFile) {
    const std::string bytes = "Anna*5,3,1950*870*Utrecht*3125,-307*-60*V\r\nBert*1*2\r\n\x1a";
    for (int error : {EACCES, EROFS, ENOSPC, EDQUOT, EIO}) {
        SCOPED_TRACE(error);
        writeFile("velto.bse", bytes);
        simulateRewriteError(error);
        const RewriteResult result = rewriteNamedLine(path("velto.bse"), String("anna"), std::string_view("Anna*9"));
        simulateRewriteError(0);
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.lineFound);
        EXPECT_EQ(result.save.errorNumber, error);
        EXPECT_EQ(readFile("velto.bse"), bytes);
        EXPECT_EQ(filesIn(folder_), 1) << "a temporary file was left";
    }
}

// Another session appends just as the rewrite is about to put its new file in
// place: the program's append waits for the rewrite's lock and then writes into the
// new file; a writer that takes no lock (an editor, an older program) has its line
// read again before the rename. Either way the line is kept.
TEST_F(DataRewrite, ALineAnotherSessionAppendsDuringTheRewriteIsKept) {
    const std::function<void(const std::string&)> appenders[] = {
        [](const std::string& file) {
            const pid_t child = ::fork();
            if (child == 0) {
                // Another session shares none of this one's open files (nor their locks).
                ::close_range(3, ~0U, 0);
                ::_exit(appendDataLine(file, "Kees*3") == 0 ? 0 : 1);
            }
            ASSERT_GT(child, 0);
            // The child waits for the lock; give it the time to reach it.
            ::usleep(100 * 1000);
            static pid_t waiting;
            waiting = child;
            atExitOfRewrite = [] {
                int status = 0;
                ASSERT_EQ(::waitpid(waiting, &status, 0), waiting);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            };
        },
        [](const std::string& file) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, "Kees*3\n", 7), 7);
            ::close(fd);
        },
    };
    for (const auto& append : appenders) {
        writeFile("velto.bse", "Anna*1\nBert*2\n");
        int appends = 0;
        atExitOfRewrite = nullptr;
        interruptNextRewrite([&] {
            ++appends;
            append(path("velto.bse"));
        });
        EXPECT_TRUE(rewriteNamedLine(path("velto.bse"), String("bert"), std::string_view("Bert*22")));
        if (atExitOfRewrite) atExitOfRewrite();
        EXPECT_EQ(appends, 1);
        EXPECT_EQ(readFile("velto.bse"), "Anna*1\nBert*22\nKees*3\n");
        EXPECT_EQ(filesIn(folder_), 1) << "a temporary file was left";
    }
}

TEST_F(DataRewrite, TheFileKeepsItsPermissionsAndALinkStillNamesIt) {
    std::filesystem::create_directory(folder_ / "elders");
    const std::string target = (folder_ / "elders" / "personen.bse").string();
    writeFileBytes(target, "Anna*1\nBert*2\n");
    ::chmod(target.c_str(), 0640);
    std::filesystem::create_symlink(target, path("velto.bse"));
    ASSERT_TRUE(rewriteNamedLine(path("velto.bse"), String("bert"), std::string_view("Bert*3")));
    EXPECT_TRUE(std::filesystem::is_symlink(path("velto.bse")));
    EXPECT_EQ(fileBytes(target), "Anna*1\nBert*3\n");
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(DataRewrite, TheKeptIndexFindsTheChangedLineAndNoLongerTheRemovedOne) {
    writeFile("velto.bse", "Anna*1\nBert*2\nbert*3\n");
    const std::string file = path("velto.bse");
    ASSERT_EQ(findIndexedLine(file, String("bert")).line, String("Bert*2"));  // the index is made
    ASSERT_TRUE(rewriteNamedLine(file, String("bert"), std::string_view("Bert*22")));
    EXPECT_EQ(findIndexedLine(file, String("bert")).line, String("Bert*22"));
    ASSERT_TRUE(rewriteNamedLine(file, String("bert"), std::nullopt));
    EXPECT_EQ(findIndexedLine(file, String("bert")).line, String("bert*3"));
    ASSERT_TRUE(rewriteNamedLine(file, String("anna"), std::nullopt));
    EXPECT_TRUE(findIndexedLine(file, String("anna")).line.isAbsent());
    ASSERT_TRUE(indexedLineNames(file));
    EXPECT_EQ(indexedLineNames(file)->size(), 1u);
}

TEST_F(DataRewrite, APersonAndAPlaceGetTheLinesThatSaveWouldAppend) {
    writeFile("velto.bse", "Anna*1,1,1900*0*X*0,0*0*\r\nBert*2\r\n");
    writeFile("velto.loc", "Utrecht*1,1*0\r\n");
    ChartRecord anna;
    anna.name = "Anna";
    anna.day = 5;
    anna.month = 3;
    anna.year = 1950;
    anna.localTime = 870;
    anna.place = "Utrecht";
    anna.latitude = 3125;
    anna.longitude = -307;
    anna.zoneOffset = -60;
    anna.sex = 'V';
    // The name as the dialog shows it: case and blanks around it do not matter.
    EXPECT_TRUE(changeBirthEntry(String(" ANNA "), anna));
    EXPECT_EQ(readFile("velto.bse"), "Anna*5,3,1950*870*Utrecht*3125,-307*-60*V\r\nBert*2\r\n");
    EXPECT_TRUE(changePlaceEntry(String("utrecht"), anna, -60));
    EXPECT_EQ(readFile("velto.loc"), "Utrecht*3125,-307*-60\r\n");
    EXPECT_TRUE(removeBirthEntry(String("bert")));
    EXPECT_TRUE(removePlaceEntry(String("Utrecht")));
    EXPECT_EQ(readFile("velto.bse"), "Anna*5,3,1950*870*Utrecht*3125,-307*-60*V\r\n");
    EXPECT_EQ(readFile("velto.loc"), "");

    // What cannot be stored is not written.
    writeFile("velto.loc", "Utrecht*1,1*0\r\n");
    ChartRecord starred = anna;
    starred.place = "Ut*recht";
    const RewriteResult refused = changeBirthEntry(String("anna"), starred);
    EXPECT_EQ(refused.save.problem, EntryProblem::BadCharacterInPlace);
    EXPECT_FALSE(refused);
    EXPECT_EQ(changePlaceEntry(String("utrecht"), anna, 1500).save.problem, EntryProblem::ZoneMissing);
    EXPECT_EQ(readFile("velto.bse"), "Anna*5,3,1950*870*Utrecht*3125,-307*-60*V\r\n");
    EXPECT_EQ(readFile("velto.loc"), "Utrecht*1,1*0\r\n");
}

}  // namespace
}  // namespace velmaroon
