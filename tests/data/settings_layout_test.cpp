// The profile velto.ini as the program writes it, byte for byte: two profiles
// kept in tests/data/data, one with a value other than the default under every
// key and one with every default, are read and written back unchanged, and the
// same options saved into an empty folder give exactly these bytes.
// VELMAROON_UPDATE_GOLDEN=1 writes the two profiles anew.
#include "data/settings.h"
#include "engine/chart_record.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "base/strings.h"

namespace velmaroon {
namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every option away from its default, the texts with a space and a byte above 127.
Settings everyOptionChanged() {
    Settings s;
    s.savedX = -12;
    s.savedY = 34;
    s.savedWidth = 800;
    s.savedHeight = 600;
    s.showHypotheticals = 1;
    s.wheelPlanetAspectsOnly = 1;
    s.houseSystem = withZodiac(WholeSign, Zodiac::Krishnamurti) | dayNightParsBit;
    s.solarArcMethod = 2;
    s.precessedReturns = 1;
    s.progressedHouses = 1;
    s.colourMode = 0;
    s.zoneRules = 0;
    s.editorProgram = "/usr/bin/gedit --new-window";
    s.showExtraPoints = 1;
    s.ephemeris = 1;
    s.harmonicNumber = 7;
    s.relationshipMethod = 1;
    for (int k = 0; k < 12; ++k) s.orbs[k] = static_cast<std::int16_t>(-300 + 77 * k);
    for (int k = 0; k < 12; ++k) s.aspectLineTypes[k] = static_cast<std::int16_t>(1 + k % 7);
    s.minorAspects = 1;
    for (int m = 0; m < settingsMinorAspects; ++m) s.minorOrbs[m] = static_cast<std::int16_t>(-250 + 90 * m);
    s.extraOrbs[0] = 200;
    s.extraOrbs[1] = -150;
    s.mapBitmapFile = "/home/an/kaarten/europa \x82.bmp";
    const std::int16_t extent[4] = {-500, -400, 4000, 3000};
    for (int i = 0; i < 4; ++i) s.mapExtent[i] = extent[i];
    s.transitOrb = 150;
    s.transitBodies = 0x0403;
    s.transitAspects = 0x05;
    s.homePlace = "Den Haag";
    s.homeLatitude = 3124;
    s.homeLongitude = -258;
    s.homeZoneOffset = -60;
    s.homeZone = "Europe/Amsterdam";
    return s;
}

WindowFrame frameOf(const Settings& s) { return WindowFrame{s.savedX, s.savedY, s.savedWidth, s.savedHeight}; }

struct StoredProfile {
    const char* file;
    Settings (*options)();
};

void PrintTo(const StoredProfile& profile, std::ostream* out) { *out << profile.file; }

const StoredProfile storedProfiles[] = {
    {"velto-every-option.ini", everyOptionChanged},
    {"velto-defaults.ini", [] { return Settings{}; }},
};

class SettingsLayout : public ::testing::TestWithParam<StoredProfile> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmaroon-layout-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = (folder / settingsFileName).string();
        stored = fs::path(VELMAROON_TEST_DATA) / GetParam().file;
        if (const char* update = std::getenv("VELMAROON_UPDATE_GOLDEN"); update && std::string(update) == "1") {
            Settings options = GetParam().options();
            ASSERT_EQ(saveSettings(options, stored.string(), frameOf(options), nullptr), 0);
        }
        ASSERT_TRUE(fs::exists(stored)) << stored;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string path;
    fs::path stored;
};

TEST_P(SettingsLayout, TheOptionsSavedIntoAnEmptyFolderGiveTheStoredBytes) {
    Settings options = GetParam().options();
    ASSERT_EQ(saveSettings(options, path, frameOf(options), nullptr), 0);
    EXPECT_EQ(bytesOf(path), bytesOf(stored));
}

TEST_P(SettingsLayout, AStoredProfileReadsEveryValueAndWritesBackTheSameBytes) {
    fs::copy_file(stored, path);
    Settings loaded;
    loadSettings(loaded, path, nullptr);
    EXPECT_TRUE(loaded == GetParam().options());

    // Written back whole, and as a session that changed nothing writes it.
    Settings whole = loaded;
    ASSERT_EQ(saveSettings(whole, path, frameOf(loaded), nullptr), 0);
    EXPECT_EQ(bytesOf(path), bytesOf(stored));
    Settings merged = loaded;
    ASSERT_EQ(saveSettings(merged, path, frameOf(loaded), nullptr, &loaded), 0);
    EXPECT_EQ(bytesOf(path), bytesOf(stored));
    EXPECT_TRUE(merged == loaded);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SettingsLayout, ::testing::ValuesIn(storedProfiles),
                         [](const auto& param) { return param.index == 0 ? "EveryOption" : "Defaults"; });

}  // namespace
}  // namespace velmaroon
