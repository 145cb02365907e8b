// Sessions across restarts: the options, the window's place and the stored persons
// and places come back; hand-edited data files are used as they are and appended
// to without losing a line.
#include "session_fixture.h"

#include "data/data_lines.h"
#include "base/strings.h"
#include "runtime/window.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::e2e {
namespace {

struct Frame {
    long x, y, width, height;
};

Frame mainFrame() {
    const WindowDescriptor& w = mainWindow();
    return {getProperty(w, property::x), getProperty(w, property::y), getProperty(w, property::width),
            getProperty(w, property::height)};
}

TEST_F(Session, EveryOptionTheWindowPlaceAndTheStoredPersonsAndPlacesComeBackAfterARestart) {
    AppState chosen;
    Frame frame{};
    ScriptedUser user;
    ScriptedUser::Script& main = user.when(mainWindowId);
    main.click(personButton)
        .run([] {
            // The window moved and made larger by the user.
            setProperty(mainWindow(), property::x, 37);
            setProperty(mainWindow(), property::y, 21);
            setProperty(mainWindow(), property::width, 900);
            setProperty(mainWindow(), property::height, 700);
        })
        .settle()
        .menu(menuOptions)
        .menu(menuHarmonics)
        .run([&] {
            const AppState& s = testState();
            EXPECT_EQ(s.workChart.houseSystem & 0xFF, 3) << "house system";
            EXPECT_EQ((s.workChart.houseSystem >> 8) & 0xFF, 1) << "sidereal zodiac";
            EXPECT_EQ(s.settings.colourMode, 0);
            EXPECT_EQ(s.settings.showHypotheticals, 1);
            EXPECT_EQ(s.settings.solarArcMethod, 2);
            EXPECT_EQ(s.settings.precessedReturns, 1);
            EXPECT_EQ(s.settings.zoneRules, 0);
            EXPECT_EQ(s.settings.orbs[Conjunction], 600);
            EXPECT_EQ(s.settings.orbs[OutgoingTrine], 450);
            EXPECT_EQ(s.settings.harmonicNumber, 9);
            EXPECT_EQ(s.settings.editorProgram.str(), "/usr/bin/vi");
            chosen = s;
            chosen.settings.houseSystem = s.workChart.houseSystem;
            frame = mainFrame();
            EXPECT_EQ(frame.x, 37);
            EXPECT_EQ(frame.width, 900);
        })
        .menu(menuExit);
    ScriptedUser::Script& person = user.when(personDialogId);
    typePerson(person, String("Anna de Vries"), "Utrecht", "12-5-1950", "14:30", true);
    user.when(pickListTemplate).choose(pickListControl, 0);  // the atlas knows several Utrechts: the largest
    ScriptedUser::Script& place = user.when(placeDialogId);
    typePlace(place, "52 05", "5 07", "-1");
    user.when(options::templateId)
        .choose(options::houseSystemBox, 3)
        .choose(options::zodiacBox, 1)
        .click(options::colourToggle)         // colours off
        .click(options::hypotheticalsToggle)  // hypothetical planets on
        .choose(options::methodBox, 2)
        .click(options::precessedToggle)  // precessed returns
        .click(options::zoneRulesToggle)  // the atlas and time-zone rules off
        .clear(options::editorField)
        .type(options::editorField, "/usr/bin/vi")
        .click(options::orbsButton)  // the orb dialog
        .click(okButton);
    user.when(orb::templateId)
        .clear(orb::fields[0])
        .type(orb::fields[0], "600")
        .clear(orb::fields[4])
        .type(orb::fields[4], "450")
        .click(okButton);
    user.when(harmonic::templateId).clear(harmonic::numberField).type(harmonic::numberField, "9").click(okButton);
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(user.ok()) << user.report();

    // The next start finds it all again.
    ScriptedUser again;
    again.when(mainWindowId)
        .run([&] {
            const AppState& s = testState();
            EXPECT_EQ(s.workChart.houseSystem, chosen.settings.houseSystem);
            EXPECT_EQ(s.settings.houseSystem, chosen.settings.houseSystem);
            EXPECT_EQ(s.settings.colourMode, chosen.settings.colourMode);
            EXPECT_EQ(s.settings.showHypotheticals, chosen.settings.showHypotheticals);
            EXPECT_EQ(s.settings.solarArcMethod, chosen.settings.solarArcMethod);
            EXPECT_EQ(s.settings.precessedReturns, chosen.settings.precessedReturns);
            EXPECT_EQ(s.settings.zoneRules, chosen.settings.zoneRules);
            EXPECT_EQ(s.settings.harmonicNumber, chosen.settings.harmonicNumber);
            EXPECT_EQ(s.settings.relationshipMethod, chosen.settings.relationshipMethod);
            EXPECT_EQ(s.settings.editorProgram, chosen.settings.editorProgram);
            for (int k = 0; k < 12; ++k) EXPECT_EQ(s.settings.orbs[k], chosen.settings.orbs[k]) << "orb " << k;
            const Frame now = mainFrame();
            EXPECT_EQ(now.x, frame.x);
            EXPECT_EQ(now.y, frame.y);
            EXPECT_EQ(now.width, frame.width);
            EXPECT_EQ(now.height, frame.height);
        })
        .click(personButton)
        .run([] {
            const AppState& s = testState();
            EXPECT_EQ(s.natalChart.place.str(), "Utrecht");
            EXPECT_EQ(s.natalChart.latitude, 3125);
            EXPECT_EQ(s.natalChart.localTime, 870);
            EXPECT_EQ(mainTitle().str(), "Velmaroon van Anna de Vries");
        })
        .menu(menuExit);
    again.when(personDialogId).type(personName, "Anna de Vries").click(okButton);  // recalled: no place dialog
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(again.ok()) << again.report();
    EXPECT_EQ(lines("velto.bse").size(), 1u);
    EXPECT_EQ(lines("velto.loc").size(), 1u);
}

TEST_F(Session, HandEditedFilesAreUsedAsTheyAreAndAppendedToWithoutLosingALine) {
    // Written by an editor on the earlier platform: CR LF, code page 437 (é 0x82,
    // ë 0x89, è 0x8A), an 85-character line, an end-of-file marker, and a last
    // line after it without a line break.
    const std::string longLine =
        "Een heel lange regel die iemand met de hand heeft getypt*1,1,1900*0*Nergensdorp*0,0*0";
    ASSERT_EQ(longLine.size(), 85u);
    const std::string bse =
        "Ren\x82"
        "e Dubois*1,2,1960*600*Li\x8Age*3038,-334*-60*V\r\n" +
        longLine +
        "\r\n\x1A"
        "No\x89l Peeters*24,12,1971*1290*Gent*3063,-223*-60*M";
    const std::string loc = "Li\x8Age*3038,-334*-60\r\nGent*3063,-223*-60";
    writeDataFile("velto.bse", bse);
    writeDataFile("velto.loc", loc);
    const auto before = readDataLines(dataFolder + "/velto.bse");
    ASSERT_TRUE(before);

    ScriptedUser user;
    user.when(mainWindowId)
        .click(personButton)
        .run([] {
            // The accented name typed by the user finds the stored person.
            const AppState& s = testState();
            EXPECT_EQ(s.natalChart.name.str(),
                      "Ren\x82"
                      "e Dubois");
            EXPECT_EQ(s.natalChart.place.str(), "Li\x8Age");
            EXPECT_EQ(s.natalChart.latitude, 3038);
            EXPECT_EQ(mainTitle().str(),
                      "Velmaroon van Ren\x82"
                      "e Dubois");
        })
        .click(personButton)
        .run([] {
            // The person after the marker and without a line break is read too.
            EXPECT_EQ(testState().natalChart.localTime, 1290);
            EXPECT_EQ(testState().natalChart.place.str(), "Gent");
        })
        .click(personButton)
        .run([] { EXPECT_EQ(testState().natalChart.latitude, 3063) << "Gent from the place file"; })
        .menu(menuExit);
    user.when(personDialogId)
        .type(personName, String("ren\x82"
                                 "e dubois"))
        .click(okButton);
    user.when(personDialogId).clear(personName).type(personName, String("No\x89l Peeters")).click(okButton);
    ScriptedUser::Script& third = user.when(personDialogId);
    // Noël's data stand in the fields: each is emptied and typed over.
    third.clear(personName).type(personName, String("Zo\x89 Verbeke"));
    third.clear(personPlace).type(personPlace, "gent");
    third.clear(personDate).type(personDate, "2-3-2001").leave();
    third.clear(personTime).type(personTime, "8:15").click(personWoman).click(saveButton);
    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(user.ok()) << user.report();

    // Every line that was read before is still there, in order, and the new one after them.
    const auto after = readDataLines(dataFolder + "/velto.bse");
    ASSERT_TRUE(after);
    ASSERT_EQ(after->size(), before->size() + 1);
    for (std::size_t k = 0; k < before->size(); ++k) EXPECT_EQ((*after)[k], (*before)[k]) << "line " << k;
    EXPECT_EQ(after->back().str(), "Zo\x89 Verbeke*2,3,2001*495*Gent*3063,-223*-60*V");
    // The place was known: the place file is as it was.
    EXPECT_EQ(data("velto.loc"), loc);
}

}  // namespace
}  // namespace velmaroon::e2e
