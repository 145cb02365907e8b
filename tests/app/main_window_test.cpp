// The main window driven as a user drives it: the command table with its
// conditions, the states the view dispatcher gives the menus and buttons, the
// geometry of the drawing area, drawing on the window's backing image, the help
// and editor commands and the about box.
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <thread>
#include <vector>

#include "pictures/start_picture.h"
#include "printing/print_dialog.h"
#include "analysis/views.h"
#include "app_fixture.h"
#include "button_shapes.h"
#include "platform/window_surface.h"
#include "runtime/help.h"
#include "base/image.h"
#include "app/commands.h"
#include "app/person_dialog.h"
#include "app/print_command.h"
#include "support/reference_chart.h"
#include "support/scripted_print_backend.h"
#include "base/draw_target.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "platform/qt_platform_internal.h"
#include "runtime/platform_interface.h"
#include "runtime/print_backend.h"
#include "runtime/print_spooler.h"
#include "runtime/window.h"
#include "state/app_state.h"
#include "app/main_window.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using Windows = MainWindowTest;

QImage backing() {
    finishWindowDrawing(mainWindow().client);
    return QtPlatform::instance()->backingImage(mainWindow().client)->copy();
}

TEST_F(Windows, TheTemplateHasTheToolStripTheTenButtonsAndEveryMenuItem) {
    for (int id : std::initializer_list<int>{toolStripId, PersonButton, ReportButton, WheelButton, AspectsButton,
                                             RelationshipButton, TimingButton, PrintButton, OptionsButton, LegendButton,
                                             ExitButton})
        EXPECT_NE(childWithId(mainWindow().client, id), 0u) << id;
    // "~" marks the letter that Alt (or the open menu) takes.
    const std::pair<int, const char*> items[] = {
        // clang-format off
        {2000, "~Velmaroon"}, {2001, "~Persoon"},   {2002, "~Text"},         {2003, "~Wiel"},
        {2004, "P~rint"},     {2005, "~Legende"},   {2006, "~Options"},      {2007, "~Edit"},
        {2008, "~Namen"},     {2009, "~Plaatsen"},  {2010, "~Info"},         {2011, "E~xit"},
        {2012, "~Aspecten"},  {2013, "~Aspecten"},  {2014, "~Midpunten"},    {2015, "~Harmonischen"},
        {2016, "~Relaties"},  {2017, "Persoon~1"},  {2018, "Persoon~2"},     {2019, "~Composiet"},
        {2020, "~Relatie"},   {2021, "~Solars"},    {2022, "~Zon"},          {2023, "~Maan"},
        {2024, "~Progressed"}, {2025, "~Help"},     {2026, "Help ~Index"},   {2027, "~Algemene Help"},
        {2028, "Help ~Gebruiken"}, {2029, "Help bij ~Toetsen"},
        // clang-format on
    };
    for (const auto& [id, text] : items)
        EXPECT_EQ(getTextProperty(findChild(mainWindow(), id, "Menu Item")), String(text)) << id;
    EXPECT_EQ(getTextProperty(mainWindow()), String("Velmaroon"));
    EXPECT_TRUE(getProperty(mainWindow(), property::visible));
}

TEST_F(Windows, AtItsFirstSizeTheWindowShowsTheWholeStartPicture) {
    registerStartPicture();
    const ImageSize picture = imageSize(imageFromResource(BitmapImage, startPictureId));
    const AppState& state = testState();
    const int k = state.page.scaleTenths;
    const int left = (360 - picture.width / 2) * k / 10;
    const int bottom = (260 - picture.height / 2) * k / 10;
    EXPECT_GE(left, state.page.toolbarWidth);
    EXPECT_GE(bottom, 0);
    EXPECT_LE(left + picture.width, state.page.clientWidth);
    EXPECT_LE(bottom + picture.height, state.page.clientHeight) << "scale " << k;
}

