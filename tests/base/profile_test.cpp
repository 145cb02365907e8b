#include "base/profile.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/profile_store.h"
#include "base/strings.h"

namespace velmaroon {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spit(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmaroon-profile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = (folder / "velto.ini").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string path;
};

TEST_F(ProfileTest, ValuesKeysAndNamesSurviveAReopen) {
    const std::string fileKey = "/home/an na/kaarten/*europa [1]=%.bmp";
    const std::string oddApplication = std::string("Kaart\0\n\x82 ", 9);
    const std::int16_t extent[4] = {-192, -452, 3230, 3035};
    const std::int16_t one = 1;
    const std::int32_t house = 0x0108;
    const std::string binary("\0\n\r\xff=[]%", 8);

    ProfileHandle h = openProfile(path);
    ASSERT_NE(h, 0u);
    const String star("*");
    EXPECT_EQ(writeTexts(h, "Map", "Bitmap", &star, 1), 0);
    EXPECT_EQ(writeNumbers(h, "Map", "*", extent, 2, 4), 0);
    EXPECT_EQ(writeNumbers(h, "Map", String(fileKey), extent, 2, 4), 0);
    EXPECT_EQ(writeNumbers(h, "Options", "Huis", &house, 4, 1), 0);
    EXPECT_EQ(writeNumbers(h, String(oddApplication), String(binary), binary.data(), 1, 8), 0);
    EXPECT_EQ(writeNumbers(h, "Map", "*", &one, 2, 1), 0);  // rewriting keeps the key's place
    EXPECT_EQ(closeProfile(h), 0);

    h = openProfile(path);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(listKeys(h, "Map"), String("Bitmap,*," + fileKey));
    EXPECT_EQ(listKeys(h, "Nergens"), String(""));
    std::int16_t read[4] = {};
    EXPECT_EQ(readNumbers(h, "Map", String(fileKey), read, 2, 4), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read[i], extent[i]);
    std::int16_t small = 0;
    EXPECT_EQ(readNumbers(h, "Map", "*", &small, 2, 1), 0);
    EXPECT_EQ(small, 1);
    std::int32_t readHouse = 0;
    EXPECT_EQ(readNumbers(h, "Options", "Huis", &readHouse, 4, 1), 0);
    EXPECT_EQ(readHouse, house);
    char bytes[8] = {};
    EXPECT_EQ(readNumbers(h, String(oddApplication), String(binary), bytes, 1, 8), 0);
    EXPECT_EQ(std::string(bytes, 8), binary);
    String text("vorige");
    EXPECT_EQ(readTexts(h, "Map", "Bitmap", &text, 1), 0);
    EXPECT_EQ(text, String("*"));
    EXPECT_EQ(closeProfile(h), 0);
    EXPECT_EQ(closeProfile(h), -1);  // already closed
}

TEST_F(ProfileTest, PreconditionsChangeNothing) {
    ProfileHandle h = openProfile(path);
    ASSERT_NE(h, 0u);
    const std::int16_t three[3] = {1, 2, 3};
    ASSERT_EQ(writeNumbers(h, "Map", "*", three, 2, 3), 0);  // 6 bytes

    std::int16_t dest[4] = {9, 9, 9, 9};
    const auto untouched = [&] {
        for (std::int16_t v : dest)
            if (v != 9) return false;
        return true;
    };
    EXPECT_EQ(readNumbers(h, "Map", "*", dest, 2, 4), -1);  // 6 bytes stored, 8 asked
    EXPECT_EQ(readNumbers(h, "Map", "*", dest, 2, 0), -1);
    EXPECT_EQ(readNumbers(h, "Map", "*", dest, 0, 3), -1);
    EXPECT_EQ(readNumbers(h, "Map", "?", dest, 2, 3), -1);
    EXPECT_EQ(readNumbers(h, String(), "*", dest, 2, 3), -1);
    EXPECT_EQ(readNumbers(h, "Map", "", dest, 2, 3), -1);
    EXPECT_EQ(readNumbers(h + 100, "Map", "*", dest, 2, 3), -1);
    EXPECT_TRUE(untouched());
    EXPECT_EQ(readNumbers(h, "Map", "*", dest, 2, 3), 0);
    EXPECT_EQ(dest[2], 3);

    EXPECT_EQ(writeNumbers(h, "Map", String(), three, 2, 3), -1);
    EXPECT_EQ(writeNumbers(h, "Map", "x", nullptr, 2, 3), -1);
    EXPECT_EQ(writeNumbers(h, "Map", "x", three, 2, -1), -1);
    EXPECT_EQ(writeNumbers(h, "Map", "x", three, 65536, 65536), -1);
    EXPECT_EQ(listKeys(h, "Map"), String("*"));

    String texts[3] = {"a", "b", "c"};
    EXPECT_EQ(readTexts(h, "Map", "nope", texts, 3), -1);
    EXPECT_EQ(texts[0], String("a"));
    EXPECT_EQ(closeProfile(h), 0);
}

TEST_F(ProfileTest, TextBlocks) {
    ProfileHandle h = openProfile(path);
    ASSERT_NE(h, 0u);
    const String star("*");
    ASSERT_EQ(writeTexts(h, "Map", "Bitmap", &star, 1), 0);
    char raw[3] = {1, 1, 1};
    EXPECT_EQ(readNumbers(h, "Map", "Bitmap", raw, 1, 2), 0);  // '*' and one zero byte
    EXPECT_EQ(raw[0], '*');
    EXPECT_EQ(raw[1], '\0');

    const String three[3] = {"een", "", "drie"};
    ASSERT_EQ(writeTexts(h, "A", "lijst", three, 3), 0);
    String read[3] = {"x", "y", "z"};
    EXPECT_EQ(readTexts(h, "A", "lijst", read, 3), 0);  // stops at the empty text
    EXPECT_EQ(read[0], String("een"));
    EXPECT_EQ(read[1], String("y"));
    EXPECT_EQ(read[2], String("z"));

    const char unterminated[] = {'a', 0, 'b', 0, 'c'};
    ASSERT_EQ(writeNumbers(h, "A", "rauw", unterminated, 1, 5), 0);
    EXPECT_EQ(readTexts(h, "A", "rauw", read, 2), 0);  // at most count texts
    EXPECT_EQ(read[0], String("a"));
    EXPECT_EQ(read[1], String("b"));
    EXPECT_EQ(read[2], String("z"));
    EXPECT_EQ(readTexts(h, "A", "rauw", read, 3), 0);  // the last one ends with the block
    EXPECT_EQ(read[2], String("c"));

    const String empty("");
    ASSERT_EQ(writeTexts(h, "Options", "Editor", &empty, 1), 0);
    String editor("E.EXE");
    EXPECT_EQ(readTexts(h, "Options", "Editor", &editor, 1), 0);
    EXPECT_EQ(editor, String("E.EXE"));
    EXPECT_EQ(closeProfile(h), 0);
}

TEST_F(ProfileTest, DamagedTruncatedAndForeignFilesReadAsEmpty) {
    ProfileHandle h = openProfile(path);
    ASSERT_NE(h, 0u);
    const std::int16_t version = 25;
    const std::int16_t extent[4] = {1, 2, 3, 4};
    writeNumbers(h, "Version", "No", &version, 2, 1);
    writeNumbers(h, "Map", "*", extent, 2, 4);
    writeNumbers(h, "Map", "europa.bmp", extent, 2, 4);
    ASSERT_EQ(closeProfile(h), 0);
    const std::string good = slurp(path);

    std::string flipped = good;
    flipped[flipped.find("0100")] = '2';  // one changed value byte
    const std::string foreign("\x01\x00\x00\x00\xff\xff\x00\x00Version\0No\0\x19\x00", 21);
    const std::string cases[] = {
        good.substr(0, good.size() / 2),  // cut in half
        good.substr(0, good.size() - 1),  // last byte missing
        flipped,
        foreign,                 // a binary profile of another program
        "[Version]\nNo=1900\n",  // an ini file without our first line
    };
    for (const std::string& bytes : cases) {
        spit(path, bytes);
        h = openProfile(path);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(listKeys(h, "Map"), String(""));
        std::int16_t v = 0;
        EXPECT_EQ(readNumbers(h, "Version", "No", &v, 2, 1), -1);
        EXPECT_EQ(closeProfile(h), 0);
        EXPECT_EQ(slurp(path), bytes);  // nothing written: the file stays as it was
    }

    // Writing over a damaged file keeps its bytes aside.
    spit(path, foreign);
    h = openProfile(path);
    writeNumbers(h, "Version", "No", &version, 2, 1);
    ASSERT_EQ(closeProfile(h), 0);
    EXPECT_EQ(slurp(path + ".damaged"), foreign);
    h = openProfile(path);
    std::int16_t v = 0;
    EXPECT_EQ(readNumbers(h, "Version", "No", &v, 2, 1), 0);
    EXPECT_EQ(v, 25);
    closeProfile(h);
}

TEST_F(ProfileTest, SaveReplacesTheFileInOneStep) {
    ProfileHandle h = openProfile(path);
    const std::int16_t v = 7;
    writeNumbers(h, "A", "k", &v, 2, 1);
    ASSERT_EQ(closeProfile(h), 0);
    const auto inode = fs::status(path).type();
    EXPECT_EQ(inode, fs::file_type::regular);

    // Nothing but the profile is left in the folder: no temporary files.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "velto.ini");
    }
    EXPECT_EQ(files, 1);

