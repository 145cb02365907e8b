#include "data/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "base/profile.h"
#include "base/strings.h"

namespace velmaroon {
namespace {

namespace fs = std::filesystem;

int rebuildCalls = 0;
// Stands in for the aspect table: counts the calls and, like the first call at
// start-up, fills orbs that are all zero.
void fakeRebuild(std::int16_t (&orbs)[settingsAspectRows]) {
    ++rebuildCalls;
    int sum = 0;
    for (std::int16_t orb : orbs) sum += orb;
    if (sum == 0)
        for (int k = 0; k < 12; ++k) orbs[k] = 750;
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmaroon-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = (folder / settingsFileName).string();
        rebuildCalls = 0;
    }
    void TearDown() override { fs::remove_all(folder); }

    static Settings fresh() { return Settings{}; }

    // A profile with a correct version and window position, plus whatever the test adds.
    ProfileHandle startProfile(std::int16_t version = 25) {
        const ProfileHandle h = openProfile(path);
        EXPECT_NE(h, 0u);
        writeNumbers(h, "Version", "No", &version, 2, 1);
        const std::int16_t frame[4] = {10, 20, 40, 300};
        writeNumbers(h, "Positie", "X", &frame[0], 2, 1);
        writeNumbers(h, "Positie", "Y", &frame[1], 2, 1);
        writeNumbers(h, "Positie", "W", &frame[2], 2, 1);
        writeNumbers(h, "Positie", "H", &frame[3], 2, 1);
        return h;
    }

    fs::path folder;
    std::string path;
};

TEST_F(SettingsFile, RoundTripThroughTheFile) {
    Settings state = fresh();
    state.showHypotheticals = 1;
    state.wheelPlanetAspectsOnly = 1;
    state.houseSystem = 0x0105;  // Koch, sidereal
    state.solarArcMethod = 2;
    state.precessedReturns = 1;
    state.progressedHouses = 1;
    state.zoneRules = 0;  // on by default: off must come back
    state.colourMode = 0;
    state.editorProgram = "/usr/bin/gedit --new-window";
    state.harmonicNumber = 7;
    state.relationshipMethod = 1;
    for (int k = 0; k < 13; ++k) state.orbs[k] = static_cast<std::int16_t>(100 + 50 * k);
    for (int k = 0; k < 13; ++k) state.aspectLineTypes[k] = static_cast<std::int16_t>(k % 8);
    state.mapBitmapFile = "/home/an/kaarten/europa \x82.bmp";
    const std::int16_t extent[4] = {-500, -400, 4000, 3000};
    for (int i = 0; i < 4; ++i) state.mapExtent[i] = extent[i];
    state.minorAspects = 1;
    const std::int16_t minorOrbs[settingsMinorAspects] = {150, 250, 350, 450, 120, 130};
    for (int m = 0; m < settingsMinorAspects; ++m) state.minorOrbs[m] = minorOrbs[m];
    state.extraOrbs[0] = 200;
    state.extraOrbs[1] = 300;

    saveSettings(state, path, WindowFrame{-12, 34, 800, 600}, fakeRebuild);
    EXPECT_EQ(rebuildCalls, 1);

    Settings loaded = fresh();
    loadSettings(loaded, path, fakeRebuild);
    EXPECT_EQ(rebuildCalls, 2);
    EXPECT_EQ(loaded.savedX, -12);
    EXPECT_EQ(loaded.savedY, 34);
    EXPECT_EQ(loaded.savedWidth, 800);
    EXPECT_EQ(loaded.savedHeight, 600);
    EXPECT_EQ(loaded.showHypotheticals, 1);
    EXPECT_EQ(loaded.wheelPlanetAspectsOnly, 1);
    EXPECT_EQ(loaded.houseSystem, 0x0105);
    EXPECT_EQ(loaded.solarArcMethod, 2);
    EXPECT_EQ(loaded.precessedReturns, 1);
    EXPECT_EQ(loaded.progressedHouses, 1);
    EXPECT_EQ(loaded.zoneRules, 0);
    EXPECT_EQ(loaded.colourMode, 0);
    EXPECT_EQ(loaded.editorProgram, state.editorProgram);
    EXPECT_EQ(loaded.harmonicNumber, 7);
    EXPECT_EQ(loaded.relationshipMethod, 1);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(loaded.orbs[k], state.orbs[k]) << k;
        EXPECT_EQ(loaded.aspectLineTypes[k], state.aspectLineTypes[k]) << k;
    }
    EXPECT_EQ(loaded.orbs[12], 0);  // the 13th entries are not stored
    EXPECT_EQ(loaded.aspectLineTypes[12], 0);
    EXPECT_EQ(loaded.mapBitmapFile, state.mapBitmapFile);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded.mapExtent[i], extent[i]);
    EXPECT_EQ(loaded.minorAspects, 1);
    for (int m = 0; m < settingsMinorAspects; ++m) EXPECT_EQ(loaded.minorOrbs[m], minorOrbs[m]) << m;
    EXPECT_EQ(loaded.extraOrbs[0], 200);
    EXPECT_EQ(loaded.extraOrbs[1], 300);

    // The stored layout: exact sizes, little-endian.
    const ProfileHandle h = openProfile(path);
    std::int16_t version = 0;
    EXPECT_EQ(readNumbers(h, "Version", "No", &version, 2, 1), 0);
    EXPECT_EQ(version, 25);
    unsigned char huis[4] = {};
    EXPECT_EQ(readNumbers(h, "Options", "Huis", huis, 1, 4), 0);
    EXPECT_EQ(huis[0], 0x05);
    EXPECT_EQ(huis[1], 0x01);
    std::int16_t minorStored[settingsMinorAspects] = {};
    EXPECT_EQ(readNumbers(h, "Aspect", "KleinRange", minorStored, 2, settingsMinorAspects), 0);
    EXPECT_EQ(minorStored[3], 450);
    std::int16_t extraStored[settingsExtraOrbPoints] = {};
    EXPECT_EQ(readNumbers(h, "Aspect", "ZonMaan", extraStored, 2, settingsExtraOrbPoints), 0);
    EXPECT_EQ(extraStored[1], 300);
    EXPECT_EQ(listKeys(h, "Aspect"), String("Range,LineType,KleinRange,ZonMaan"));
    EXPECT_EQ(listKeys(h, "Options"),
              String("Hypoth,Plasp,Huis,Solar,Precessed,ProgHuizen,Tijdzones,Kleurmode,Editor,ChironLilith,Efemeride,"
                     "KleineAsp"));
    closeProfile(h);
}

