// The options dialog, driven by the scripted user.
#include "options_dialogs_fixture.h"

#include "app/commands.h"
#include "app/map_window.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "state/app_state.h"
#include "view_inputs/view_inputs.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using OptionsDialog = OptionsDialogTest;

TEST_F(OptionsDialog, HouseSystemAndZodiacAreTheTwoBytesOfOneWord) {
    AppState& state = testState();
    state.settings.houseSystem = 256 + Placidus;
    ScriptedUser user;
    user.when(options::templateId)
        .run([&] {
            EXPECT_EQ(propertyOf(options::houseSystemBox, property::itemCount), houseSystemCount);
            EXPECT_EQ(propertyOf(options::houseSystemBox, property::firstSelected), Placidus);
            EXPECT_EQ(textOf(options::houseSystemBox), String("Placidus"));
            EXPECT_EQ(propertyOf(options::zodiacBox, property::firstSelected), 1);
            EXPECT_EQ(textOf(options::zodiacBox), String("Siderisch"));
            EXPECT_EQ(state.workChart.houseSystem, 264);  // the chart being edited follows the option
        })
        .choose(options::houseSystemBox, Koch)
        .run([&] {
            EXPECT_EQ(state.settings.houseSystem, 261);
            EXPECT_EQ(state.workChart.houseSystem, 261);
        })
        .choose(options::zodiacBox, 0)
        .run([&] { EXPECT_EQ(state.settings.houseSystem, Koch); })
        .choose(options::methodBox, 2)
        .run([&] {
            EXPECT_EQ(state.settings.solarArcMethod, 2);
            EXPECT_EQ(textOf(options::methodBox), String("Naibod methode"));
        })
        .click(options::okButton);
    openOptions(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.settings.houseSystem, 5);
}

TEST_F(OptionsDialog, WholeSignsTheAyanamsaTheNightParsAndTheExtraPointsAreChosenInTheDialog) {
    AppState& state = testState();
    state.settings.houseSystem = 256 + Placidus;
    state.settings.showExtraPoints = 0;
    ScriptedUser user;
    user.when(options::templateId)
        .run([&] {
            EXPECT_EQ(propertyOf(options::zodiacBox, property::itemCount), zodiacCount);
            EXPECT_EQ(propertyOf(options::dayNightParsToggle, property::checkState), 0);
            EXPECT_EQ(propertyOf(options::extraPointsToggle, property::checkState), 0);
        })
        .choose(options::houseSystemBox, WholeSign)
        .choose(options::zodiacBox, static_cast<int>(Zodiac::Lahiri))
        .run([&] {
            EXPECT_EQ(textOf(options::houseSystemBox), String("Hele tekens"));
            EXPECT_EQ(textOf(options::zodiacBox), String("Siderisch Lahiri"));
            EXPECT_EQ(state.settings.houseSystem, withZodiac(WholeSign, Zodiac::Lahiri));
        })
        .click(options::dayNightParsToggle)
        .click(options::extraPointsToggle)
        .run([&] {
            EXPECT_EQ(propertyOf(options::dayNightParsToggle, property::checkState), 1);
            EXPECT_EQ(propertyOf(options::extraPointsToggle, property::checkState), 1);
            EXPECT_EQ(state.settings.houseSystem, withZodiac(WholeSign, Zodiac::Lahiri) | dayNightParsBit);
            EXPECT_EQ(state.settings.showExtraPoints, 1);
        })
        // Another house system keeps the zodiac and the part by day and night.
        .choose(options::houseSystemBox, Koch)
        .run([&] { EXPECT_EQ(state.settings.houseSystem, withZodiac(Koch, Zodiac::Lahiri) | dayNightParsBit); })
        .choose(options::zodiacBox, 0)
        .click(options::dayNightParsToggle)
        .click(options::okButton);
    openOptions(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.settings.houseSystem, Koch);
    EXPECT_EQ(state.workChart.houseSystem, Koch);
    EXPECT_EQ(state.settings.showExtraPoints, 1);
}