    // The save makes a new file and renames it over the old one: the old file is
    // never opened for writing, so a reader holding it open keeps the old bytes.
    const std::string before = slurp(path);
    const auto inodeOf = [](const std::string& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto oldInode = inodeOf(path);
    std::ifstream reader(path, std::ios::binary);
    h = openProfile(path);
    writeNumbers(h, "A", "k2", &v, 2, 1);
    ASSERT_EQ(closeProfile(h), 0);
    EXPECT_NE(inodeOf(path), oldInode);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), before);
    const std::string saved = slurp(path);

    // A write that fails half-way (here the file-size limit, which binds root as
    // well) reports -1 and leaves the old bytes and no temporary file.
    {
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        h = openProfile(path);
        const std::string big(4096, 'x');
        writeNumbers(h, "A", "groot", big.data(), 1, int(big.size()));
        rlimit small = old;
        small.rlim_cur = 100;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const int closed = closeProfile(h);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        EXPECT_EQ(closed, -1);
        EXPECT_EQ(slurp(path), saved);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }

    // A failed save (the folder can no longer take a new file: here it was moved away
    // and a plain file stands in its place, which stops root as well) reports -1 and
    // leaves the old file as it was.
    {
        h = openProfile(path);
        writeNumbers(h, "A", "k2", &v, 2, 1);
        const fs::path moved = folder.string() + ".weg";
        fs::rename(folder, moved);
        std::ofstream(folder.string()) << "geen map";
        EXPECT_EQ(closeProfile(h), -1);
        fs::remove(folder);
        fs::rename(moved, folder);
        EXPECT_EQ(slurp(path), saved);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }

    // A save into a folder that does not exist fails and says so.
    h = openProfile((folder / "weg" / "velto.ini").string());
    ASSERT_NE(h, 0u);
    writeNumbers(h, "A", "k", &v, 2, 1);
    EXPECT_EQ(closeProfile(h), -1);

    // A profile that cannot be read is not opened, so it is never overwritten.
    EXPECT_EQ(openProfile(folder.string()), 0u);
    const std::string pipe = (folder / "pijp").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(openProfile(pipe), 0u);  // and does not wait for a writer
    EXPECT_EQ(openProfile(""), 0u);
}

