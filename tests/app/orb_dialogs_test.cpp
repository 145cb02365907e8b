// The orb dialog and the harmonic dialog, driven by the scripted user.
#include "options_dialogs_fixture.h"

#include "app/commands.h"
#include "aspects/aspects.h"
#include "base/strings.h"
#include "runtime/platform_interface.h"
#include "runtime/window.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using OrbDialogs = OptionsDialogTest;

const std::int16_t* orbs() { return testState().settings.orbs; }

TEST_F(OrbDialogs, TypedOrbsAreStoredAtOnceClampedAndShownAgainWhenTheFieldIsLeft) {
    ScriptedUser user;
    user.when(orb::templateId)
        .run([] { EXPECT_EQ(textOf(orb::fields[0]), String("750")); })
        .clear(orb::fields[0])
        .type(orb::fields[0], "5")
        .run([] {
            // 1° at once, in the conjunction's three rows.
            EXPECT_EQ(orbs()[Conjunction], 100);
            EXPECT_EQ(orbs()[OutgoingConjunction], 100);
            EXPECT_EQ(orbs()[IncomingConjunction], 100);
        })
        .type(orb::fields[0], "00")
        .run([] { EXPECT_EQ(orbs()[Conjunction], 500); })
        .leave()
        .run([] {
            EXPECT_EQ(textOf(orb::fields[0]), String("500"));
            EXPECT_EQ(aspectTableOf(testState().settings.orbs)[OutgoingConjunction].high,
                      500);  // the bands follow the orbs
        })
        .clear(orb::fields[1])
        .type(orb::fields[1], "2000")
        .run([] {
            EXPECT_EQ(orbs()[Opposition], 1000);
            EXPECT_EQ(textOf(orb::fields[1]), String("2000"));  // as typed until the field is left
        })
        .leave()
        .run([] { EXPECT_EQ(textOf(orb::fields[1]), String("1000")); })
        .clear(orb::fields[4])
        .type(orb::fields[4], "ab")
        .run([] {
            EXPECT_EQ(orbs()[OutgoingTrine], 100);
            EXPECT_EQ(orbs()[IncomingTrine], 100);
            EXPECT_EQ(orbs()[SpareRow], 100);
        })
        .click(orb::okButton);
    runOrbDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(orbs()[Opposition], 1000);
    const AspectTable table = aspectTableOf(testState().settings.orbs);
    EXPECT_EQ(table[OutgoingTrine].high - table[OutgoingTrine].low, 200);  // the bands follow the orbs
}

TEST_F(OrbDialogs, AFamilyButtonAsksWithTheHarmonicDialogTitledWithItsNameAndRestoresTheHarmonicNumber) {
    testState().settings.harmonicNumber = 7;
    ScriptedUser user;
    user.when(orb::templateId).click(orb::buttons[0]).click(orb::buttons[3]).click(orb::okButton);
    user.when(harmonic::templateId)
        .run([] {
            EXPECT_EQ(titleOfFrontDialog(), String("Conjunctie"));
            EXPECT_EQ(textOf(harmonic::numberField), String("750"));
            // What is asked, in which unit.
            EXPECT_EQ(textOf(harmonic::promptText), String("Orb in 1/100 graad (750 = 7\xF8"
                                                           "30'):"));
        })
        .spinUp(harmonic::spinner, 3)  // the upper arrow raises the orb
        .run([] { EXPECT_EQ(textOf(harmonic::numberField), String("753")); })
        .spinDown(harmonic::spinner, 6)
        .run([] { EXPECT_EQ(textOf(harmonic::numberField), String("747")); })
        .click(harmonic::okButton);
    // A prompt closed with a negative number gives the smallest orb.
    user.when(harmonic::templateId)
        .run([] { EXPECT_EQ(titleOfFrontDialog(), String("Vierkant")); })
        .clear(harmonic::numberField)
        .type(harmonic::numberField, "-3")
        .click(harmonic::okButton);
    runOrbDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    for (int row : {Conjunction, OutgoingConjunction, IncomingConjunction}) EXPECT_EQ(orbs()[row], 747) << row;
    EXPECT_EQ(orbs()[OutgoingSquare], 100);
    EXPECT_EQ(orbs()[IncomingSquare], 100);
    EXPECT_EQ(testState().settings.harmonicNumber, 7);
}

