// The main window on the desktop: where it opens, the tool strip at every size and
// its tooltips, the keys of the commands, and Escape or the close box on every kind
// of dialog bringing the program back to where it was.
#include <QApplication>
#include <QMenuBar>
#include <QWidget>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/commands.h"
#include "app/main_window.h"
#include "app/map_window.h"
#include "app/person_dialog.h"
#include "app/print_command.h"
#include "app/startup.h"
#include "app/timing_dialog.h"
#include "app_fixture.h"
#include "data/settings.h"
#include "printing/print_dialog.h"
#include "options_dialogs_fixture.h"
#include "runtime/help.h"
#include "support/scripted_print_backend.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "platform/qt_platform_internal.h"
#include "runtime/platform_interface.h"
#include "runtime/print_spooler.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using Desktop = MainWindowTest;

constexpr int toolButtons[] = {PersonButton, ReportButton, WheelButton,   AspectsButton, RelationshipButton,
                               TimingButton, PrintButton,  OptionsButton, LegendButton,  ExitButton};

Rect controlRect(int id) { return currentPlatform()->rect(childWithId(mainWindow().client, id)); }

void resizeMainWindow(int width, int height) {
    setProperty(mainWindow(), property::width, width);
    setProperty(mainWindow(), property::height, height);
    processPendingEvents();
}