std::uint32_t permissionsOf(const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0xFFFFFFFF;
}

// Saves one value into the profile at file, as the program does at its end.
int saveOneValue(const std::string& file) {
    const ProfileHandle h = openProfile(file);
    if (h == 0) return -2;
    const std::int16_t version = 25;
    writeNumbers(h, "Version", "No", &version, 2, 1);
    return closeProfile(h);
}

// Every damaged profile that a save replaces is kept whole, with its permissions,
// beside any copy kept before. The third lies on another file system behind a
// symbolic link, where the copy cannot share the file.
TEST_F(ProfileTest, ADamagedProfileOfAnySizeIsKeptAsideWithItsPermissionsNextToEarlierCopies) {
    const std::string huge = "VELMAROON PROFILE 1\n" + std::string(maxProfileFileBytes, 'x');  // too large to be read
    const std::string foreign = "[Version]\nNo=1900\n";
    fs::path elsewhere = "/dev/shm";
    if (!fs::is_directory(elsewhere)) elsewhere = folder;
    std::string pattern = (elsewhere / "velmaroon-profile-elsewhere-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path other = pattern;
    const struct Damaged {
        std::string bytes;
        fs::perms permissions;
    } damaged[] = {
        {huge, fs::perms::owner_read | fs::perms::owner_write},
        {foreign, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {foreign + "# 3\n", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read},
    };
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        if (i == 2) {
            fs::remove(path);
            spit(other / "velto.ini", "");
            fs::create_symlink(other / "velto.ini", path);
        }
        const std::string file = i == 2 ? (other / "velto.ini").string() : path;
        spit(file, damaged[i].bytes);
        fs::permissions(file, damaged[i].permissions);
        ASSERT_EQ(saveOneValue(path), 0) << i;
        ProfileStore store;
        EXPECT_EQ(readProfileFile(path, store), ProfileFileState::Read) << i;
    }
    const char* copies[] = {".damaged", ".damaged.2", ".damaged.3"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        const std::string copy = path + copies[i];
        EXPECT_TRUE(slurp(copy) == damaged[i].bytes) << copy << " holds " << slurp(copy).size() << " bytes";
        EXPECT_EQ(permissionsOf(copy), std::uint32_t(damaged[i].permissions)) << copy;
    }
    EXPECT_TRUE(fs::is_symlink(path));
    fs::remove_all(other);
}

TEST_F(ProfileTest, TemporaryFilesLeftByAnInterruptedSaveAreRemovedAtTheNextOpen) {
    // A save killed half-way (by the file-size limit, in a child process) leaves its
    // temporary file behind.
    ASSERT_EQ(saveOneValue(path), 0);
    const std::string before = slurp(path);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit small{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &small);
        writeFileAtomically(path, std::string(100000, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<fs::path> leftovers;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != path) leftovers.push_back(entry.path());
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(slurp(path), before);

    // Left from before this program started: backdated by an hour.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(leftovers[0], anHourAgo);
    const std::string stale = leftovers[0].filename().string();
    const std::string kept[] = {"velto.ini.backup",        "velto.ini.saving-Ab1",     "velto.ini.saving-Ab12345",
                                "velto.ini.saving-Ab#123", "andere.ini.saving-Ab1234", "velto.ini.damaged"};
    for (const std::string& name : kept) {
        spit(folder / name, "user's file");
        fs::last_write_time(folder / name, anHourAgo);
    }
    fs::create_directory(folder / "velto.ini.saving-Map123");
    fs::last_write_time(folder / "velto.ini.saving-Map123", anHourAgo);
    spit(folder / "velto.ini.saving-Now123", "a save in progress now");

    const ProfileHandle h = openProfile(path);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(closeProfile(h), 0);
    EXPECT_FALSE(fs::exists(folder / stale));
    for (const std::string& name : kept) EXPECT_EQ(slurp(folder / name), "user's file") << name;
    EXPECT_TRUE(fs::is_directory(folder / "velto.ini.saving-Map123"));
    EXPECT_TRUE(fs::exists(folder / "velto.ini.saving-Now123"));
}

// A symbolic link whose file is missing: the save writes the file it points to and
// keeps the link; when the link's folder is missing the save fails and the link stays.
TEST_F(ProfileTest, ASaveThroughADanglingLinkWritesTheFileItPointsTo) {
    fs::create_directory(folder / "echt");
    fs::create_symlink("echt/velto.ini", folder / "tussen");
    fs::create_symlink("tussen", path);  // two links, both relative
    ASSERT_EQ(saveOneValue(path), 0);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_symlink(folder / "tussen"));
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "echt" / "velto.ini")));
    ProfileStore store;
    EXPECT_EQ(readProfileFile((folder / "echt" / "velto.ini").string(), store), ProfileFileState::Read);

    fs::remove(path);
    fs::create_symlink(folder / "weg" / "velto.ini", path);
    EXPECT_EQ(saveOneValue(path), -1);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_FALSE(fs::exists(folder / "weg"));

    fs::remove(path);
    fs::create_symlink("velto.ini", path);  // a link to itself cannot even be opened
    EXPECT_EQ(saveOneValue(path), -2);
    EXPECT_TRUE(fs::is_symlink(path));
}