TEST_F(SettingsFile, RebuildRunsBeforeTheOrbsAreWritten) {
    Settings state = fresh();  // orbs still all zero: the rebuild fills them
    saveSettings(state, path, WindowFrame{}, fakeRebuild);
    const ProfileHandle h = openProfile(path);
    std::int16_t orbs[12] = {};
    EXPECT_EQ(readNumbers(h, "Aspect", "Range", orbs, 2, 12), 0);
    EXPECT_EQ(orbs[0], 750);
    closeProfile(h);
}

TEST_F(SettingsFile, UnusableProfilesKeepTheDefaults) {
    const Settings defaults = fresh();
    const auto expectDefaults = [&](const Settings& s, const char* what) {
        EXPECT_EQ(s.showHypotheticals, defaults.showHypotheticals) << what;
        EXPECT_EQ(s.houseSystem, defaults.houseSystem) << what;
        EXPECT_EQ(s.harmonicNumber, defaults.harmonicNumber) << what;
        EXPECT_EQ(s.editorProgram, defaults.editorProgram) << what;
        EXPECT_EQ(s.mapBitmapFile, defaults.mapBitmapFile) << what;
        EXPECT_EQ(s.mapExtent[0], defaults.mapExtent[0]) << what;
    };
    const std::int16_t one = 1;
    const std::int16_t seven = 7;

    {  // No profile at all.
        Settings s = fresh();
        loadSettings(s, path, fakeRebuild);
        expectDefaults(s, "no file");
        EXPECT_EQ(rebuildCalls, 1);
        EXPECT_EQ(s.savedWidth, 0);
        EXPECT_FALSE(fs::exists(path));  // reading never creates it
    }
    {  // Another version: nothing is used.
        ProfileHandle h = startProfile(24);
        writeNumbers(h, "Options", "Hypoth", &one, 2, 1);
        closeProfile(h);
        Settings s = fresh();
        loadSettings(s, path, fakeRebuild);
        expectDefaults(s, "version 24");
        EXPECT_EQ(s.savedX, 0);
        EXPECT_EQ(rebuildCalls, 2);  // the bands are synchronised all the same
    }
    {  // A missing window key stops loading before the options.
        fs::remove(path);
        ProfileHandle h = openProfile(path);
        const std::int16_t v = 25;
        writeNumbers(h, "Version", "No", &v, 2, 1);
        writeNumbers(h, "Positie", "X", &one, 2, 1);
        writeNumbers(h, "Positie", "Y", &one, 2, 1);
        writeNumbers(h, "Positie", "W", &one, 2, 1);  // no "H"
        writeNumbers(h, "Options", "Hypoth", &one, 2, 1);
        writeNumbers(h, "Param", "Harms", &seven, 2, 1);
        closeProfile(h);
        Settings s = fresh();
        loadSettings(s, path, fakeRebuild);
        expectDefaults(s, "no H");
        EXPECT_EQ(s.savedX, 1);
    }
    {  // A saved profile cut in half.
        Settings full = fresh();
        full.harmonicNumber = 9;
        saveSettings(full, path, WindowFrame{1, 2, 300, 400}, fakeRebuild);
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
        Settings s = fresh();
        loadSettings(s, path, fakeRebuild);
        expectDefaults(s, "cut in half");
        EXPECT_EQ(s.savedWidth, 0);
    }
}

