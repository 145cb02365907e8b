/*
 * Checks the profile functions on real files in a temporary folder, and the store beneath them on
 * its own. Values are written through a handle from openProfile, closeProfile saves them and
 * reports whether that worked, and a second open shows what survived. Calls return 0 or -1, and a
 * handle of 0 means the profile was not opened. Several tests go round the handle and read or
 * replace the file's bytes directly, to check damage, backup and failed saves.
 */
#include "runtime/profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "runtime/profile_store.h"

namespace velmaroon {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, not an error.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes on return, so the bytes are in the file before the next openProfile.
void spit(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmaroon-profile-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards the
        // pattern holds the real folder name.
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
    // The length is given because the name contains a zero byte: 5 letters, zero, newline, 0x82
    // and a space make 9. Without it the string would end after "Kaart".
    const std::string oddApplication = std::string("Kaart\0\n\x82 ", 9);
    const std::int16_t extent[4] = {-192, -452, 3230, 3035};
    const std::int16_t one = 1;
    const std::int32_t house = 0x0108;
    const std::string binary("\0\n\r\xff=[]%", 8);

    ProfileHandle h = openProfile(path);
    ASSERT_NE(h, 0u);
    const String star("*");
    EXPECT_EQ(writeTexts(h, "Map", "Bitmap", &star, 1), 0);
    // Element size 2 times count 4 stores 8 bytes.
    EXPECT_EQ(writeNumbers(h, "Map", "*", extent, 2, 4), 0);
    EXPECT_EQ(writeNumbers(h, "Map", String(fileKey), extent, 2, 4), 0);
    EXPECT_EQ(writeNumbers(h, "Options", "Huis", &house, 4, 1), 0);
    EXPECT_EQ(writeNumbers(h, String(oddApplication), String(binary), binary.data(), 1, 8), 0);
    EXPECT_EQ(writeNumbers(h, "Map", "*", &one, 2, 1), 0);  // rewriting keeps the key's place
    EXPECT_EQ(closeProfile(h), 0);

    h = openProfile(path);
    ASSERT_NE(h, 0u);
    // Keys come back in the order of their first write. "*" was rewritten last, with 2 bytes
    // instead of 8, and is still second.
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
    // Starts with another text so that a read that changes nothing would be noticed.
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

    // The nines are markers: a refused read must not write even part of its result.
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
    // The same buffer with the matching size works, so the refusals above came from their
    // arguments.
    EXPECT_EQ(readNumbers(h, "Map", "*", dest, 2, 3), 0);
    EXPECT_EQ(dest[2], 3);

    EXPECT_EQ(writeNumbers(h, "Map", String(), three, 2, 3), -1);
    EXPECT_EQ(writeNumbers(h, "Map", "x", nullptr, 2, 3), -1);
    EXPECT_EQ(writeNumbers(h, "Map", "x", three, 2, -1), -1);
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits. It must be refused, not stored as an
    // empty value.
    EXPECT_EQ(writeNumbers(h, "Map", "x", three, 65536, 65536), -1);
    // None of the refused writes may have created the key "x".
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
    // The empty second text ends the read, so "drie" is not reached and the last two entries keep
    // "y" and "z". The result is still 0.
    EXPECT_EQ(readTexts(h, "A", "lijst", read, 3), 0);  // stops at the empty text
    EXPECT_EQ(read[0], String("een"));
    EXPECT_EQ(read[1], String("y"));
    EXPECT_EQ(read[2], String("z"));

    // Five raw bytes with no zero after 'c', to test where the last text ends.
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
    // An empty stored text counts as a successful read but leaves the caller's default in place.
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
    // "0100" is the number 1 in hex, low byte first. The changed text is still well-formed hex, so
    // the syntax alone does not show the damage.
    flipped[flipped.find("0100")] = '2';  // one changed value byte
    // The explicit length of 21 keeps the zero bytes in the string.
    const std::string foreign("\x01\x00\x00\x00\xff\xff\x00\x00Version\0No\0\x19\x00", 21);
    const std::string cases[] = {
        good.substr(0, good.size() / 2),   // cut in half
        good.substr(0, good.size() - 1),   // last byte missing
        flipped,
        foreign,                            // a binary profile of another program
        "[Version]\nNo=1900\n",             // an ini file without our first line
    };
    for (const std::string& bytes : cases) {
        spit(path, bytes);
        h = openProfile(path);
        // Damage does not stop the open: the handle is valid and the profile is simply empty.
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
    // This write is what makes the close save; in the loop above nothing was written and the
    // damaged file stayed in place.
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
    // Holds the file type, despite its name.
    const auto inode = fs::status(path).type();
    EXPECT_EQ(inode, fs::file_type::regular);

    // Nothing but the profile is left in the folder: no temporary files.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "velto.ini");
    }
    EXPECT_EQ(files, 1);

    // A failed save (the folder became read-only) reports -1 and leaves the old file.
    const std::string before = slurp(path);
    if (::geteuid() != 0) {  // root writes anywhere
        h = openProfile(path);
        writeNumbers(h, "A", "k2", &v, 2, 1);
        // Without write permission on the folder no file can be created or renamed in it, although
        // the old profile itself is still writable. The save therefore has to fail without
        // touching that profile.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(closeProfile(h), -1);
        // Restored before the checks go on, because later steps create files here and TearDown has
        // to empty the folder.
        fs::permissions(folder, fs::perms::owner_all);
        EXPECT_EQ(slurp(path), before);
    }

    // A save into a folder that does not exist fails and says so.
    h = openProfile((folder / "weg" / "velto.ini").string());
    // A missing file, even in a missing folder, opens as an empty profile; the trouble shows at
    // the close.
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

TEST(ProfileStore, FileTextAndChecksum) {
    // The standard check value of CRC-32 for these nine digits.
    EXPECT_EQ(crc32Of("123456789"), 0xCBF43926u);
    ProfileStore store;
    store.put("Version", "No", std::string("\x19\x00", 2));
    // The key has spaces at both ends, '=' and '%', which would otherwise be lost or misread in a
    // key=value line. They are written as %20, %3D and %25. The empty value must survive as an
    // entry too.
    store.put("Map", " a=b% ", "");
    const std::string text = store.serialise();
    EXPECT_NE(text.find("[Version]\nNo=1900\n"), std::string::npos);
    EXPECT_NE(text.find("\n%20a%3Db%25%20=\n"), std::string::npos);
    ProfileStore back;
    ASSERT_TRUE(ProfileStore::parse(text, back));
    ASSERT_NE(back.find("Map", " a=b% "), nullptr);
    EXPECT_EQ(*back.find("Version", "No"), std::string("\x19\x00", 2));
    // Writing the parsed store again must give identical text, so order, escapes and checksum are
    // all stable.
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
    // Eight bytes, the size of four 16-bit numbers as the tests above write for a map's extent.
    EXPECT_EQ(extent->size(), 8u);
}

}  // namespace
}  // namespace velmaroon
