// A new user's sessions with the whole program, from the first start with an empty
// data folder to a restart that finds everything again.
#include "session_fixture.h"

#include "engine/chart.h"
#include "analysis/output_view.h"
#include "base/strings.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::e2e {
namespace {

const String anna("Anna de Vries");
const String jan("Jan Jansen");

TEST_F(Session, FirstStartLegendOptionsANewPersonInANewPlaceEveryViewAndAPrintedPage) {
    ScriptedUser user;
    ScriptedUser::Script& main = user.when(mainWindowId);
    main.run([] {
            // The start screen: no chart yet, the commands that need one greyed.
            EXPECT_GT(darkPixels(), 500);
            EXPECT_EQ(mainTitle().str(), "Velmaroon");
            EXPECT_EQ(testState().currentView, Start);
            EXPECT_FALSE(buttonEnabled(WheelButton));
            EXPECT_FALSE(menuEnabled(menuText));
        })
        .menu(menuLegend)
        .run([] {
            EXPECT_EQ(testState().currentView, Legend);
            EXPECT_TRUE(viewShows("Conjunctie"));
        })
        .menu(menuOptions)
        .click(personButton)
        .run([] {
            EXPECT_EQ(mainTitle().str(), "Velmaroon van Anna de Vries");
            EXPECT_EQ(testState().currentView, Legend) << "the legend stays on screen";
            EXPECT_TRUE(menuEnabled(menuText));
        })
        .menu(menuText)
        .run([] {
            EXPECT_EQ(testState().currentView, Report);
            EXPECT_TRUE(viewShows("12 Mei 1950")) << "the report shows the birth date";
            EXPECT_FALSE(viewShows("13 Mei 1950"));
            EXPECT_GT(darkPixels(), 2000);
        });
    // Every view of the one chart, each drawn in the window, with a text it shows.
    struct Shown {
        int item;
        OutputView view;
        const char* text;
    };
    const Shown views[] = {{menuWheel, Wheel, "Huis is Placidus"},
                           {menuAspects, Aspects, "Interne Communicatie Index"},
                           {menuMidpoints, Midpoints, nullptr},
                           {menuLegend, Legend, "Conjunctie"},
                           {menuText, Report, "12 Mei 1950"}};
    for (const Shown& shown : views)
        main.menu(shown.item).run([shown] {
            EXPECT_EQ(testState().currentView, shown.view);
            EXPECT_GT(darkPixels(), 500) << "view " << shown.view;
            if (shown.text) {
                EXPECT_TRUE(viewShows(shown.text)) << shown.text;
            }
        });
    main.menu(menuHarmonics).run([] {
        EXPECT_EQ(testState().currentView, Harmonics);
        EXPECT_EQ(testState().settings.harmonicNumber, 4);
    });
    printToPdf(user, main);
    main.run([this] {
            ASSERT_EQ(pdfFiles.size(), 1u);
            EXPECT_TRUE(isPdfPage(pdfFiles[0]));
            EXPECT_EQ(testState().currentView, Harmonics) << "printing leaves the view on screen";
        })
        .menu(menuExit);

    user.when(options::templateId).click(okButton);  // the options dialog, looked at and left as it is
    ScriptedUser::Script& person = user.when(personDialogId);
    typePerson(person, anna, "Utrecht", "12-5-1950", "14:30", true);
    user.when(pickListTemplate).choose(pickListControl, 0);  // the atlas knows several: the largest, in the Netherlands
    ScriptedUser::Script& place = user.when(placeDialogId);  // Utrecht is not known yet
    typePlace(place, "52 05", "5 07", "-1");
    user.when(harmonic::templateId)
        .clear(harmonic::numberField)
        .type(harmonic::numberField, "4")
        .click(okButton);  // the harmonic

    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(lines("velto.loc"), std::vector<std::string>{"Utrecht*3125,-307*-60"});
    EXPECT_EQ(lines("velto.bse"), std::vector<std::string>{"Anna de Vries*12,5,1950*870*Utrecht*3125,-307*-60*V"});
    EXPECT_TRUE(std::filesystem::exists(dataFolder + "/velto.ini"));
}

TEST_F(Session, ASecondPersonTheRelationshipViewsAndTheirCheckMarks) {
    writeDataFile("velto.loc", "Utrecht*3125,-307*-60\r\n");
    writeDataFile("velto.bse", "Anna de Vries*12,5,1950*870*Utrecht*3125,-307*-60*V\r\n");
    ScriptedUser user;
    ScriptedUser::Script& main = user.when(mainWindowId);
    main.click(personButton)
        .run([] { EXPECT_EQ(testState().natalChart.name, anna); })
        .click(relationshipButton)
        .run([] {
            const AppState& s = testState();
            EXPECT_EQ(s.currentView, Relationship);
            EXPECT_EQ(s.partnerChart1.name, anna);
            EXPECT_EQ(s.partnerChart2.name, jan);
            EXPECT_EQ(s.partnerChart2.latitude, 3142);  // Amsterdam, saved from the place dialog
            EXPECT_TRUE(menuEnabled(menuComposite));
            EXPECT_TRUE(menuEnabled(menuRelationship));
            EXPECT_TRUE(menuChecked(menuRelationship));
            EXPECT_FALSE(menuChecked(menuComposite));
            EXPECT_GT(darkPixels(), 2000);
        })
        .menu(menuComposite)
        .run([] {
            const AppState& s = testState();
            EXPECT_EQ(s.settings.relationshipMethod, 1);
            EXPECT_TRUE(menuChecked(menuComposite));
            EXPECT_FALSE(menuChecked(menuRelationship));
            // the composite: each point the midpoint of the two persons' points
            EXPECT_EQ(s.workChart.status, validStatus);
        })
        .menu(menuWheel)
        .run([] { EXPECT_EQ(testState().currentView, Wheel); })
        .menu(menuRelationship)
        .run([] {
            EXPECT_EQ(testState().settings.relationshipMethod, 0);
            EXPECT_TRUE(menuChecked(menuRelationship));
            EXPECT_FALSE(menuChecked(menuComposite));
        })
        .menu(menuExit);
    // The recalled person: the name fills everything in, "OK" asks nothing.
    user.when(personDialogId).type(personName, "anna de vries").click(okButton);
    ScriptedUser::Script& second = user.when(personDialogId);
    typePerson(second, jan, "Amsterdam", "3-11-1948", "7:05", false);  // Man
    user.when(pickListTemplate).choose(pickListControl, 0);            // the Amsterdam of the atlas that is largest
    ScriptedUser::Script& place = user.when(placeDialogId);
    place.settle();  // the dialog that follows the pick list is drawn before the user types
    typePlace(place, "52 22", "4 54", "-1");

    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(lines("velto.bse"), (std::vector<std::string>{"Anna de Vries*12,5,1950*870*Utrecht*3125,-307*-60*V",
                                                            "Jan Jansen*3,11,1948*425*Amsterdam*3142,-294*-60*M"}));
    EXPECT_EQ(lines("velto.loc"), (std::vector<std::string>{"Utrecht*3125,-307*-60", "Amsterdam*3142,-294*-60"}));
}

TEST_F(Session, ProgressionsReturnsAndTheTimingListForAnotherPlace) {
    writeDataFile("velto.loc", "Utrecht*3125,-307*-60\r\n");
    writeDataFile("velto.bse", "Anna de Vries*12,5,1950*870*Utrecht*3125,-307*-60*V\r\n");
    ScriptedUser user;
    ScriptedUser::Script& main = user.when(mainWindowId);
    main.click(personButton)
        .menu(menuProgressed)
        .run([] {
            EXPECT_EQ(mainTitle().str(), "Progressed op 1 Januari 2030 voor Anna de Vries");
            EXPECT_EQ(testState().workChart.year, 1950);
            EXPECT_EQ(testState().workChart.month, 7);  // 80 years: 80 days after 12 May
        })
        .menu(menuSolar)
        .run([] {
            EXPECT_EQ(mainTitle().str(), "Zon return in 2030 voor Anna de Vries");
            EXPECT_EQ(testState().solarReturnChart.year, 2030);
            EXPECT_EQ(testState().solarReturnChart.month, 5);
        })
        .menu(menuLunar)
        .run([] {
            EXPECT_EQ(mainTitle().str(), "Maan return in 2030 voor Anna de Vries");
            EXPECT_EQ(testState().lunarReturnChart.year, 2030);
            EXPECT_EQ(testState().lunarReturnChart.month, 1);
        })
        .click(timingButton)
        .run([] {
            const AppState& s = testState();
            EXPECT_EQ(s.currentView, Timing);
            EXPECT_EQ(s.timing.place.place, String("Parijs"));
            EXPECT_EQ(s.timing.place.latitude, 48 * 60 + 52);
            EXPECT_EQ(s.timing.place.longitude, -(2 * 60 + 21));
            EXPECT_TRUE(viewShows("Zon Arc routine vanaf"));
            EXPECT_GT(darkPixels(), 2000);
        })
        .menu(menuExit);
    user.when(personDialogId).type(personName, "Anna de Vries").click(okButton);
    // Each technique asks for its start date: 1 January 2030.
    for (int k = 0; k < 3; ++k)
        user.when(timing::templateId)
            .clear(timing::dayField)
            .type(timing::dayField, "1")
            .choose(timing::monthList, 0)
            .clear(timing::yearField)
            .type(timing::yearField, "2030")
            .click(okButton);
    user.when(timing::templateId)
        .clear(timing::dayField)
        .type(timing::dayField, "1")
        .choose(timing::monthList, 0)
        .clear(timing::yearField)
        .type(timing::yearField, "2030")
        .clear(timing::placeField)
        .type(timing::placeField, "Parijs")
        .click(okButton);
    ScriptedUser::Script& place = user.when(placeDialogId);  // Parijs is not known: asked, then only used
    typePlace(place, "48 52", "2 21", "-1", okButton);

    EXPECT_EQ(start(), 0);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(lines("velto.loc"), std::vector<std::string>{"Utrecht*3125,-307*-60"});
}

}  // namespace
}  // namespace velmaroon::e2e
