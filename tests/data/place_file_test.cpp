#include "data/place_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "data_files_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

// The chart being edited and the memory of the place questions, as the program
// keeps them.
struct PlaceState {
    ChartRecord workChart;
    PlaceMemory memory;
    operator PlaceQuestion() { return PlaceQuestion{workChart, memory}; }
};

// The place dialog and pick list as a user would answer them.
class ScriptedPrompt : public PlacePrompt {
public:
    struct Shown {
        String name;
        DialogOwner owner;
        std::int16_t latitude, longitude, zoneOffset;  // as the dialog opened
    };
    std::vector<Shown> dialogs;
    std::vector<std::vector<String>> lists;
    std::function<void(PlaceQuestion)> answer = pressOk;  // what the user does in the dialog
    String choice;                                        // the pick list's answer

    static void pressOk(PlaceQuestion question) { question.memory.placeConfirmed = 1; }
    static void pressSave(PlaceQuestion question) { ASSERT_TRUE(appendPlaceEntry(question)); }

    bool cancel = false;  // the user leaves the dialog with Escape
    bool showPlaceDialog(PlaceQuestion question, const String& placeName, DialogOwner owner) override {
        const ChartRecord& c = question.chart;
        dialogs.push_back({placeName, owner, c.latitude, c.longitude, c.zoneOffset});
        if (cancel) return false;
        answer(question);
        return true;
    }
    String pickFromList(const std::vector<String>& names, DialogOwner) override {
        lists.push_back(names);
        return choice;
    }
};

class PlaceFile : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        state.memory.lastAskedPlace = "*";
    }
    void typePlace(const char* place) {
        state.workChart.place = place;
        state.workChart.latitude = notSet;
        state.workChart.longitude = notSet;
        state.workChart.zoneOffset = 0;
    }
    PlaceState state;
    ScriptedPrompt prompt;
};

constexpr const char* places =
    "Utrecht*3125,-307*-60\n"
    "Amsterdam*3142,-293*-60\n"
    "utrecht*1,1*1\n"
    "\n"
    "geen sterretje\n";

TEST_F(PlaceFile, ExampleLineWrittenAndReadByteForByte) {
    typePlace("Utrecht");
    state.workChart.latitude = 3125;
    state.workChart.longitude = -307;
    state.workChart.zoneOffset = -60;
    state.memory.placeConfirmed = 1;
    ASSERT_TRUE(appendPlaceEntry(state));
    EXPECT_EQ(state.memory.placeConfirmed, 0);
    EXPECT_EQ(readFile("velto.loc"), "Utrecht*3125,-307*-60\n");

    typePlace("Utrecht");
    completePlace(state, prompt);
    EXPECT_EQ(state.workChart.latitude, 3125);
    EXPECT_EQ(state.workChart.longitude, -307);
    EXPECT_EQ(state.workChart.zoneOffset, -60);
    EXPECT_TRUE(prompt.dialogs.empty());
}

TEST_F(PlaceFile, CompletionFindsTheFirstLineIgnoringCaseAndBlanks) {
    writeFile("velto.loc", places);
    for (const char* typed : {"utrecht ", "UTRECHT", "  Utrecht"}) {
        typePlace(typed);
        completePlace(state, prompt);
        EXPECT_EQ(state.workChart.place, String("Utrecht")) << typed;  // spelled as in the file
        EXPECT_EQ(state.workChart.latitude, 3125) << typed;
        EXPECT_EQ(state.workChart.longitude, -307) << typed;
        EXPECT_EQ(state.workChart.zoneOffset, -60) << typed;
    }
    // Either coordinate unset starts the lookup.
    typePlace("Amsterdam");
    state.workChart.latitude = 100;
    completePlace(state, prompt);
    EXPECT_EQ(state.workChart.latitude, 3142);
    EXPECT_TRUE(prompt.dialogs.empty());

    // Coordinates that are set are left alone, whatever the place.
    typePlace("Nergens");
    state.workChart.latitude = 19999;
    state.workChart.longitude = -19999;
    completePlace(state, prompt);
    EXPECT_EQ(state.workChart.place, String("Nergens"));
    EXPECT_EQ(state.workChart.latitude, 19999);
    EXPECT_TRUE(prompt.dialogs.empty());
}