TEST_F(SettingsFile, SingleValuesThatAreIgnored) {
    ProfileHandle h = startProfile();
    const std::int16_t shortHouse = 5;  // 16 bits where 32 are stored
    writeNumbers(h, "Options", "Huis", &shortHouse, 2, 1);
    const String empty("");
    writeTexts(h, "Options", "Editor", &empty, 1);
    const std::int16_t fewOrbs[6] = {1, 2, 3, 4, 5, 6};
    writeNumbers(h, "Aspect", "Range", fewOrbs, 2, 6);
    const std::int16_t harms = 5;
    writeNumbers(h, "Param", "Harms", &harms, 2, 1);
    closeProfile(h);

    Settings s = fresh();
    loadSettings(s, path, nullptr);
    EXPECT_EQ(s.houseSystem, 8);
    EXPECT_EQ(s.editorProgram, String("E.EXE"));
    EXPECT_EQ(s.orbs[0], 0);
    EXPECT_EQ(s.harmonicNumber, 5);  // the others are read
    EXPECT_EQ(s.savedWidth, 40);
    EXPECT_EQ(s.savedHeight, 300);
}

TEST_F(SettingsFile, EachBitmapKeepsItsExtent) {
    Settings state = fresh();
    saveSettings(state, path, WindowFrame{}, nullptr);  // the built-in map "*"
    state.mapBitmapFile = "europa.bmp";
    const std::int16_t europe[4] = {-600, -2400, 2400, 4200};
    for (int i = 0; i < 4; ++i) state.mapExtent[i] = europe[i];
    saveSettings(state, path, WindowFrame{}, nullptr);

    ProfileHandle h = openProfile(path);
    EXPECT_EQ(listKeys(h, "Map"), String("Bitmap,*,europa.bmp"));
    std::int16_t builtIn[4] = {};
    EXPECT_EQ(readNumbers(h, "Map", "*", builtIn, 2, 4), 0);
    EXPECT_EQ(builtIn[0], -192);
    EXPECT_EQ(builtIn[3], 3035);
    closeProfile(h);

    Settings loaded = fresh();
    loadSettings(loaded, path, nullptr);
    EXPECT_EQ(loaded.mapBitmapFile, String("europa.bmp"));
    EXPECT_EQ(loaded.mapExtent[1], -2400);

    // Without a "Bitmap" entry the extent of the built-in map is read.
    h = openProfile(path);
    const String none("");
    writeTexts(h, "Map", "Bitmap", &none, 1);  // an empty name counts as none
    closeProfile(h);
    Settings builtInState = fresh();
    loadSettings(builtInState, path, nullptr);
    EXPECT_EQ(builtInState.mapBitmapFile, String("*"));
    EXPECT_EQ(builtInState.mapExtent[1], -452);
}