TEST(ProfileStore, FileTextAndChecksum) {
    EXPECT_EQ(crc32Of("123456789"), 0xCBF43926u);
    ProfileStore store;
    store.put("Version", "No", std::string("\x19\x00", 2));
    store.put("Map", " a=b% ", "");
    const std::string text = store.serialise();
    EXPECT_NE(text.find("[Version]\nNo=1900\n"), std::string::npos);
    EXPECT_NE(text.find("\n%20a%3Db%25%20=\n"), std::string::npos);
    ProfileStore back;
    ASSERT_TRUE(ProfileStore::parse(text, back));
    ASSERT_NE(back.find("Map", " a=b% "), nullptr);
    EXPECT_EQ(*back.find("Version", "No"), std::string("\x19\x00", 2));
    EXPECT_EQ(back.serialise(), text);
}

TEST(ProfileStore, ReadsTheFileOfTheReadme) {
    ProfileStore store;
    ASSERT_EQ(readProfileFile(VELMAROON_TEST_DATA "/profile-example.ini", store), ProfileFileState::Read);
    ASSERT_NE(store.find("Version", "No"), nullptr);
    EXPECT_EQ(*store.find("Version", "No"), std::string("\x19\x00", 2));
    EXPECT_EQ(*store.find("Map", "Bitmap"), std::string("*\0", 2));
    const std::string* extent = store.find("Map", "/home/an/kaarten/europa kaart.bmp");
    ASSERT_NE(extent, nullptr);
    EXPECT_EQ(extent->size(), 8u);
}

}  // namespace
}  // namespace velmaroon