TEST_F(PlaceFile, UnknownPlaceConfirmedWithOkIsNotAskedTwice) {
    writeFile("velto.loc", places);
    prompt.answer = [](PlaceQuestion s) {
        s.chart.longitude = -314;  // the user corrects the longitude
        ScriptedPrompt::pressOk(s);
    };
    typePlace(" zeist ");
    completePlace(state, prompt);
    ASSERT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(prompt.dialogs[0].name, String("Zeist"));
    EXPECT_EQ(prompt.dialogs[0].owner, DialogOwner::MainWindow);
    EXPECT_EQ(prompt.dialogs[0].latitude, 3120);  // 52'00 north, 05'00 east, -01:00
    EXPECT_EQ(prompt.dialogs[0].longitude, -300);
    EXPECT_EQ(prompt.dialogs[0].zoneOffset, -60);
    EXPECT_EQ(state.workChart.place, String("Zeist"));
    EXPECT_EQ(state.memory.lastAskedPlace, String("zeist"));
    EXPECT_EQ(readFile("velto.loc"), places);

    // The person dialog resets the coordinates when the place is typed again (for
    // the next person born there): they come back as confirmed, without asking.
    typePlace("Zeist");
    completePlace(state, prompt);
    EXPECT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(state.workChart.latitude, 3120);
    EXPECT_EQ(state.workChart.longitude, -314);
    EXPECT_EQ(state.workChart.zoneOffset, -60);
    EXPECT_EQ(readFile("velto.loc"), places);

    // Another unknown place is asked for, and then is the one remembered.
    typePlace("Bunnik");
    completePlace(state, prompt);
    EXPECT_EQ(prompt.dialogs.size(), 2u);
    typePlace("zeist");
    completePlace(state, prompt);
    EXPECT_EQ(prompt.dialogs.size(), 3u);
}

// Escape in the place dialog: the chart keeps no coordinates nobody confirmed,
// the place confirmed before stays remembered, and the next question asks again.
TEST_F(PlaceFile, ACancelledPlaceDialogLeavesThePlaceWithoutCoordinates) {
    writeFile("velto.loc", places);
    typePlace("Zeist");
    ASSERT_TRUE(completePlace(state, prompt));  // confirmed with OK: remembered
    prompt.cancel = true;
    typePlace(" bunnik ");
    EXPECT_FALSE(completePlace(state, prompt));
    EXPECT_EQ(prompt.dialogs.size(), 2u);
    EXPECT_EQ(state.workChart.place, String(" bunnik "));
    EXPECT_FALSE(isCoordinateSet(state.workChart.latitude));
    EXPECT_FALSE(isCoordinateSet(state.workChart.longitude));
    EXPECT_EQ(state.workChart.zoneOffset, 0);
    EXPECT_EQ(state.memory.lastAskedPlace, String("zeist"));
    EXPECT_FALSE(completePlace(state, prompt)) << "asked again";
    EXPECT_EQ(prompt.dialogs.size(), 3u);

    // "Lokatie" cancelled: the place, coordinates and zone the chart had.
    state.workChart.place = "Amsterdam";
    state.workChart.latitude = 3142;
    state.workChart.longitude = -293;
    state.workChart.zoneOffset = -60;
    EXPECT_FALSE(askPlace(state, "Almere", prompt));
    EXPECT_EQ(state.workChart.place, String("Amsterdam"));
    EXPECT_EQ(state.workChart.latitude, 3142);
    EXPECT_EQ(state.workChart.longitude, -293);
    EXPECT_EQ(state.memory.lastAskedPlace, String("zeist"));
    typePlace("Almere");
    EXPECT_FALSE(askPlace(state, "Almere", prompt));
    EXPECT_FALSE(isCoordinateSet(state.workChart.longitude)) << "not the default coordinates";
    EXPECT_EQ(readFile("velto.loc"), places);
}

TEST_F(PlaceFile, UnknownPlaceSavedIsAppendedAndFoundNextTime) {
    writeFile("velto.loc", places);
    prompt.answer = [](PlaceQuestion s) {
        s.chart.latitude = 3102;  // the user types 's-Hertogenbosch's coordinates
        s.chart.longitude = -318;
        ScriptedPrompt::pressSave(s);
    };
    typePlace("'s-Hertogenbosch");
    completePlace(state, prompt);
    ASSERT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(state.memory.lastAskedPlace, String("*"));
    // The typed spelling is stored as it was typed.
    EXPECT_EQ(readFile("velto.loc"), std::string(places) + "'s-Hertogenbosch*3102,-318*-60\n");

    typePlace("'S-HERTOGENBOSCH");
    completePlace(state, prompt);
    EXPECT_EQ(prompt.dialogs.size(), 1u);
    EXPECT_EQ(state.workChart.place, String("'s-Hertogenbosch"));
    EXPECT_EQ(state.workChart.latitude, 3102);
    EXPECT_EQ(*listPlaceNames(), (std::vector<String>{"Utrecht", "Amsterdam", "utrecht", "'s-Hertogenbosch"}));
}

TEST_F(PlaceFile, EmptyPlaceMatchesNoEmptyLine) {
    writeFile("velto.loc", places);
    typePlace("  ");
    completePlace(state, prompt);
    ASSERT_EQ(prompt.dialogs.size(), 1u);  // asked, not read from the empty line
    EXPECT_EQ(state.workChart.latitude, 3120);
}

TEST_F(PlaceFile, MissingFileAsksNobody) {
    typePlace("Zeist");
    completePlace(state, prompt);
    EXPECT_TRUE(prompt.dialogs.empty());
    EXPECT_EQ(state.workChart.latitude, notSet);
    EXPECT_EQ(state.workChart.longitude, notSet);
    EXPECT_FALSE(listPlaceNames().has_value());
    pickPlace(state, prompt);
    EXPECT_TRUE(prompt.lists.empty());
}