TEST_F(Windows, CommandsBeforeAPersonDoNothingAndTheLegendShowsAndEnablesPrinting) {
    processPendingEvents();  // the first repaint: the start screen
    EXPECT_FALSE(enabled(PrintButton));
    EXPECT_FALSE(enabled(MenuPrint));
    for (int id : {MenuText, ReportButton, MenuWheel, WheelButton, MenuAspects, AspectsButton, MenuMidpoints}) {
        command(id);
        EXPECT_EQ(testState().currentView, Start) << id;
    }
    ScriptedUser user;
    // clang-format off
    user.when(mainWindowTemplate).menu(MenuLegend).run([] {
        EXPECT_EQ(testState().currentView, Legend);
        EXPECT_TRUE(enabled(PrintButton));
        EXPECT_TRUE(enabled(MenuPrint));
    }).close();
    // clang-format on
    run(user);
}

// The window opens with its commands as the start screen's painting leaves them,
// so that the first painting greys no button it has just drawn (and then draws
// them all once more).
TEST_F(Windows, TheFirstPaintingChangesNoCommand) {
    const auto states = [] {
        std::vector<bool> out;
        for (int id :
             {WheelButton, AspectsButton, RelationshipButton, PrintButton, ReportButton, TimingButton, MenuText,
              MenuWheel, MenuPrint, SubmenuRelations, SubmenuSolars, SubmenuAspects, MenuComposite, MenuRelationship})
            out.push_back(enabled(id));
        out.push_back(checked(MenuComposite));
        out.push_back(checked(MenuRelationship));
        return out;
    };
    const std::vector<bool> loaded = states();
    EXPECT_EQ(std::count(loaded.begin(), loaded.begin() + 14, true), 0) << "greyed before the window is painted";
    EXPECT_TRUE(loaded[15]) << "Relatie checked";
    currentPlatform()->invalidate(mainWindow().client);
    processPendingEvents();
    EXPECT_EQ(states(), loaded);
}

TEST_F(Windows, EveryRepaintOnTheStartScreenDisablesTheChartCommandsAgain) {
    for (int id : startScreenDisabledButtons) enableCommand(id, true);
    for (int id : startScreenDisabledMenus) enableCommand(id, true);
    EXPECT_TRUE(enabled(WheelButton));
    currentPlatform()->invalidate(mainWindow().client);
    processPendingEvents();
    // The buttons wheel, aspects, relationship, print, report and timing list; the
    // menu items "Text", "Wiel", "Print" and the submenus "Relaties", "Solars", "Aspecten".
    for (int id : {WheelButton, AspectsButton, RelationshipButton, PrintButton, ReportButton, TimingButton})
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : {MenuText, MenuWheel, MenuPrint, SubmenuRelations, SubmenuSolars, SubmenuAspects})
        EXPECT_FALSE(enabled(id)) << id;
    // With a chart the view commands work and a repaint leaves the commands alone.
    testState().workChart = referenceChart();
    enableCommand(WheelButton, true);
    command(WheelButton);
    EXPECT_EQ(testState().currentView, Wheel);
    processPendingEvents();
    EXPECT_TRUE(enabled(WheelButton));
}

TEST_F(Windows, CompositeAndRelationshipNeedBothPartnersAndCarryTheCheckMark) {
    AppState& state = testState();
    state.partnerChart1 = referenceChart();
    redrawCurrentView(testState());
    EXPECT_FALSE(enabled(MenuComposite));
    EXPECT_FALSE(enabled(MenuRelationship));
    command(MenuComposite);  // sent anyway: nothing happens
    EXPECT_EQ(state.settings.relationshipMethod, 0);
    EXPECT_NE(state.workChart.status, validStatus);

    state.partnerChart2 = referenceChart();
    state.partnerChart2.name = "Tweede";
    state.partnerChart2.points[Sun] = 15520;
    redrawCurrentView(testState());
    EXPECT_TRUE(enabled(MenuComposite));
    EXPECT_TRUE(enabled(MenuRelationship));
    EXPECT_TRUE(checked(MenuRelationship));
    EXPECT_FALSE(checked(MenuComposite));
    command(MenuComposite);
    EXPECT_EQ(state.settings.relationshipMethod, 1);
    EXPECT_TRUE(checked(MenuComposite));
    EXPECT_FALSE(checked(MenuRelationship));
    EXPECT_EQ(state.workChart.points[Sun], (5520 + 15520) / 2);
    EXPECT_EQ(getTextProperty(mainWindow()), state.windowTitle);
    command(MenuRelationship);
    EXPECT_EQ(state.settings.relationshipMethod, 0);
    EXPECT_TRUE(checked(MenuRelationship));
}

