// The map window and the map definition dialog: the click conversion with its
// truncation, press and release, the title under the pointer, the test run that
// changes nothing, the picture file rules and the edges kept in the profile.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "app/dialog_cancel.h"
#include "app/embedded_resources.h"
#include "app/map_window.h"
#include "data/settings.h"
#include "person_dialog_fixture.h"
#include "base/profile.h"
#include "base/image.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"
#include "runtime/window.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using map_definition::fileField, map_definition::searchButton, map_definition::fileList, map_definition::leftField,
    map_definition::rightField, map_definition::topField, map_definition::bottomField, map_definition::okButton;

class MapTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        registerMapWindowClass();
        testState().mapImage = builtInMapImage();
    }
    // A copy of the built-in picture as a file of the user's.
    std::string pictureFile(const char* name) {
        const auto bytes = embeddedResource("builtin_map.bmp");
        writeFile(name, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return path(name);
    }
    void storeExtent(const std::string& key, std::array<std::int16_t, 4> extent) {
        const ProfileHandle profile = openProfile(path(settingsFileName));
        writeNumbers(profile, String("Map"), String(key), extent.data(), 2, 4);
        closeProfile(profile);
    }
    std::array<std::int16_t, 4> storedExtent(const std::string& key) {
        std::array<std::int16_t, 4> extent{};
        const ProfileHandle profile = openProfile(path(settingsFileName));
        readNumbers(profile, String("Map"), String(key), extent.data(), 2, 4);
        closeProfile(profile);
        return extent;
    }
};

void mouse(Message message, int x, int y) { sendMessage(mapWindow().client, message, packParam(x, y)); }
ChartRecord& chart() { return editedChart(); }
std::array<std::int16_t, 4> extent() {
    const auto& e = testState().settings.mapExtent;
    return {e[0], e[1], e[2], e[3]};
}

using MapWindow = MapTest;
using MapDefinition = MapTest;

TEST_F(MapWindow, APressAndReleaseAtTheLowerLeftPixelStoresTheLowerLeftCorner) {
    ScriptedUser user;
    user.when(mapWindowId).run([] {
        EXPECT_EQ(getProperty(mapWindow(), property::width), 520);  // as large as the picture
        EXPECT_EQ(getProperty(mapWindow(), property::height), 636);
        mouse(WM_MOUSEMOVE, 0, 0);
        EXPECT_EQ(getTextProperty(mapWindow()), String("03'12O - 50'35N"));
        mouse(WM_BUTTON1UP, 10, 10);  // no press before it: nothing
        EXPECT_NE(mapWindow().window, 0u);
        EXPECT_EQ(chart().longitude, notSet);
        saveScreenshot(mapWindow(), "map_window");
        mouse(WM_BUTTON1DOWN, 0, 0);
        mouse(WM_BUTTON1UP, 0, 0);
    });
    pickFromMap(testState(), desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().longitude, -192);
    EXPECT_EQ(chart().latitude, 3035);
    // The far edges of the picture are the other two corners.
    const MapPoint corner = MapScale(testState().settings.mapExtent, 520, 636).pointAt(520, 636);
    EXPECT_EQ(corner.longitude, -452);
    EXPECT_EQ(corner.latitude, 3230);
}

TEST_F(MapWindow, AClickIsTruncatedTowardZero) {
    const std::int16_t edges[4] = {-200, -564, 3230, 3035};  // -0.7 arc minutes a pixel
    std::copy(std::begin(edges), std::end(edges), testState().settings.mapExtent);
    ScriptedUser user;
    user.when(mapWindowId).run([] {
        mouse(WM_BUTTON1DOWN, 1, 0);
        mouse(WM_BUTTON1UP, 1, 0);  // exactly -200.7
    });
    pickFromMap(testState(), desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().longitude, -200);
}

// Each map window starts without a press: a press left behind in a window that
// was closed does not turn a later release into a click.
TEST_F(MapWindow, APressInAClosedWindowDoesNotCountInTheNext) {
    ScriptedUser user;
    user.when(mapWindowId).run([] {
        mouse(WM_BUTTON1DOWN, 5, 5);
        closeWindow(mapWindow(), 0);
    });
    user.when(mapWindowId).run([] {
        mouse(WM_BUTTON1UP, 0, 0);
        EXPECT_NE(mapWindow().window, 0u);  // still open: a release alone is no click
        closeWindow(mapWindow(), 0);
    });
    pickFromMap(testState(), desktopDescriptor());
    pickFromMap(testState(), desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().longitude, notSet);
}