TEST_F(PlaceFile, AskPlaceFromTheLokatieButton) {
    writeFile("velto.loc", places);
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case k : {Case{"", "?"}, Case{" den Haag ", "Den Haag"},
                         Case{"cura\x87"
                              "ao",
                              "Cura\x87"
                              "ao"}}) {
        prompt.dialogs.clear();
        typePlace("oud");
        askPlace(state, k.typed, prompt);
        ASSERT_EQ(prompt.dialogs.size(), 1u) << k.typed;
        EXPECT_EQ(prompt.dialogs[0].name, String(k.shown));
        EXPECT_EQ(prompt.dialogs[0].owner, DialogOwner::AskingDialog);
        EXPECT_EQ(prompt.dialogs[0].latitude, 3120);
        EXPECT_EQ(state.workChart.place, String(k.shown));
        EXPECT_EQ(state.memory.lastAskedPlace, String(k.shown).lower());
    }
    // Coordinates already set are shown as they are; "Save" stores them.
    prompt.dialogs.clear();
    prompt.answer = ScriptedPrompt::pressSave;
    state.workChart.latitude = 3142;
    state.workChart.longitude = -293;
    askPlace(state, "Almere", prompt);
    EXPECT_EQ(prompt.dialogs.at(0).latitude, 3142);
    EXPECT_EQ(state.memory.lastAskedPlace, String("*"));
    EXPECT_EQ(readFile("velto.loc"), std::string(places) + "Almere*3142,-293*-60\n");
}

TEST_F(PlaceFile, PickPlaceCompletesFromTheFile) {
    writeFile("velto.loc", places);
    prompt.choice = "Amsterdam";
    typePlace("Ede");
    state.workChart.latitude = 1;
    state.workChart.longitude = 1;
    pickPlace(state, prompt);
    ASSERT_EQ(prompt.lists.size(), 1u);
    EXPECT_EQ(prompt.lists[0], (std::vector<String>{"Utrecht", "Amsterdam", "utrecht"}));
    EXPECT_EQ(state.workChart.place, String("Amsterdam"));
    EXPECT_EQ(state.workChart.latitude, 3142);
    EXPECT_EQ(state.workChart.longitude, -293);
    EXPECT_EQ(state.workChart.zoneOffset, -60);
    EXPECT_TRUE(prompt.dialogs.empty());
}

TEST_F(PlaceFile, SaveChecksTheCoordinates) {
    struct Case {
        std::int16_t latitude, longitude, zone;
        bool stored;
    };
    const Case cases[] = {
        {3120, -300, -60, true},   {19999, 19999, 1499, true}, {-19999, -19999, -1499, true},
        {20000, -300, -60, false}, {3120, 20000, -60, false},  {notSet, -300, -60, false},
        {3120, -300, 1500, false}, {3120, -300, -1500, false},
    };
    std::string expected;
    for (const Case& k : cases) {
        typePlace("Ede");
        state.workChart.latitude = k.latitude;
        state.workChart.longitude = k.longitude;
        state.workChart.zoneOffset = k.zone;
        state.memory.placeConfirmed = 1;
        EXPECT_EQ(static_cast<bool>(appendPlaceEntry(state)), k.stored)
            << k.latitude << " " << k.longitude << " " << k.zone;
        EXPECT_EQ(state.memory.placeConfirmed, k.stored ? 0 : 1);
        if (k.stored)
            expected += "Ede*" + std::to_string(k.latitude) + "," + std::to_string(k.longitude) + "*" +
                        std::to_string(k.zone) + "\n";
    }
    EXPECT_EQ(readFile("velto.loc"), expected);
    typePlace("Ede*Wageningen");
    state.workChart.latitude = 3120;
    state.workChart.longitude = -300;
    EXPECT_FALSE(appendPlaceEntry(state));
    EXPECT_EQ(readFile("velto.loc"), expected);
}

TEST_F(PlaceFile, AppendAfterAnEditedFile) {
    writeFile("velto.loc", "Utrecht*3125,-307*-60\r\nEde*3122,-340*-60\x1a");
    typePlace("Zeist");
    state.workChart.latitude = 3125;
    state.workChart.longitude = -314;
    state.workChart.zoneOffset = -60;
    ASSERT_TRUE(appendPlaceEntry(state));
    EXPECT_EQ(readFile("velto.loc"), "Utrecht*3125,-307*-60\r\nEde*3122,-340*-60\rZeist*3125,-314*-60\n");
    EXPECT_EQ(*listPlaceNames(), (std::vector<String>{"Utrecht", "Ede", "Zeist"}));
    typePlace("ede");
    completePlace(state, prompt);
    EXPECT_EQ(state.workChart.zoneOffset, -60);
    EXPECT_EQ(state.workChart.longitude, -340);
}

}  // namespace
}  // namespace velmaroon
