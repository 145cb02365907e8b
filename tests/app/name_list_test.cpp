// The name list of the person dialog ("Naam"): a search field that filters as one
// types, a list whose rows come from the index of velto.bse, and the person dialog
// after a choice.
#include "app/name_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/dialog_centring.h"
#include "app/person_dialog.h"
#include "app/pick_list.h"
#include "data/name_table.h"
#include "person_dialog_fixture.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "runtime/messages.h"
#include "runtime/window.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using person::nameButton, person::okButton;

const std::string persons =
    "Jan van Dijk*5,3,1950*870*Utrecht*3125,-307*-60*M\n"
    "Anna de Vries*12,1,1961*600*Goes*3090,-233*-60*V\n"
    "\x90mile Jansen*1,2,1970*720*Utrecht*3125,-307*-60*M\n"
    "anna de vries*1,1,1901*0*Elders*0,0*0*M\n"  // a second line of a name: never loaded
    "Kees Jansen*3,4,1980*60*Goes*3090,-233*-60*M\n";

class NameList : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        writeFile("velto.bse", persons);
    }
};

WindowDescriptor listControl(int id) { return findChild(nameListWindow(), id, ""); }

// Waits until the file clock (the kernel's coarse clock, which gives files their
// times) is past the change time of the file: a stamp that recent cannot yet tell
// a later change, so the kept index would read the file again, as it must.
void waitPastChangeOf(const std::string& file) {
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    for (timespec now{}; ::clock_gettime(CLOCK_REALTIME_COARSE, &now) == 0 &&
                         (now.tv_sec < status.st_ctim.tv_sec ||
                          (now.tv_sec == status.st_ctim.tv_sec && now.tv_nsec <= status.st_ctim.tv_nsec));)
        ::usleep(1000);
}

std::vector<std::string> shownNames() {
    std::vector<std::string> names;
    const WindowDescriptor list = listControl(name_list::list);
    for (int i = 0; i < getProperty(list, property::itemCount); ++i) names.push_back(itemText(list, i).str());
    return names;
}

std::string countLine() { return fieldText(nameListWindow(), name_list::countLine).str(); }
int selected() { return selectedItem(listControl(name_list::list)); }

TEST_F(NameList, TypingFiltersTheSortedNamesAsOneTypesAccentsAndCaseIgnored) {
    ScriptedUser user;
    user.when(nameListTemplate)
        .run([] {
            EXPECT_EQ(shownNames(),
                      (std::vector<std::string>{"Anna de Vries", "\x90mile Jansen", "Jan van Dijk", "Kees Jansen"}));
            EXPECT_EQ(countLine(), "4 namen");
            EXPECT_EQ(selected(), 0);
            EXPECT_EQ(currentPlatform()->focus(), listControl(name_list::searchField).window);
            saveScreenshot(nameListWindow(), "name_list_all");
        })
        .type(name_list::searchField, "jans")
        .run([] {
            EXPECT_EQ(shownNames(), (std::vector<std::string>{"\x90mile Jansen", "Kees Jansen"}));
            EXPECT_EQ(countLine(), "2 van de 4 namen");
        })
        .type(name_list::searchField, " EMILE")
        .run([] { EXPECT_EQ(shownNames(), std::vector<std::string>{"\x90mile Jansen"}); })
        .clear(name_list::searchField)
        .type(name_list::searchField, "dijk jan")
        .run([] {
            EXPECT_EQ(shownNames(), std::vector<std::string>{"Jan van Dijk"});
            EXPECT_EQ(selected(), 0);
            saveScreenshot(nameListWindow(), "name_list_filtered");
        })
        .type(name_list::searchField, "x")
        .run([] {
            EXPECT_TRUE(shownNames().empty());
            EXPECT_EQ(countLine(), "Geen naam past; maak het filter korter.");
        })
        .click(name_list::okButton)
        .run([] {
            // Nothing to choose: the list stays, and still says why.
            EXPECT_NE(nameListWindow().window, 0u);
            EXPECT_EQ(countLine(), "Geen naam past; maak het filter korter.");
        })
        .click(name_list::cancelButton);
    EXPECT_TRUE(runNameList(mainWindowDescriptor()).isAbsent());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(NameList, TheArrowKeysInTheSearchFieldMoveThroughTheListAndEnterChooses) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        const char* chosen;
    } cases[] = {
        {"Enter at once", {VK_NEWLINE}, "Anna de Vries"},
        {"Down twice", {VK_DOWN, VK_DOWN, VK_ENTER}, "Jan van Dijk"},
        {"past the end", {VK_PAGEDOWN, VK_DOWN, VK_NEWLINE}, "Kees Jansen"},
        {"down and up", {VK_DOWN, VK_UP, VK_UP, VK_NEWLINE}, "Anna de Vries"},
        {"Escape", {VK_DOWN, VK_ESC}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUser user;
        ScriptedUser::Script& script = user.when(nameListTemplate).focus(name_list::searchField);
        for (int key : c.keys) script.key(key);
        const String chosen = runNameList(mainWindowDescriptor());
        EXPECT_EQ(chosen, c.chosen ? String(c.chosen) : String()) << chosen.str();
        EXPECT_FALSE(windowExists(nameListWindow().window));
        EXPECT_TRUE(user.ok()) << user.report();
    }
}