TEST_F(OptionsDialog, EachToggleFlipsItsOptionAndShowsIt) {
    AppState& state = testState();
    state.settings.colourMode = 1;
    state.settings.showHypotheticals = 0;
    state.settings.wheelPlanetAspectsOnly = 1;
    state.settings.precessedReturns = 0;
    state.settings.progressedHouses = 0;
    ScriptedUser user;
    user.when(options::templateId)
        .run([] {
            EXPECT_EQ(propertyOf(options::colourToggle, property::checkState), 1);
            EXPECT_EQ(propertyOf(options::hypotheticalsToggle, property::checkState), 0);
            EXPECT_EQ(propertyOf(options::planetAspectsToggle, property::checkState), 1);
            EXPECT_EQ(propertyOf(options::precessedToggle, property::checkState), 0);
            EXPECT_EQ(propertyOf(options::progressedHousesToggle, property::checkState), 0);
        })
        .click(options::colourToggle)
        .run([&] {
            EXPECT_EQ(state.settings.colourMode, 0);
            EXPECT_EQ(propertyOf(options::colourToggle, property::checkState), 0);
        })
        .click(options::colourToggle)
        .click(options::hypotheticalsToggle)
        .click(options::planetAspectsToggle)
        .click(options::precessedToggle)
        .click(options::progressedHousesToggle)
        .run([] {
            EXPECT_EQ(propertyOf(options::colourToggle, property::checkState), 1);
            EXPECT_EQ(propertyOf(options::hypotheticalsToggle, property::checkState), 1);
            EXPECT_EQ(propertyOf(options::planetAspectsToggle, property::checkState), 0);
            EXPECT_EQ(propertyOf(options::precessedToggle, property::checkState), 1);
            EXPECT_EQ(propertyOf(options::progressedHousesToggle, property::checkState), 1);
        })
        .click(options::okButton);
    openOptions(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.settings.colourMode, 1);
    EXPECT_EQ(state.settings.showHypotheticals, 1);
    EXPECT_EQ(state.settings.wheelPlanetAspectsOnly, 0);
    EXPECT_EQ(state.settings.precessedReturns, 1);
    EXPECT_EQ(state.settings.progressedHouses, 1);
}

TEST_F(OptionsDialog, OkCopiesTheHouseSystemIntoFourChartSlotsAndTheChartIsComputedAgain) {
    AppState& state = testState();
    enterPerson();
    state.partnerChart1 = state.natalChart;
    state.partnerChart2 = state.natalChart;
    state.solarReturnChart = state.natalChart;
    state.lunarReturnChart = state.natalChart;
    const std::int32_t tropicalSun = state.workChart.points[Sun];
    state.surfaceStale = false;
    ScriptedUser user;
    user.when(options::templateId).choose(options::zodiacBox, 1).click(options::okButton);
    openOptions(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.settings.houseSystem, 256 + Placidus);
    for (const ChartRecord* chart : {&state.workChart, &state.partnerChart1, &state.partnerChart2, &state.natalChart})
        EXPECT_EQ(chart->houseSystem, 256 + Placidus);
    EXPECT_EQ(state.solarReturnChart.houseSystem, Placidus);
    EXPECT_EQ(state.lunarReturnChart.houseSystem, Placidus);
    // The chart on screen is the sidereal one now, about 24° earlier in 1950.
    const int shift = (tropicalSun - state.workChart.points[Sun] + 36000) % 36000;
    EXPECT_NEAR(shift, 2404, 5);
    EXPECT_EQ(state.workChart.status, validStatus);
    EXPECT_TRUE(state.surfaceStale);
}