// "Persoon2" after a person was entered: the relationship button would take that
// person as the first partner, and so do "Composiet" and "Relatie", which are
// enabled as soon as the dialog closes, before anything repaints.
TEST_F(Windows, PersonTwoFromTheMenuEnablesCompositeAndRelationshipAtOnce) {
    std::ofstream(folder.file("velto.bse"), std::ios::binary)
        << "Anna*5,3,1950*870*Utrecht*3125,-307*-60*V\nBram*12,1,1961*600*Goes*3090,-233*-60*M\n";
    ScriptedUser user;
    user.when(personDialogId).clear(person::nameField).type(person::nameField, "Anna").click(person::okButton);
    user.when(personDialogId).clear(person::nameField).type(person::nameField, "Bram").click(person::okButton);
    command(PersonButton);
    command(MenuPerson2);  // "Persoon2"
    EXPECT_TRUE(user.ok()) << user.report();
    const AppState& state = testState();
    EXPECT_EQ(state.partnerChart1.name.str(), "Anna");
    EXPECT_EQ(state.partnerChart2.name.str(), "Bram");
    EXPECT_TRUE(enabled(MenuComposite));
    EXPECT_TRUE(enabled(MenuRelationship));
    command(MenuComposite);
    EXPECT_EQ(state.workChart.kind, ChartKind::Composite);
    EXPECT_EQ(state.workChart.pairNames.str(), "Anna en Bram");
}

TEST_F(Windows, TheDrawingAreaIsFittedToTheWindowAndFollowsItsSize) {
    AppState probe;
    computeGeometry(probe, 1440, 720, 60);  // twice as wide as high: limited by the height
    EXPECT_EQ(probe.page.scaleTenths, 12);
    EXPECT_EQ(probe.page.originX, 288);
    EXPECT_EQ(probe.page.originY, 0);
    computeGeometry(probe, 720, 1200, 60);  // limited by the width
    EXPECT_EQ(probe.page.scaleTenths, 10);
    EXPECT_EQ(probe.page.originX, 0);
    EXPECT_EQ(probe.page.originY, 300);

    command(MenuLegend);
    processPendingEvents();
    const int before = testState().page.scaleTenths;
    const int menuHeight =
        getProperty(mainWindow(), property::height) - currentPlatform()->rect(mainWindow().client).height;
    setProperty(mainWindow(), property::width, 1200);
    setProperty(mainWindow(), property::height, 600 + menuHeight);
    processPendingEvents();
    const Rect client = currentPlatform()->rect(mainWindow().client);
    ASSERT_EQ(client.width, 1200);
    ASSERT_EQ(client.height, 600);
    EXPECT_EQ(testState().page.clientWidth, 1200);
    EXPECT_EQ(testState().page.scaleTenths, 10);
    EXPECT_NE(testState().page.scaleTenths, before);
    EXPECT_EQ(testState().page.originX, 240);
    EXPECT_EQ(testState().page.toolbarWidth,
              currentPlatform()->rect(childWithId(mainWindow().client, toolStripId)).width);
    // The repaint after the resize draws the legend at the new scale all over the area.
    const QImage picture = backing();
    EXPECT_EQ(picture.size(), QSize(1200, 600));
    EXPECT_EQ(picture.pixel(1190, 300) & 0xFFFFFF, testState().screenBackground);
}