TEST_F(OrbDialogs, TheHarmonicNumberIsNotLimitedBySpinnerOrFieldButANegativeOneBecomesZeroOnOk) {
    AppState& state = testState();
    state.settings.harmonicNumber = 999;
    ScriptedUser user;
    user.when(harmonic::templateId)
        .run([] { EXPECT_EQ(textOf(harmonic::promptText), String("Eerste harmonische, een geheel getal:")); })
        .spinUp(harmonic::spinner, 3)
        .run([&] {
            EXPECT_EQ(state.settings.harmonicNumber, 1002);
            EXPECT_EQ(textOf(harmonic::numberField), String("1002"));
            EXPECT_EQ(propertyOf(harmonic::spinner, property::rangeMaximum), 1000);
        })
        .clear(harmonic::numberField)
        .type(harmonic::numberField, "-5")
        .run([&] { EXPECT_EQ(state.settings.harmonicNumber, -5); })  // no clamping while typing
        .click(harmonic::okButton);
    runHarmonicDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.settings.harmonicNumber, 0);
}

TEST_F(OrbDialogs, HarmonischenNeedsAChartAndThenShowsTheHarmonics) {
    AppState& state = testState();
    ScriptedUser user;
    showHarmonics(testState());  // no person yet: no dialog, nothing changes
    EXPECT_EQ(state.currentView, Start);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();

    enterPerson();
    state.surfaceStale = false;
    user.when(harmonic::templateId)
        .run([] { EXPECT_EQ(titleOfFrontDialog(), String("Harmonische")); })
        .clear(harmonic::numberField)
        .type(harmonic::numberField, "12")
        .click(harmonic::okButton);
    showHarmonics(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(state.settings.harmonicNumber, 12);
    EXPECT_EQ(state.currentView, Harmonics);
    EXPECT_TRUE(state.surfaceStale);
}

TEST_F(OrbDialogs, TheHarmonicDialogIsCentredOnTheMainWindow) {
    ASSERT_TRUE(mainWindowObject->load());
    currentPlatform()->setRect(mainWindow().window, Rect{100, 60, 640, 480});
    ScriptedUser user;
    user.when(harmonic::templateId)
        .run([&] {
            const WindowDescriptor dialog = describeWindow(topLevelOf(controlOf(harmonic::numberField).window));
            const long width = getProperty(dialog, property::width), height = getProperty(dialog, property::height);
            EXPECT_EQ(getProperty(dialog, property::x), 100 + 320 - width / 2);
            EXPECT_EQ(getProperty(dialog, property::y), 60 + 240 - height / 2);
        })
        .click(harmonic::okButton);
    runHarmonicDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
}

// The orbs of the minor aspects and the Sun's and the Moon's extra orbs are
// shown, stored at once as typed, clamped, and shown again when the field is left.
TEST_F(OrbDialogs, MinorOrbsAndTheExtraOrbsOfTheSunAndTheMoon) {
    const auto& settings = testState().settings;
    ScriptedUser user;
    user.when(orb::templateId)
        .run([] {
            EXPECT_EQ(textOf(orb::minorFields[Quincunx]), String("300"));
            EXPECT_EQ(textOf(orb::minorFields[BiQuintile]), String("200"));
            EXPECT_EQ(textOf(orb::extraFields[Sun]), String("0"));
            EXPECT_EQ(textOf(orb::extraFields[Moon]), String("0"));
        })
        .clear(orb::minorFields[Quintile])
        .type(orb::minorFields[Quintile], "150")
        .run([&] { EXPECT_EQ(settings.minorOrbs[Quintile], 150); })
        .clear(orb::minorFields[SemiSextile])
        .type(orb::minorFields[SemiSextile], "9")
        .run([&] { EXPECT_EQ(settings.minorOrbs[SemiSextile], 50); })
        .leave()
        .run([] { EXPECT_EQ(textOf(orb::minorFields[SemiSextile]), String("50")); })
        .clear(orb::extraFields[Sun])
        .type(orb::extraFields[Sun], "200")
        .clear(orb::extraFields[Moon])
        .type(orb::extraFields[Moon], "800")
        .leave()
        .run([] { EXPECT_EQ(textOf(orb::extraFields[Moon]), String("500")); })
        .click(orb::okButton);
    runOrbDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
    EXPECT_EQ(settings.minorOrbs[Quintile], 150);
    EXPECT_EQ(settings.minorOrbs[SemiSextile], 50);
    EXPECT_EQ(settings.extraOrbs[Sun], 200);
    EXPECT_EQ(settings.extraOrbs[Moon], 500);
    for (int k = 0; k < searchedAspectRows; ++k) EXPECT_EQ(settings.orbs[k], initialAspectTable[k].orb) << k;
}

}  // namespace
}  // namespace velmaroon::testing