TEST_F(NameList, AChosenPersonFillsTheDialogAndEnterThenIsOK) {
    ScriptedUser user;
    user.when(personDialogId)
        .click(nameButton)
        .run([] {
            const ChartRecord& c = editedChart();
            EXPECT_EQ(c.name, String("Kees Jansen"));
            EXPECT_EQ(c.year, 1980);
            EXPECT_EQ(currentPlatform()->focus(), findChild(personDialog(), okButton, "").window);
        })
        .key(VK_NEWLINE);  // OK, not the list again
    user.when(nameListTemplate).type(name_list::searchField, "kees").key(VK_NEWLINE);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_FALSE(windowExists(personDialog().window));
}

// A person saved while the names are kept is in the list at once, in its place,
// and the names are not sorted again for it.
TEST_F(NameList, APersonJustSavedIsInTheListInItsPlace) {
    writeFile("velto.loc", "Goes*3090,-233*-60\n");
    // A file last changed before this moment of the file clock, as one is that the
    // user stored earlier: only then is the kept index trusted to take an append.
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec hourAgo[2] = {{now.tv_sec - 3600, 0}, {now.tv_sec - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path("velto.bse").c_str(), hourAgo, 0), 0);
    waitPastChangeOf(path("velto.bse"));  // past the change time that setting the time gave it
    ScriptedUser user;
    user.when(nameListTemplate).click(name_list::cancelButton);
    runNameList(mainWindowDescriptor());
    const std::uint64_t sorts = nameTableSorts();
    user.when(personDialogId)
        .run([] { waitForPreparedNames(); })  // the names are kept: the thread finds nothing to do
        .type(person::nameField, "Bert Smit")
        .type(person::placeField, "Goes")
        .type(person::dateField, "1-2-1970")
        .type(person::timeField, "10:00")
        .click(person::saveButton);
    runPersonDialog(testState());
    const std::uint64_t afterDialog = nameTableSorts();
    // As a user opens the list: after the file clock's step in which the Save wrote.
    waitPastChangeOf(path("velto.bse"));
    user.when(nameListTemplate)
        .run([] {
            EXPECT_EQ(shownNames(), (std::vector<std::string>{"Anna de Vries", "Bert Smit", "\x90mile Jansen",
                                                              "Jan van Dijk", "Kees Jansen"}));
            EXPECT_EQ(countLine(), "5 namen");
        })
        .click(name_list::cancelButton);
    runNameList(mainWindowDescriptor());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(afterDialog, sorts) << "sorted while the dialog was open";
    EXPECT_EQ(nameTableSorts(), sorts);
}