TEST_F(MapWindow, TheTitleNamesTheHemispheres) {
    EXPECT_EQ(mapTitle({0, 0}), String("00'00W - 00'00N"));
    EXPECT_EQ(mapTitle({-307, 3125}), String("05'07O - 52'05N"));
    EXPECT_EQ(mapTitle({4136, -727}), String("68'56W - 12'07Z"));
    EXPECT_EQ(mapTitle({30000, 3125}), String(" - 52'05N"));  // beyond the form of an angle
}

TEST_F(MapWindow, ATestRunAndAWindowClosedByItsBoxOrEscapeChangeNothing) {
    chart().latitude = 3125;
    chart().longitude = -307;
    chart().zoneOffset = -60;
    ScriptedUser user;
    user.when(mapWindowId).run([] {
        mouse(WM_BUTTON1DOWN, 100, 100);
        mouse(WM_BUTTON1UP, 100, 100);
    });
    user.when(mapWindowId).close();
    user.when(mapWindowId).run([] { mouse(WM_BUTTON1DOWN, 100, 100); }).key(VK_ESC);
    // The idle wait of a window left open is a problem: Escape must end the map at once.
    user.setIdleTimeout(300);
    testMap(testState());
    pickFromMap(testState(), desktopDescriptor());
    pickFromMap(testState(), desktopDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(chart().latitude, 3125);
    EXPECT_EQ(chart().longitude, -307);
    EXPECT_EQ(chart().zoneOffset, -60);
}

TEST_F(MapWindow, AMissingOrUnreadablePictureFileFallsBackToTheBuiltInMap) {
    AppState& s = testState();
    writeFile("kapot.bmp", "BM no picture");
    for (const std::string& name : {path("weg.bmp"), path("kapot.bmp"), std::string("*")}) {
        SCOPED_TRACE(name);
        s.settings.mapBitmapFile = String(name);
        s.settings.mapExtent[0] = 1;
        s.mapImage = Image();
        loadMapAtStart(s);
        EXPECT_EQ(s.settings.mapBitmapFile, String("*"));
        EXPECT_EQ(extent(), (std::array<std::int16_t, 4>{-192, -452, 3230, 3035}));
        // The map window shows the built-in picture, decoded when it opens if not before.
        ScriptedUser user;
        user.when(mapWindowId).run([] {
            EXPECT_EQ(getProperty(mapWindow(), property::width), 520);
            EXPECT_EQ(getProperty(mapWindow(), property::height), 636);
            mouse(WM_BUTTON1DOWN, 0, 0);
            mouse(WM_BUTTON1UP, 0, 0);
        });
        pickFromMap(testState(), desktopDescriptor());
        EXPECT_TRUE(user.ok()) << user.report();
        EXPECT_EQ(chart().longitude, -192);
        EXPECT_EQ(chart().latitude, 3035);
        EXPECT_EQ(imageSize(s.mapImage), (ImageSize{520, 636}));
    }
    s.settings.mapBitmapFile = String(pictureFile("eigen.bmp"));
    s.settings.mapExtent[0] = 1;
    loadMapAtStart(s);
    EXPECT_EQ(s.settings.mapBitmapFile, String(path("eigen.bmp")));
    EXPECT_EQ(s.settings.mapExtent[0], 1);  // the file keeps its own edges
}

TEST_F(MapDefinition, TheFileNameGetsTheBitmapExtensionAndAnUnknownOrEmptyNameGivesTheBuiltInMap) {
    const std::string kaart = pictureFile("kaart.bmp");
    storeExtent(kaart, {-100, -500, 3300, 3000});
    const std::string base = kaart.substr(0, kaart.size() - 4);
    std::filesystem::create_directory(path("kaarten.oud"));
    const std::string dotted = pictureFile("kaarten.oud/europa.bmp");
    ScriptedUser user;
    user.when(mapDefinitionId)
        .run([] {
            EXPECT_EQ(fieldText(mapDefinitionDialog(), fileField), String("*"));
            EXPECT_EQ(fieldText(mapDefinitionDialog(), leftField), String("-192"));
            saveScreenshot(mapDefinitionDialog(), "map_definition");
        })
        .clear(fileField)
        .type(fileField, String(base + ".gif"))
        .leave()
        .run([&] {
            EXPECT_EQ(testState().settings.mapBitmapFile, String(kaart));
            EXPECT_EQ(fieldText(mapDefinitionDialog(), fileField), String(kaart));
            EXPECT_EQ(extent(), (std::array<std::int16_t, 4>{-100, -500, 3300, 3000}));
            EXPECT_EQ(fieldText(mapDefinitionDialog(), rightField), String("-500"));
        })
        .clear(fileField)
        .type(fileField, String(path("nergens")))
        .leave()
        .run([] {
            EXPECT_EQ(testState().settings.mapBitmapFile, String("*"));
            EXPECT_EQ(fieldText(mapDefinitionDialog(), fileField), String("*"));
            EXPECT_EQ(extent(), (std::array<std::int16_t, 4>{-192, -452, 3230, 3035}));
        })
        .clear(fileField)
        .type(fileField, String(base))  // no extension: ".bmp" appended
        .leave()
        .run([&] { EXPECT_EQ(testState().settings.mapBitmapFile, String(kaart)); })
        .clear(fileField)
        .type(fileField, String(dotted.substr(0, dotted.size() - 4)))  // a '.' in a folder's name is no extension
        .leave()
        .run([&] { EXPECT_EQ(testState().settings.mapBitmapFile, String(dotted)); })
        .clear(fileField)
        .leave()
        .run([] {
            EXPECT_EQ(fieldText(mapDefinitionDialog(), fileField), String("*"));
            EXPECT_EQ(fieldText(mapDefinitionDialog(), topField), String("3230"));
        })
        .click(okButton);
    defineMap(testState());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(MapDefinition, NewEdgesAreStoredUnderTheFileAndTheListOffersOnlyExistingFiles) {
    const std::string kaart = pictureFile("kaart.bmp");
    const std::string weg = pictureFile("weg.bmp");
    storeExtent(weg, {1, 2, 3, 4});
    std::filesystem::remove(weg);
    storeExtent(kaart, {-100, -500, 3300, 3000});
    ScriptedUser user;
    user.when(mapDefinitionId)
        .run([&] {
            const WindowDescriptor list = findChild(mapDefinitionDialog(), fileList, "");
            EXPECT_EQ(getProperty(list, property::itemCount), 1);  // not "*", "Bitmap" or the deleted file
            EXPECT_EQ(itemText(list, 0), String(kaart));
        })
        .choose(fileList, 0)
        .run([&] {
            EXPECT_EQ(fieldText(mapDefinitionDialog(), fileField), String(kaart));
            EXPECT_EQ(fieldText(mapDefinitionDialog(), bottomField), String("3000"));
        })
        .clear(leftField)
        .type(leftField, "-150")
        .clear(bottomField)
        .type(bottomField, "2990")
        .click(okButton);
    testState().settings.mapExtent[0] = -192;  // the built-in map's edges go under "*" when the dialog opens
    defineMap(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(storedExtent(kaart), (std::array<std::int16_t, 4>{-150, -500, 3300, 2990}));
    EXPECT_EQ(storedExtent("*"), (std::array<std::int16_t, 4>{-192, -452, 3230, 3035}));
    String bitmap;
    const ProfileHandle profile = openProfile(path(settingsFileName));
    readTexts(profile, String("Map"), String("Bitmap"), &bitmap, 1);
    closeProfile(profile);
    EXPECT_EQ(bitmap, String(kaart));

    // Opened again, the dialog shows what was stored.
    ScriptedUser again;
    again.when(mapDefinitionId)
        .run([] { EXPECT_EQ(fieldText(mapDefinitionDialog(), leftField), String("-150")); })
        .click(okButton);
    defineMap(testState());
    EXPECT_TRUE(again.ok()) << again.report();
}

TEST_F(MapDefinition, ZoekenTakesTheChosenFileAsItIsNamedAndANameOfNoFileGivesTheBuiltInMap) {
    const std::string chosen = pictureFile("Kaart Zeeland.BMP");  // capitals kept: the file system tells them apart
    ScriptedUser user;
    user.answerFileDialog(String(chosen));
    user.answerFileDialog(String(path("weg.bmp")));
    user.when(mapDefinitionId)
        .clear(leftField)
        .type(leftField, "-10")
        .click(searchButton)
        .run([&] {
            EXPECT_EQ(testState().settings.mapBitmapFile, String(chosen));
            EXPECT_EQ(fieldText(mapDefinitionDialog(), fileField), String(chosen));
            EXPECT_EQ(testState().settings.mapExtent[0], -10);  // the fields keep their values
        })
        .click(searchButton)
        .run([] {
            EXPECT_EQ(testState().settings.mapBitmapFile, String("*"));
            EXPECT_EQ(fieldText(mapDefinitionDialog(), leftField), String("-192"));
        })
        .click(okButton);
    defineMap(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    ASSERT_EQ(user.fileDialogTitles().size(), 2u);
    EXPECT_EQ(user.fileDialogTitles()[0], "Open File");
}

TEST_F(MapDefinition, AFileChosenWithZoekenKeepsItsCapitalExtensionWhenTheFieldIsLeft) {
    const std::string chosen = pictureFile("EUROPA.BMP");
    storeExtent(chosen, {-100, -500, 3300, 3000});
    ScriptedUser user;
    user.answerFileDialog(String(chosen));
    user.when(mapDefinitionId)
        .click(searchButton)
        .focus(fileField)
        .leave()
        .run([&] {
            EXPECT_EQ(testState().settings.mapBitmapFile, String(chosen));
            EXPECT_EQ(fieldText(mapDefinitionDialog(), fileField), String(chosen));
            EXPECT_EQ(fieldText(mapDefinitionDialog(), leftField), String("-100"));  // its own edges
        })
        .clear(fileField)
        .type(fileField, String(chosen.substr(0, chosen.size() - 4)))  // typed without: only ".BMP" is there
        .leave()
        .run([&] { EXPECT_EQ(testState().settings.mapBitmapFile, String(chosen)); })
        .click(okButton);
    defineMap(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty());
}

TEST_F(MapDefinition, AFileThatIsNoReadablePictureIsReportedEachWayItIsChosen) {
    writeFile("kapot.bmp", "BM no picture");
    const std::string broken = path("kapot.bmp");
    storeExtent(broken, {1, 2, 3, 4});  // so that the list offers it
    struct Way {
        const char* name;
        std::function<void(ScriptedUser&, ScriptedUser::Script&)> choose;
    };
    const Way ways[] = {
        {"typed",
         [&](ScriptedUser&, ScriptedUser::Script& s) { s.clear(fileField).type(fileField, String(broken)).leave(); }},
        {"Zoeken",
         [&](ScriptedUser& u, ScriptedUser::Script& s) {
             u.answerFileDialog(String(broken));
             s.click(searchButton);
         }},
        {"list", [](ScriptedUser&, ScriptedUser::Script& s) { s.choose(fileList, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        testState().settings.mapBitmapFile = String("*");
        ScriptedUser user;
        ScriptedUser::Script& script = user.when(mapDefinitionId);
        way.choose(user, script);
        script.settle()
            .run([] {
                EXPECT_EQ(testState().settings.mapBitmapFile, String("*"));
                EXPECT_EQ(fieldText(mapDefinitionDialog(), fileField), String("*"));
            })
            .click(okButton);
        defineMap(testState());
        EXPECT_TRUE(user.ok()) << user.report();
        ASSERT_EQ(user.errorBoxes().size(), 1u);
        EXPECT_NE(user.errorBoxes()[0].find("kapot.bmp"), std::string::npos) << user.errorBoxes()[0];
        EXPECT_NE(user.errorBoxes()[0].find("kan niet worden gelezen"), std::string::npos) << user.errorBoxes()[0];
    }
}

TEST_F(MapDefinition, EscapeLeavesTheMapTheEdgesAndTheSettingsFileAsTheyWere) {
    keepStateAcrossDialogs(testState());
    const std::string kaart = pictureFile("kaart.bmp");
    storeExtent(kaart, {-100, -500, 3300, 3000});
    const std::string profileBefore = readFile(settingsFileName);
    ScriptedUser user;
    user.when(mapDefinitionId)
        .choose(fileList, 0)
        .clear(leftField)
        .type(leftField, "-150")
        .run([&] { EXPECT_EQ(testState().settings.mapBitmapFile, String(kaart)); })
        .key(VK_ESC);
    defineMap(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(testState().settings.mapBitmapFile, String("*"));
    EXPECT_EQ(extent(), (std::array<std::int16_t, 4>{-192, -452, 3230, 3035}));
    EXPECT_EQ(readFile(settingsFileName), profileBefore);  // not even the edges written on opening
}

// A pipe in the place of the settings file is neither waited for when the dialog
// opens nor replaced when it is cancelled.
TEST_F(MapDefinition, APipeInThePlaceOfTheSettingsFileIsLeftAlone) {
    keepStateAcrossDialogs(testState());
    std::filesystem::remove(path(settingsFileName));
    ASSERT_EQ(::mkfifo(path(settingsFileName).c_str(), 0600), 0);
    ::alarm(60);  // a dialog that waits for a writer fails the test instead of holding it
    ScriptedUser user;
    user.when(mapDefinitionId).key(VK_ESC);
    defineMap(testState());
    ::alarm(0);
    EXPECT_TRUE(user.ok()) << user.report();
    struct stat info {};
    ASSERT_EQ(::stat(path(settingsFileName).c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
}  // namespace velmaroon::testing
