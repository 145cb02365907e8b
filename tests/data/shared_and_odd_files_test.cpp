// The data files as other programs and the system may leave them: two sessions of
// the program appending to one file at once (two real processes), and names in
// the data folder that are no plain file (a pipe, a device, a folder, links).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/birth_file.h"
#include "data/data_lines.h"
#include "data/line_index.h"
#include "data_files_fixture.h"
#include "engine/chart_record.h"
#include "base/strings.h"

namespace velmaroon {
namespace {

// Starts `count` processes that wait at a common start and then each append
// `lines` lines named "<process>-<line>" to `file`; true when all of them
// reported every append a success.
bool appendFromProcesses(const std::string& file, int count, int lines) {
    int start[2];
    if (::pipe(start) != 0) return false;
    std::vector<pid_t> children;
    for (int p = 0; p < count; ++p) {
        const pid_t child = ::fork();
        if (child < 0) return false;
        if (child == 0) {
            ::close(start[1]);
            char go;
            (void)!::read(start[0], &go, 1);  // returns when the parent closes its end
            int failed = 0;
            for (int i = 0; i < lines; ++i) {
                const std::string line = "P" + std::to_string(p) + "-" + std::to_string(i) + "*1,1,1950*600*Ede";
                if (appendDataLine(file, line) != 0) ++failed;
            }
            ::_exit(failed == 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);  // all start at once
    bool allSaved = true;
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        allSaved = allSaved && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    return allSaved;
}

using SharedFile = DataFolderTest;
TEST_F(SharedFile, TwoProcessesAppendingAtOnceLoseNoLineAndGlueNone) {
    struct Start {
        const char* what;
        bool exists;
        std::string bytes;
        std::vector<std::string> lines;  // the lines it reads as before the appends
    };
    const Start starts[] = {
        {"no file yet", false, "", {}},
        {"a last line without a line break and an end-of-file marker",
         true,
         "Anna*1\nBert*2\x1a",
         {"Anna*1", "Bert*2"}},
    };
    constexpr int processes = 3, each = 300;
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        const std::string file = path("velto.bse");
        std::filesystem::remove(file);
        if (s.exists) writeFileBytes(file, s.bytes);
        ASSERT_TRUE(appendFromProcesses(file, processes, each));

        const std::vector<String> read = *readDataLines(file);
        std::map<std::string, int> seen;
        for (const String& line : read) ++seen[line.str()];
        EXPECT_EQ(read.size(), s.lines.size() + processes * each) << "no empty or glued lines";
        for (const std::string& line : s.lines) EXPECT_EQ(seen[line], 1) << line;
        for (int p = 0; p < processes; ++p)
            for (int i = 0; i < each; ++i) {
                const std::string line = "P" + std::to_string(p) + "-" + std::to_string(i) + "*1,1,1950*600*Ede";
                EXPECT_EQ(seen[line], 1) << line;
            }
        // Each process's lines stand in the order it wrote them.
        std::vector<int> next(processes, 0);
        for (const String& line : read) {
            if (line.view().front() != 'P') continue;
            const int p = line.view()[1] - '0';
            EXPECT_EQ(line.str().substr(0, line.str().find('*')),
                      "P" + std::to_string(p) + "-" + std::to_string(next[p]));
            ++next[p];
        }
        EXPECT_EQ(fileBytes(file).find('\x1a'), std::string::npos) << "the marker is repaired";
    }
}

// Every reader and the append refuse what is no plain file, without waiting and
// without reading without end, and say why; nothing is written there.
using OddFile = DataFolderTest;
TEST_F(OddFile, APipeADeviceAndAFolderAreRefusedAtOnceWithTheirReason) {
    struct Odd {
        const char* what;
        void (*make)(const std::string& file);
        int error;
    };
    const Odd odds[] = {
        {"a pipe (FIFO)", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, ESPIPE},
        {"a link to /dev/zero", [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); }, ESPIPE},
        {"a folder", [](const std::string& f) { std::filesystem::create_directory(f); }, EISDIR},
    };
    // A look-up that waits or reads without end fails the test instead of holding it.
    ::alarm(60);
    for (const Odd& odd : odds) {
        SCOPED_TRACE(odd.what);
        const std::string file = birthFilePath();
        std::filesystem::remove_all(file);
        odd.make(file);
        int error = 0;
        EXPECT_FALSE(readPlainFile(file, &error).has_value());
        EXPECT_EQ(error, odd.error);
        EXPECT_FALSE(readDataLines(file).has_value());
        EXPECT_FALSE(findIndexedLine(file, "anna").fileRead);
        EXPECT_FALSE(listBirthNames().has_value());
        EXPECT_EQ(appendDataLine(file, "Anna*1,1,1950*600*Ede"), odd.error);
        removeEndOfFileMarker(file);
        struct stat after {};
        ASSERT_EQ(::lstat(file.c_str(), &after), 0);
        EXPECT_FALSE(S_ISREG(after.st_mode)) << "it is left what it was";
    }
    ::alarm(0);
}

TEST_F(OddFile, LinksAreFollowedToTheirFileAndALoopOrAMissingFolderIsReported) {
    const std::string file = birthFilePath();
    // A link to a file not there yet in a folder that is: the file is made there.
    std::filesystem::create_directory(path("elders"));
    std::filesystem::create_symlink("elders/personen.bse", file);
    ASSERT_EQ(appendDataLine(file, "Anna*1,1,1950*600*Ede"), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(fileBytes(path("elders/personen.bse")), "Anna*1,1,1950*600*Ede\n");
    ChartRecord found;
    EXPECT_TRUE(findBirthEntry("anna", found));

    // A link into a folder that does not exist, and a link to itself.
    std::filesystem::remove(file);
    std::filesystem::create_symlink("weg/personen.bse", file);
    EXPECT_EQ(appendDataLine(file, "Bert*1,1,1950*600*Ede"), ENOENT);
    EXPECT_TRUE(std::filesystem::is_symlink(file)) << "the link is left as it was";
    std::filesystem::remove(file);
    std::filesystem::create_symlink("velto.bse", file);
    EXPECT_EQ(appendDataLine(file, "Bert*1,1,1950*600*Ede"), ELOOP);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
}

}  // namespace
}  // namespace velmaroon