// Each session writes only what it changed: what another session saved meanwhile
// on the same data folder is kept, also when all of them save at the same moment
// (a logout ends every session at once). Real processes, each with its own copy.
TEST_F(SettingsFile, SessionsSavingAtOnceEachKeepWhatTheOthersChanged) {
    struct Change {
        const char* what;
        void (*apply)(Settings&);
        bool (*kept)(const Settings&);
    };
    const Change changes[] = {
        {"house system", [](Settings& s) { s.houseSystem = Koch; },
         [](const Settings& s) { return s.houseSystem == Koch; }},
        {"harmonic", [](Settings& s) { s.harmonicNumber = 5; },
         [](const Settings& s) { return s.harmonicNumber == 5; }},
        {"solar arc", [](Settings& s) { s.solarArcMethod = 2; },
         [](const Settings& s) { return s.solarArcMethod == 2; }},
        {"colours", [](Settings& s) { s.colourMode = 0; }, [](const Settings& s) { return s.colourMode == 0; }},
        {"orbs", [](Settings& s) { s.orbs[3] = 444; },
         [](const Settings& s) { return s.orbs[3] == 444 && s.orbs[2] == 750; }},
        {"map",
         [](Settings& s) {
             s.mapBitmapFile = "europa.bmp";
             s.mapExtent[0] = 7;
         },
         [](const Settings& s) { return s.mapBitmapFile == String("europa.bmp") && s.mapExtent[0] == 7; }},
    };
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        Settings first;
        saveSettings(first, path, WindowFrame{1, 2, 300, 200}, fakeRebuild);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> sessions;
        for (const Change& change : changes) {
            const pid_t session = ::fork();
            ASSERT_GE(session, 0);
            if (session == 0) {
                ::close(start[1]);
                Settings atStart;
                loadSettings(atStart, path, fakeRebuild);
                Settings now = atStart;
                change.apply(now);
                char go;
                (void)!::read(start[0], &go, 1);  // every session saves at once
                ::_exit(saveSettings(now, path, WindowFrame{1, 2, 300, 200}, fakeRebuild, &atStart) == 0 ? 0 : 1);
            }
            sessions.push_back(session);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (pid_t session : sessions) {
            int status = 0;
            ::waitpid(session, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        Settings saved;
        loadSettings(saved, path, nullptr);
        for (const Change& change : changes) EXPECT_TRUE(change.kept(saved)) << change.what;
        EXPECT_EQ(saved.relationshipMethod, 0);  // changed by none
    }
}

// The map's picture and its edges are one option: a session that moved only the
// edges of its map keeps its picture with them, and one that changed neither
// takes both from the other session.
TEST_F(SettingsFile, TheMapsPictureAndEdgesMergeAsOneOption) {
    const Settings atStart;
    Settings other;
    other.mapBitmapFile = "europa.bmp";
    other.mapExtent[0] = -900;
    Settings movedEdges;
    movedEdges.mapExtent[2] = 4000;
    const Settings mine = mergedSettings(atStart, movedEdges, other);
    EXPECT_EQ(mine.mapBitmapFile, atStart.mapBitmapFile);
    EXPECT_EQ(mine.mapExtent[0], atStart.mapExtent[0]);
    EXPECT_EQ(mine.mapExtent[2], 4000);
    const Settings untouched = mergedSettings(atStart, atStart, other);
    EXPECT_EQ(untouched.mapBitmapFile, String("europa.bmp"));
    EXPECT_EQ(untouched.mapExtent[0], -900);
}

TEST_F(SettingsFile, WithoutTheStartOfTheSessionEveryOptionIsWritten) {
    Settings other;
    other.houseSystem = Koch;
    saveSettings(other, path, WindowFrame{1, 2, 300, 200}, nullptr);
    Settings mine;
    mine.harmonicNumber = 5;
    const Settings atStart;
    EXPECT_EQ(mergedSettings(atStart, mine, other).houseSystem, Koch);
    saveSettings(mine, path, WindowFrame{1, 2, 300, 200}, nullptr);
    Settings saved;
    loadSettings(saved, path, nullptr);
    EXPECT_EQ(saved.houseSystem, Placidus);
    EXPECT_EQ(saved.harmonicNumber, 5);
}

}  // namespace
}  // namespace velmaroon