TEST_F(OptionsDialog, EfemerideChoosesTheEphemerisOfEveryChartComputedAfterwards) {
    AppState& state = testState();
    enterPerson();
    state.partnerChart1 = state.natalChart;
    ScriptedUser user;
    user.when(options::templateId)
        .run([] {
            EXPECT_EQ(propertyOf(options::ephemerisOwnButton, property::checkState), 1);
            EXPECT_EQ(propertyOf(options::ephemerisSwissButton, property::checkState), 0);
        })
        .click(options::ephemerisSwissButton)
        .run([&] {
            EXPECT_EQ(propertyOf(options::ephemerisOwnButton, property::checkState), 0);
            EXPECT_EQ(propertyOf(options::ephemerisSwissButton, property::checkState), 1);
            EXPECT_EQ(state.settings.ephemeris, 1);
        })
        .click(options::okButton);
    openOptions(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    // The charts of the persons are computed again with the library.
    for (const ChartRecord* chart : {&state.workChart, &state.natalChart, &state.partnerChart1}) {
        EXPECT_EQ(chart->choices.ephemeris, Ephemeris::Swiss);
        EXPECT_EQ(chart->source, EphemerisSource::SwissFiles);
    }
    ScriptedUser back;
    back.when(options::templateId).click(options::ephemerisOwnButton).click(options::okButton);
    openOptions(testState());
    EXPECT_TRUE(back.ok()) << back.report();
    EXPECT_EQ(state.settings.ephemeris, 0);
    EXPECT_EQ(state.natalChart.source, EphemerisSource::Own);
    EXPECT_EQ(state.workChart.source, EphemerisSource::Own);
}

TEST_F(OptionsDialog, ZoekenPutsTheChosenFilesFullPathIntoTheEditorField) {
    AppState& state = testState();
    const String path = "/home/anna/Programma's/Teksteditors/bin/MijnEditor";  // longer than 32 characters
    ScriptedUser user;
    user.answerFileDialog(path);
    user.answerFileDialog(String());  // the second time the user cancels
    user.when(options::templateId)
        .run([] { EXPECT_EQ(textOf(options::editorField), String("E.EXE")); })
        .click(options::searchButton)
        .run([&] {
            EXPECT_EQ(textOf(options::editorField), path);
            EXPECT_EQ(state.settings.editorProgram, path);
        })
        .click(options::searchButton)
        .click(options::okButton);
    openOptions(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(user.fileDialogTitles(), (std::vector<std::string>{"Editor kiezen", "Editor kiezen"}));
    EXPECT_EQ(state.settings.editorProgram, path);
}

TEST_F(OptionsDialog, TypedEditorAspectenAndKaart) {
    AppState& state = testState();
    ScriptedUser user;
    user.when(options::templateId)
        .clear(options::editorField)
        .type(options::editorField, "nano")
        .run([&] { EXPECT_EQ(state.settings.editorProgram, String("nano")); })
        .click(options::orbsButton)
        .click(options::mapButton)
        .click(options::okButton);
    user.when(mapDefinitionTemplate.id).click(map_definition::okButton);
    user.when(orb::templateId).clear(orb::fields[2]).type(orb::fields[2], "300").click(orb::okButton);
    openOptions(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.settings.orbs[OutgoingSextile], 300);
    EXPECT_EQ(state.settings.editorProgram, String("nano"));
}

// "Kleine aspecten" is off at first; a click switches the minor aspects on for
// every view at once, a second click off again.
TEST_F(OptionsDialog, KleineAspectenSwitchesTheMinorAspectsOfTheViews) {
    AppState& state = testState();
    ASSERT_EQ(state.settings.minorAspects, 0);
    ScriptedUser user;
    user.when(options::templateId)
        .run([] { EXPECT_EQ(propertyOf(options::minorAspectsToggle, property::checkState), 0); })
        .click(options::minorAspectsToggle)
        .run([&] {
            EXPECT_EQ(state.settings.minorAspects, 1);
            EXPECT_EQ(propertyOf(options::minorAspectsToggle, property::checkState), 1);
        })
        .click(options::okButton);
    openOptions(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(viewsInputOf(state).points.aspects.minor);

    ScriptedUser again;
    again.when(options::templateId).click(options::minorAspectsToggle).click(options::okButton);
    openOptions(testState());
    EXPECT_TRUE(again.ok()) << again.report();
    EXPECT_EQ(state.settings.minorAspects, 0);
    EXPECT_FALSE(viewsInputOf(state).wheel.aspects.minor);
}

}  // namespace
}  // namespace velmaroon::testing
