// One whole run of the program by a new user: a new person in a new place is typed
// into the person dialog, the place's coordinates into the place dialog, both are
// saved, and the computed chart stands on screen; a second start recalls the
// person from the file by name.
#include <QImage>
#include <fstream>
#include <iterator>

#include "app/person_dialog.h"
#include "app/main_window.h"
#include "app/commands.h"
#include "app/place_dialog.h"
#include "app/startup.h"
#include "person_dialog_fixture.h"
#include "engine/chart.h"
#include "platform/window_surface.h"
#include "support/scripted_print_backend.h"
#include "app/app_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "platform/qt_platform_internal.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

constexpr int mainWindowId = mainWindowTemplate, personButton = PersonButton, exitItem = MenuExit;

class WholeEntry : public ::testing::Test {
protected:
    void SetUp() override { resetWindowSystem(); }
    void TearDown() override {
        resetWindowSystem();
        settleAfterTest();
        setDataFolder("");
    }
    int start() {
        StartOptions options;
        options.state = &testState();
        options.platform = &testPlatform();
        options.dataFolder = dataFolder;
        options.printBackend = &printer;
        return runProgram({}, options);
    }
    std::string read(const char* name) const {
        std::ifstream in(dataFolder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TemporaryFolder home;
    std::string dataFolder = home.file("Velmaroon");
    ScriptedPrintBackend printer;
};

// Dark pixels of the drawing area of the main window, right of the tool strip.
int darkPixels() {
    finishWindowDrawing(mainWindow().client);
    const QImage* image = QtPlatform::instance()->backingImage(mainWindow().client);
    if (!image) return 0;
    int dark = 0;
    for (int y = 0; y < image->height(); ++y)
        for (int x = testState().page.toolbarWidth; x < image->width(); ++x)
            if (qGray(image->pixel(x, y)) < 100) ++dark;
    return dark;
}

TEST_F(WholeEntry, ANewPersonInANewPlaceFromTheNameToTheChartOnScreen) {
    const String name("Dani\x89lle");  // Daniëlle
    ScriptedUser user;
    user.when(mainWindowId)
        .run([] { EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon")); })
        .click(personButton)
        .run([&] {
            const AppState& s = testState();
            EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon van ") + name);
            EXPECT_EQ(s.currentView, Report);
            EXPECT_EQ(s.natalChart.status, validStatus);
            EXPECT_EQ(s.natalChart.name, name);
            // The chart of the typed birth data, computed on its own.
            ChartRecord expected;
            expected.name = name;
            expected.day = 3;
            expected.month = 6;
            expected.year = 1975;
            expected.localTime = 23 * 60 + 10;
            expected.latitude = 51 * 60 + 41;
            expected.longitude = -(5 * 60 + 19);
            expected.zoneOffset = -120;
            expected.houseSystem = s.natalChart.houseSystem;
            computeChart(expected);
            EXPECT_EQ(s.natalChart.latitude, expected.latitude);
            EXPECT_EQ(s.natalChart.longitude, expected.longitude);
            EXPECT_EQ(s.natalChart.zoneOffset, expected.zoneOffset);
            EXPECT_EQ(s.natalChart.points[Sun], expected.points[Sun]);
            EXPECT_GT(s.natalChart.points[Sun], 7000);  // in Gemini, about 12°
            EXPECT_LT(s.natalChart.points[Sun], 7500);
            EXPECT_EQ(s.natalChart.cusps[1], expected.cusps[1]);
            // the report stands in the drawing area: dark strokes of its text
            processPendingEvents();
            EXPECT_GT(darkPixels(), 2000);
            saveScreenshot(mainWindow(), "whole_entry_report");
        })
        .menu(exitItem);
    user.when(personDialogId)
        .type(person::nameField, name)
        .type(person::placeField, "'s-Hertogenbosch")
        .type(person::dateField, "3-6-1975")
        .leave()
        .run([] { EXPECT_EQ(fieldText(personDialog(), person::dateField), String("3 Juni 1975")); })
        .type(person::timeField, "23:10")
        .click(person::womanButton)  // Vrouw
        .click(person::saveButton);  // Save
    user.when(placeDialogId)         // the place is in no file yet
        .run([] { EXPECT_EQ(fieldText(placeDialog(), placeControl::name), String("'s-Hertogenbosch")); })
        .clear(placeControl::latitude)
        .type(placeControl::latitude, "51 41")
        .clear(placeControl::longitude)
        .type(placeControl::longitude, "5 19")
        .clear(placeControl::zone)
        .type(placeControl::zone, "-2")
        .click(placeControl::saveButton);  // Save
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(read("velto.loc"), "'s-Hertogenbosch*3101,-319*-120\n");
    EXPECT_EQ(read("velto.bse"), "Dani\x89lle*3,6,1975*1390*'s-Hertogenbosch*3101,-319*-120*V\n");

    // The next start: typing the name recalls everything; "OK" asks nothing.
    ScriptedUser again;
    again.when(mainWindowId)
        .click(personButton)
        .run([] {
            EXPECT_EQ(testState().natalChart.localTime, 1390);
            EXPECT_EQ(testState().natalChart.longitude, -319);
        })
        .menu(exitItem);
    again.when(personDialogId).type(person::nameField, "dani\x89lle").click(person::okButton);
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(again.ok()) << again.report();
}

}  // namespace
}  // namespace velmaroon::testing