TEST(MainWindowPlacement, OpensCentredAtAComfortableSizeAndComesBackOntoAScreen) {
    const Rect screen{0, 0, 1600, 1200};
    const Rect wide{0, 0, 2560, 1600};
    const Rect second{1600, 0, 1920, 1080};  // right of the first
    struct Case {
        const char* name;
        Rect stored;
        std::vector<Rect> screens;
        Rect expected;
    };
    const Case cases[] = {
        {"nothing stored", {0, 0, 0, 0}, {screen}, {200, 150, 1200, 900}},
        {"nothing stored, a large screen", {0, 0, 0, 0}, {wide}, {560, 200, 1440, 1200}},
        {"a size of 50 counts as none", {30, 40, 50, 400}, {screen}, {200, 150, 1200, 900}},
        {"stored on the screen", {100, 80, 700, 500}, {screen}, {100, 80, 700, 500}},
        {"stored on the second screen", {2000, 100, 800, 600}, {screen, second}, {2000, 100, 800, 600}},
        {"left of every screen", {-3000, 100, 700, 500}, {screen, second}, {450, 350, 700, 500}},
        {"on a screen no longer there", {2000, 100, 800, 600}, {screen}, {400, 300, 800, 600}},
        {"below the screen", {100, -2000, 700, 500}, {screen}, {450, 350, 700, 500}},
        {"title bar above the screen", {100, 900, 700, 500}, {screen}, {450, 350, 700, 500}},
        {"a sliver inside", {1560, 100, 700, 500}, {screen}, {450, 350, 700, 500}},
        {"larger than the screen it is brought to", {5000, 0, 2000, 1500}, {screen}, {0, 0, 1600, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect r = mainWindowPlacement(c.stored, c.screens);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

std::string toolTip(int button) {
    QWidget* widget = QtPlatform::instance()->widget(childWithId(mainWindow().client, button));
    return widget ? widget->toolTip().toStdString() : "(no button " + std::to_string(button) + ")";
}

// A button and the menu item that does the same carry one name: the menu's.
TEST_F(Desktop, TheToolStripButtonsCarryTheNamesOfTheirMenuItemsAsTooltips) {
    const std::tuple<int, int, const char*> names[] = {
        {3002, 2001, "Persoon"},  {3007, 2002, "Text"},   {3003, 2003, "Wiel"},  {3008, 2012, "Aspecten"},
        {3009, 2016, "Relaties"}, {3010, 2021, "Solars"}, {3011, 2004, "Print"}, {2, 2006, "Options"},
        {3006, 2005, "Legende"},  {3004, 2011, "Exit"},
    };
    for (const auto& [button, item, name] : names) {
        EXPECT_EQ(toolTip(button), name) << button;
        std::string menuText = getTextProperty(findChild(mainWindow(), item, "Menu Item")).str();
        std::erase(menuText, '~');
        EXPECT_EQ(menuText, name) << item;
    }
}

// After the timing list, which draws the list and not a chart, the buttons of the
// chart views show the list's solar return, and their tooltips say so; the next
// person's chart makes them plain again.
TEST_F(Desktop, AfterTheTimingListTheChartButtonsSayTheyShowItsSolarReturn) {
    std::ofstream(folder.file("velto.bse"), std::ios::binary) << "Anna*12,5,1950*870*Utrecht*3125,-307*-60*V\n";
    ScriptedUser user;
    user.when(personDialogId).clear(person::nameField).type(person::nameField, "Anna").click(person::okButton);
    user.when(timing::templateId).clear(timing::yearField).type(timing::yearField, "2030").click(timing::okButton);
    user.when(personDialogId).click(person::okButton);
    command(PersonButton);
    EXPECT_EQ(toolTip(WheelButton), "Wiel");
    command(TimingButton);
    ASSERT_EQ(testState().currentView, Timing);
    const std::string solarReturn = testState().workChart.name.str();
    EXPECT_EQ(solarReturn.rfind("Zon return in 2030 voor Anna", 0), 0u) << solarReturn;
    EXPECT_EQ(toolTip(WheelButton), "Wiel: " + solarReturn);
    EXPECT_EQ(toolTip(ReportButton), "Text: " + solarReturn);
    EXPECT_EQ(toolTip(AspectsButton), "Aspecten: " + solarReturn);
    EXPECT_EQ(toolTip(TimingButton), "Solars");
    command(WheelButton);  // the wheel it promised
    EXPECT_EQ(testState().currentView, Wheel);
    EXPECT_EQ(testState().workChart.kind, ChartKind::SolarReturn);
    command(PersonButton);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(toolTip(WheelButton), "Wiel");
    EXPECT_EQ(toolTip(ReportButton), "Text");
}

TEST_F(Desktop, TheToolStripKeepsAllTenButtonsVisibleAtAnySizeAndStaysAtTheTop) {
    for (const auto& [width, height] : {std::pair{900, 700}, {500, 260}, {400, 150}, {300, 90}, {1500, 1100}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        resizeMainWindow(width, height);
        const Rect client = currentPlatform()->rect(mainWindow().client);
        int right = 0, highestTop = 0;
        for (int i = 0; i < 10; ++i) {
            const Rect a = controlRect(toolButtons[i]);
            EXPECT_GE(a.x, 0) << toolButtons[i];
            EXPECT_GE(a.y, 0) << toolButtons[i];
            EXPECT_LE(a.y + a.height, client.height) << toolButtons[i];
            right = std::max(right, a.x + a.width);
            highestTop = std::max(highestTop, a.y + a.height);
            for (int j = 0; j < i; ++j) {
                const Rect b = controlRect(toolButtons[j]);
                const bool apart =
                    a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height;
                EXPECT_TRUE(apart) << toolButtons[i] << " overlaps " << toolButtons[j];
            }
        }
        // The drawing begins right of the strip, and the strip begins at the top.
        EXPECT_GE(testState().page.toolbarWidth, right);
        EXPECT_LE(client.height - highestTop, 20);
    }
    // Tall enough: one column, the person button first.
    resizeMainWindow(900, 700);
    EXPECT_LE(std::abs(controlRect(PersonButton).x - controlRect(ExitButton).x), 2);
    EXPECT_GT(controlRect(PersonButton).y, controlRect(ExitButton).y);
}

// Everything a dialog could change: the chart slots, the view, the title, the options.
std::string fingerprint() {
    const AppState& s = testState();
    std::ostringstream out;
    for (const ChartRecord* c :
         {&s.workChart, &s.partnerChart1, &s.partnerChart2, &s.natalChart, &s.solarReturnChart, &s.lunarReturnChart}) {
        out << c->status << ' ' << c->name.str() << ' ' << c->place.str() << ' ' << c->day << '.' << c->month << '.'
            << c->year << ' ' << c->localTime << ' ' << c->latitude << ' ' << c->longitude << ' ' << c->zoneOffset
            << ' ' << int(c->sex) << ' ' << c->houseSystem << ' ' << c->points[Sun] << ' ' << c->cusps[1] << '\n';
    }
    out << s.currentView << ' ' << s.windowTitle.str() << ' ' << getTextProperty(mainWindow()).str() << '\n';
    out << s.settings.showHypotheticals << s.settings.wheelPlanetAspectsOnly << ' ' << s.settings.houseSystem << ' '
        << s.settings.solarArcMethod << s.settings.precessedReturns << s.settings.colourMode << ' '
        << s.settings.editorProgram.str() << ' ' << s.settings.harmonicNumber << ' ' << s.settings.relationshipMethod
        << ' ' << s.settings.mapBitmapFile.str() << ' ' << s.settings.mapExtent[0] << '\n';
    for (std::int16_t orb : s.settings.orbs) out << orb << ' ';
    out << '\n'
        << s.timing.from.day << '.' << s.timing.from.month << '.' << s.timing.from.year << ' '
        << s.timing.place.place.str() << ' ' << s.placeMemory.lastAskedPlace.str() << ' '
        << s.placeMemory.placeConfirmed << '\n';
    for (int id : {WheelButton, AspectsButton, RelationshipButton, PrintButton, ReportButton, TimingButton, MenuText,
                   MenuWheel, MenuPrint})
        out << commandEnabled(id);
    return out.str();
}

class DialogCancel : public Desktop {
protected:
    void SetUp() override {
        Desktop::SetUp();
        std::ofstream(folder.file("velto.bse"), std::ios::binary) << "Anna*12,5,1950*870*Utrecht*3125,-307*-60*V\n";
        std::ofstream(folder.file("velto.loc"), std::ios::binary) << "Utrecht*3125,-307*-60\n";
        AppState& s = testState();
        s.workChart = utrechtChart();
        s.natalChart = s.workChart;
        s.partnerChart1 = s.workChart;
        s.currentView = Report;
        for (int id : {WheelButton, AspectsButton, RelationshipButton, PrintButton, ReportButton, TimingButton,
                       MenuText, MenuWheel, MenuPrint, SubmenuRelations, SubmenuSolars, SubmenuAspects})
            enableCommand(id, true);
        setMainWindowTitle(testState(), String("Velmaroon van Anna"));
        printer.addQueue("Kleur", "Kleurenprinter", ScriptedDevice{256});
        printer.defaultSetting = "Kleur";
        ASSERT_TRUE(window->printing().spooler().setUp(printer));
    }
    std::string files() const {
        std::string all;
        for (const char* name : {"velto.bse", "velto.loc", "velto.ini"}) {
            std::ifstream in(folder.file(name), std::ios::binary);
            all += std::string(name) + ":" + std::string(std::istreambuf_iterator<char>(in), {}) + "\n";
        }
        return all;
    }
    ScriptedPrintBackend printer;
};

TEST_F(DialogCancel, EscapeAndTheCloseBoxOnEachKindOfDialogLeaveTheProgramAsItWas) {
    using Edit = std::function<void(ScriptedUser::Script&)>;
    struct Kind {
        const char* name;
        int command;
        int dialog;
        Edit edit;  // what the user changes before cancelling
    };
    using person::nameField;
    const Kind kinds[] = {
        {"person", PersonButton, personDialogId, [](auto& s) { s.clear(nameField).type(nameField, "Jansen"); }},
        {"person from the menu", MenuPerson, personDialogId,
         [](auto& s) { s.clear(nameField).type(nameField, "Anna"); }},
        {"partner 2", MenuPerson2, personDialogId, [](auto& s) { s.clear(nameField).type(nameField, "Piet"); }},
        {"relationship", RelationshipButton, personDialogId,
         [](auto& s) { s.clear(nameField).type(nameField, "Piet"); }},
        {"options", MenuOptions, options::templateId,
         [](auto& s) { s.click(options::hypotheticalsToggle).click(options::colourToggle); }},
        {"harmonics", MenuHarmonics, harmonic::templateId,
         [](auto& s) { s.clear(harmonic::numberField).type(harmonic::numberField, "12"); }},
        {"timing list", TimingButton, timing::templateId,
         [](auto& s) { s.clear(timing::yearField).type(timing::yearField, "2031"); }},
        {"solar return", MenuSolar, timing::templateId,
         [](auto& s) { s.clear(timing::yearField).type(timing::yearField, "2031"); }},
        {"print", MenuPrint, printDialogTemplate, [](auto& s) { s.click(printColourToggleId); }},
        {"about box", MenuInfo, about::templateId, [](auto&) {}},
    };
    for (const Kind& kind : kinds) {
        for (const bool escape : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (escape ? ", Escape" : ", close box"));
            const std::string before = fingerprint();
            const std::string filesBefore = files();
            ScriptedUser user;
            ScriptedUser::Script& script = user.when(kind.dialog);
            kind.edit(script);
            if (escape) script.key(VK_ESC);
            else script.close();
            command(kind.command);
            processPendingEvents();
            EXPECT_TRUE(user.ok()) << user.report();
            EXPECT_TRUE(user.errorBoxes().empty()) << user.errorBoxes().front();
            EXPECT_EQ(fingerprint(), before);
            EXPECT_EQ(files(), filesBefore);
            EXPECT_TRUE(printer.pages.empty());
        }
    }
}

TEST_F(Desktop, AFirstPersonDialogCancelledLeavesTheStartScreen) {
    redrawCurrentView(testState());  // the start screen greys the chart commands
    ScriptedUser user;
    user.when(personDialogId).type(person::nameField, "Anna").key(VK_ESC);
    command(PersonButton);
    EXPECT_TRUE(user.ok()) << user.report();
    const AppState& s = testState();
    for (int id : {WheelButton, ReportButton, AspectsButton, PrintButton, MenuText})
        EXPECT_FALSE(commandEnabled(id)) << id;  // before any repaint
    processPendingEvents();
    EXPECT_EQ(s.currentView, Start);
    EXPECT_NE(s.natalChart.status, validStatus);
    EXPECT_NE(s.workChart.status, validStatus);
    EXPECT_EQ(s.workChart.name, String(""));
    EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon"));
    for (int id : {WheelButton, ReportButton, AspectsButton, PrintButton, MenuText})
        EXPECT_FALSE(commandEnabled(id)) << id;
}

TEST_F(DialogCancel, EscapeInTheOptionsOrbDialogKeepsWhatTheOptionsDialogChanged) {
    // A dialog opened from a dialog: its cancel goes back to where the outer one was,
    // and the outer one's OK keeps its own changes.
    AppState& s = testState();
    const std::int16_t orbBefore = s.settings.orbs[0];
    ScriptedUser user;
    user.when(options::templateId)
        .click(options::hypotheticalsToggle)
        .click(options::orbsButton)
        .run([orbBefore] {
            EXPECT_EQ(testState().settings.showHypotheticals, 1);
            EXPECT_EQ(testState().settings.orbs[0], orbBefore);
        })
        .click(options::okButton);
    user.when(orb::templateId)
        .clear(orb::fields[0])
        .type(orb::fields[0], "250")
        .run([] { EXPECT_EQ(testState().settings.orbs[0], 250); })
        .key(VK_ESC);
    command(MenuOptions);
    EXPECT_TRUE(user.ok()) << user.report();
    EXPECT_EQ(s.settings.showHypotheticals, 1);
    EXPECT_EQ(s.settings.orbs[0], orbBefore);
}

TEST_F(DialogCancel, EscapeInTheMapDefinitionLeavesTheOptionsDialogOpen) {
    ScriptedUser user;
    user.when(options::templateId)
        .click(options::mapButton)
        .run([] { EXPECT_TRUE(windowExists(currentPlatform()->activeWindow())); })
        .click(options::okButton);
    user.when(mapDefinitionId).focus(map_definition::fileField).key(VK_ESC);
    command(MenuOptions);
    EXPECT_TRUE(user.ok()) << user.report();
}

TEST_F(Desktop, KeysOpenTheirCommands) {
    ScriptedPrintBackend printer;
    printer.addQueue("Laser", "Zwart-wit");
    printer.defaultSetting = "Laser";
    ASSERT_TRUE(window->printing().spooler().setUp(printer));
    QMenuBar* bar = qobject_cast<QMenuBar*>(QtPlatform::instance()->widget(frameMenuBar(mainWindow().window)));
    ASSERT_TRUE(bar);
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .chord("Ctrl+L")
        .run([] { EXPECT_EQ(testState().currentView, Legend); })
        .chord("Ctrl+P")  // the print dialog, cancelled below
        .chord("Ctrl+N")  // the person dialog, cancelled below
        .run([] { testState().currentView = Start; })
        .focus(LegendButton)  // the legend button, pressed with Space
        .key(VK_SPACE)
        .run([] { EXPECT_EQ(testState().currentView, Legend); })
        .chord("F10")
        .run([bar] {
            ASSERT_TRUE(bar->activeAction());
            EXPECT_EQ(bar->activeAction()->data().toInt(), SubmenuProgram);
        })
        .key(VK_ESC)  // closes the menu
        .key(VK_ESC)  // and leaves the menu bar
        .chord("Alt+S")
        .run([bar] {
            ASSERT_TRUE(bar->activeAction());
            EXPECT_EQ(bar->activeAction()->data().toInt(), SubmenuSolars);
        })
        .key(VK_ESC)
        .key(VK_ESC)
        .chord("Ctrl+Q");
    user.when(printDialogTemplate).key(VK_ESC);
    user.when(personDialogId).key(VK_ESC);
    run(user);
    EXPECT_TRUE(printer.pages.empty());
}

TEST_F(Desktop, TheMenuItemsShowTheirKeysAndHelpBijToetsenListsThem) {
    QMenuBar* bar = qobject_cast<QMenuBar*>(QtPlatform::instance()->widget(frameMenuBar(mainWindow().window)));
    ASSERT_TRUE(bar);
    std::function<QAction*(const QList<QAction*>&, int)> find = [&](const QList<QAction*>& actions,
                                                                    int id) -> QAction* {
        for (QAction* a : actions) {
            if (a->menu()) {
                if (QAction* f = find(a->menu()->actions(), id)) return f;
            } else if (a->data().toInt() == id) {
                return a;
            }
        }
        return nullptr;
    };
    for (const auto& [id, keys] : {std::pair{2001, "Ctrl+N"}, {2004, "Ctrl+P"}, {2002, "Ctrl+1"}, {2005, "Ctrl+L"}}) {
        QAction* item = find(bar->actions(), id);
        ASSERT_TRUE(item) << id;
        EXPECT_EQ(item->shortcut().toString().toStdString(), keys) << id;
    }
    ASSERT_TRUE(createHelp());
    command(MenuHelpKeys);
    EXPECT_EQ(QtPlatform::instance()->helpPanelShown(), helpKeysPanel);
    if (QWidget* help = QtPlatform::instance()->helpWindow()) help->close();
    destroyHelp();
}

}  // namespace
}  // namespace velmaroon::testing