// The person dialog sorts the names while it is open, in a thread of its own, so
// that "Naam" opens the list without sorting them in the user's wait.
TEST_F(NameList, ThePersonDialogSortsTheNamesWhileItIsOpenAndNaamFindsThemReady) {
    // A file changed within the file clock's last step is read again at every
    // look-up (its stamp cannot tell a change yet); this one is older.
    waitPastChangeOf(path("velto.bse"));
    const std::uint64_t sorts = nameTableSorts();
    ScriptedUser user;
    user.when(personDialogId).key(VK_ESC);
    runPersonDialog(testState());
    EXPECT_EQ(nameTableSorts(), sorts + 1) << "the names were not made ready while the dialog was open";
    user.when(personDialogId).click(person::nameButton).key(VK_ESC);
    user.when(nameListTemplate).run([] { EXPECT_EQ(countLine(), "4 namen"); }).click(name_list::cancelButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(nameTableSorts(), sorts + 1) << "the list sorted the names again";
}

TEST_F(NameList, WithoutStoredPersonsOrAReadableFileItSaysSoAndShowsNoList) {
    struct Case {
        const char* file;  // nullptr: none; "/": a folder
        const char* says;
    } cases[] = {
        {nullptr, "Er zijn nog geen personen opgeslagen: velto.bse bestaat nog niet."},
        {"geen ster\n*\n", "velto.bse bevat nog geen personen."},
        {"/", "velto.bse kan niet worden gelezen. Controleer of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::filesystem::remove_all(path("velto.bse"));
        if (c.file && std::string(c.file) == "/") std::filesystem::create_directory(path("velto.bse"));
        else if (c.file) writeFile("velto.bse", c.file);
        ScriptedUser user;
        EXPECT_TRUE(runNameList(mainWindowDescriptor()).isAbsent());
        ASSERT_EQ(user.errorBoxes().size(), 1u);
        EXPECT_NE(user.errorBoxes()[0].find(c.says), std::string::npos) << user.errorBoxes()[0];
        EXPECT_TRUE(user.ok()) << user.report();
    }
}

TEST_F(NameList, NoControlOfThePersonDialogOverlapsAnotherWithAZoneLineShown) {
    writeFile("velto.loc", "Utrecht*3125,-307*-60\n");
    ScriptedUser user;
    user.when(personDialogId)
        .type(person::nameField, "kees jansen")
        .run([] {
            saveScreenshot(personDialog(), "person_dialog_zone_line");
            struct Box {
                long id, left, bottom, right, top;
            };
            std::vector<Box> boxes;
            for (WindowHandle c : windowChildren(personDialog().window)) {
                const WindowDescriptor d = describeWindow(c);
                const long x = getProperty(d, property::x), y = getProperty(d, property::y);
                boxes.push_back({static_cast<long>(d.id), x, y, x + getProperty(d, property::width),
                                 y + getProperty(d, property::height)});
            }
            EXPECT_NE(fieldText(personDialog(), person::zoneNote).find(String("Tijdzone")), -1);
            for (std::size_t i = 0; i < boxes.size(); ++i)
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const Box &a = boxes[i], &b = boxes[j];
                    EXPECT_FALSE(a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top)
                        << a.id << " overlaps " << b.id;
                }
        })
        .click(okButton);
    runPersonDialog(testState());
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST(NameListOrder, IsThatOfThePickList) {
    const char* names[] = {"Els",
                           "\x90mile",
                           "Emile",
                           "emile",
                           "Eva",
                           "zo\x89",
                           "Zoe",
                           "\x91sop",
                           "Aesop",
                           "aesop",
                           "Strasse",
                           "Stra\xe1"
                           "e",
                           "Straat",
                           "de Vries",
                           "De Vries",
                           "deVries",
                           "Deboer",
                           "van Dijk",
                           "Van Dijk",
                           "Jan",
                           "Jan ",
                           "Jan-Piet",
                           "12",
                           "2"};
    for (const char* a : names)
        for (const char* b : names)
            EXPECT_EQ(comesBeforeInNameList(a, b), comesBeforeInPickList(String(a), String(b))) << a << " / " << b;
}

}  // namespace
}  // namespace velmaroon::testing