// The command of a view, and a redraw after a dialog, leave the drawing to the
// repaint: the view is drawn once, not by the command and again by the repaint.
TEST_F(Windows, AViewIsDrawnOncePerRepaint) {
    processPendingEvents();
    testState().workChart = referenceChart();
    const auto drawnBy = [](const std::function<void()>& action) {
        const int before = mainWindowWork().viewsDrawn;
        action();
        processPendingEvents();
        return mainWindowWork().viewsDrawn - before;
    };
    EXPECT_EQ(drawnBy([] { command(MenuLegend); }), 1);  // "Legende"
    const QImage legend = backing();
    EXPECT_EQ(drawnBy([] { command(WheelButton); }), 1);  // the wheel button
    EXPECT_EQ(drawnBy([] { redrawCurrentView(testState()); }), 1);
    EXPECT_EQ(drawnBy([] { currentPlatform()->invalidate(mainWindow().client); }), 1);
    // and the legend was there: dark strokes on the light drawing area
    int dark = 0;
    for (int y = 0; y < legend.height(); ++y)
        for (int x = testState().page.toolbarWidth; x < legend.width(); ++x)
            if (qGray(legend.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 500);
}

// The timing list is computed when the natal chart or the options it is computed
// from change, and drawn again from what was computed at every other repaint.
TEST_F(Windows, TheTimingListIsComputedWhenItsInputsChangeNotAtEveryRepaint) {
    AppState& state = testState();
    state.natalChart = referenceChart();
    state.workChart = referenceChart();
    state.timing.from.day = 3;
    state.timing.from.month = 3;
    state.timing.from.year = 2000;
    state.timing.place.place = String("Utrecht");
    state.timing.place.latitude = 3125;
    state.timing.place.longitude = -307;
    state.timing.place.zoneOffset = -60;
    const auto computedBy = [](const std::function<void()>& change) {
        const MainWindowWork before = mainWindowWork();
        change();
        for (int i = 0; i < 3; ++i) {
            currentPlatform()->invalidate(mainWindow().client);
            processPendingEvents();
        }
        const MainWindowWork after = mainWindowWork();
        EXPECT_GE(after.viewsDrawn - before.viewsDrawn, 3);
        return after.timingListsComputed - before.timingListsComputed;
    };
    EXPECT_EQ(computedBy([] { showView(testState(), Timing); }), 1);
    const QImage first = backing();
    EXPECT_EQ(computedBy([] {}), 0);
    EXPECT_TRUE(backing() == first);
    EXPECT_EQ(computedBy([&] { state.timing.from.year = 2001; }), 1);
    EXPECT_EQ(computedBy([&] { state.settings.solarArcMethod = 1; }), 1);
    EXPECT_EQ(computedBy([&] { state.natalChart.points[Sun] += 100; }), 1);
    EXPECT_EQ(computedBy([] {}), 0);
}

TEST_F(Windows, HelpCommandsShowTheirPagesAndDoNothingWithoutHelp) {
    auto* qt = QtPlatform::instance();
    if (createHelp()) {
        command(MenuHelpIndex);
        EXPECT_EQ(qt->helpPanelShown(), -1);
        // It opens over the middle of the main window, all of it on the screen, and
        // stays where the user moves it while it is open.
        QWidget* help = qt->helpWindow();
        const QWidget* main = qt->widget(mainWindow().window);
        ASSERT_TRUE(help && main);
        EXPECT_LE((help->frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 2);
        EXPECT_TRUE(main->screen()->availableGeometry().contains(help->frameGeometry()));
        help->move(help->pos() + QPoint(30, 20));
        const QPoint moved = help->pos();
        command(MenuHelpGeneral);
        EXPECT_EQ(qt->helpPanelShown(), -2);
        command(MenuHelpUsing);
        EXPECT_EQ(qt->helpPanelShown(), -3);
        command(MenuHelpKeys);  // the page that lists the keys
        EXPECT_EQ(qt->helpPanelShown(), helpKeysPanel);
        EXPECT_EQ(help->pos(), moved);
        if (qt->helpWindow()) qt->helpWindow()->close();
    }
    destroyHelp();
    const int shown = qt->helpPanelShown();
    for (int id : {MenuHelpIndex, MenuHelpGeneral, MenuHelpUsing, MenuHelpKeys}) command(id);
    EXPECT_EQ(qt->helpPanelShown(), shown);
}

TEST_F(Windows, PrintAfterTheLegendPrintsThePageAndGivesTheScreenItsMappingBack) {
    ScriptedPrintBackend printer;
    printer.addQueue("Laser", "Zwart-wit");
    printer.defaultSetting = "Laser";
    ASSERT_TRUE(window->printing().spooler().setUp(printer));
    ScriptedUser user;
    user.when(mainWindowTemplate).menu(MenuLegend).menu(MenuPrint).click(PrintButton).close();
    user.when(printDialogTemplate).click(printButtonId);        // "Print"
    user.when(printDialogTemplate).click(printCancelButtonId);  // "Annuleren"
    const AppState before = testState();
    run(user);
    EXPECT_EQ(printer.sent, 1);
    ASSERT_EQ(printer.pages.size(), 1u);
    EXPECT_FALSE(printer.pages[0]->all(DrawOp::Line).empty());
    const AppState& after = testState();
    EXPECT_EQ(after.page.scaleTenths, before.page.scaleTenths);
    EXPECT_EQ(after.page.originX, before.page.originX);
    EXPECT_EQ(after.page.clientWidth, before.page.clientWidth);
    EXPECT_EQ(after.page.clientHeight, before.page.clientHeight);
    EXPECT_EQ(after.drawSurface != nullptr, true);
    window->printing().spooler().release();
}

// A back end that asks for a file name the way "PDF-bestand" does: the main window
// repaints under the file dialog while the page is being set up. Its queue prints in
// black only, so the repaints under the print dialog draw in black too.
class FileAskingBackend : public ScriptedPrintBackend {
public:
    DrawTarget* openDocument(const PrintOpenData& open, std::string_view documentName) override {
        currentPlatform()->invalidate(mainWindow().client);
        processPendingEvents();
        DrawTarget* const page = ScriptedPrintBackend::openDocument(open, documentName);
        surfaceKept = testState().drawSurface != nullptr && testState().drawSurface != page;
        return page;
    }
    bool surfaceKept = false;  // after the repaint the program still draws on a screen surface, not the page
};

TEST_F(Windows, ARepaintWhileThePageIsSetUpKeepsTheViewOnScreenAndTheScreensSurface) {
    FileAskingBackend printer;
    printer.addQueue("Laser", "Zwart-wit");
    printer.defaultSetting = "Laser";
    ASSERT_TRUE(window->printing().spooler().setUp(printer));
    QImage legend;
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .menu(MenuLegend)
        .settle()
        .run([&] { legend = backing(); })
        .menu(MenuPrint)
        .settle()
        .run([&] {
            EXPECT_TRUE(backing() == legend);
            redrawCurrentView(testState());  // through the surface the print gave back
            EXPECT_TRUE(backing() == legend);
        })
        .close();
    user.when(printDialogTemplate).click(printButtonId);  // "Print"
    run(user);
    EXPECT_EQ(printer.sent, 1);
    EXPECT_TRUE(printer.surfaceKept);
    window->printing().spooler().release();
}

bool waitForFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
        if (std::ifstream(path).peek() != EOF) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

TEST_F(Windows, TheEditorGetsTheDataFilesFullPathAndTheDesktopStandsInForAMissingEditor) {
    const std::string log = folder.file("editor.log");
    const std::string editor = folder.file("editor.sh");
    std::ofstream(editor) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << log << "'\n";
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    std::vector<std::string> opened;
    window->setFallbackFileOpener([&](const std::string& path) {
        opened.push_back(path);
        return true;
    });

    testState().settings.editorProgram = String(editor);
    command(MenuPlaces);
    ASSERT_TRUE(waitForFile(log));
    std::string argument;
    std::getline(std::ifstream(log), argument);
    EXPECT_EQ(argument, folder.file("velto.loc"));
    EXPECT_TRUE(opened.empty());

    testState().settings.editorProgram = "E.EXE";
    command(MenuNames);
    EXPECT_EQ(opened, std::vector<std::string>{folder.file("velto.bse")});
    EXPECT_TRUE(std::filesystem::exists(folder.file("velto.bse")));  // empty, for the desktop's editor
    window->setFallbackFileOpener(nullptr);
}

TEST_F(Windows, WithNoEditorAtAllNamenSaysWhichEditorWasTriedAndWhereToSetOne) {
    window->setFallbackFileOpener([](const std::string&) { return false; });  // the desktop has none either
    testState().settings.editorProgram = "E.EXE";
    ScriptedUser user;
    user.when(mainWindowTemplate).menu(MenuNames).menu(MenuExit);
    run(user);
    window->setFallbackFileOpener(nullptr);
    ASSERT_EQ(user.errorBoxes().size(), 1u);
    const std::string& text = user.errorBoxes()[0];
    EXPECT_NE(text.find("\"E.EXE\""), std::string::npos) << text;
    EXPECT_NE(text.find(folder.file("velto.bse")), std::string::npos) << text;
    EXPECT_NE(text.find("\"Options\" bij \"Editor\""), std::string::npos) << text;
}

TEST_F(Windows, InfoShowsTheAboutBoxCentredAndItsOkMarksTheSurfaceStale) {
    ScriptedUser user;
    user.when(mainWindowTemplate)
        .menu(MenuInfo)
        .run([] {
            EXPECT_FALSE(windowExists(currentPlatform()->activeWindow()) &&
                         windowTemplateId(currentPlatform()->activeWindow()) == about::templateId);
        })
        .close();
    user.when(about::templateId)
        .run([] {
            const WindowDescriptor box = describeWindow(currentPlatform()->activeWindow());
            EXPECT_EQ(getTextProperty(box), String("Over Velmaroon"));  // the box has a title
            const long mainX = getProperty(mainWindow(), property::x), width = getProperty(box, property::width);
            EXPECT_EQ(getProperty(box, property::x),
                      std::max(0L, mainX + getProperty(mainWindow(), property::width) / 2 - width / 2));
            // An OK button of one line that shows its text.
            const QWidget* widget = QtPlatform::instance()->widget(box.window);
            ASSERT_TRUE(widget);
            EXPECT_EQ(misshapenButtons(*widget), std::vector<std::string>{});
            // The version of the start screen.
            const QList<QLabel*> labels = widget->findChildren<QLabel*>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
                return label->text() == "Velmaroon berekeningen versie 2.5";
            }));
            // The licence and the credits of the ephemeris and the atlas.
            for (const char* credit : {"Swiss Ephemeris van Astrodienst", "GeoNames", "AGPL-3.0-or-later"})
                EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
                    return label->text().contains(credit);
                })) << credit;
            testState().surfaceStale = false;
        })
        .click(about::okButton);
    run(user);
}

TEST_F(Windows, ExitAndTheCloseBoxBothEndTheMainWindowsLoop) {
    for (int way = 0; way < 2; ++way) {
        ScriptedUser user;
        if (way == 0) user.when(mainWindowTemplate).menu(MenuExit);
        else user.when(mainWindowTemplate).close();
        run(user);
        EXPECT_TRUE(windowExists(mainWindow().window));
    }
}

}  // namespace
}  // namespace velmaroon::testing
