#include "printing/print_page.h"

#include <gtest/gtest.h>

#include <functional>

#include "analysis/views.h"
#include "view_inputs/view_inputs.h"
#include "printing/print_dialog.h"
#include "graphics/page_mapping.h"
#include "graphics/stroke_font.h"
#include "graphics/wheel.h"
#include "support/recording_target.h"
#include "support/reference_chart.h"
#include "support/scripted_print_backend.h"
#include "base/draw_target.h"
#include "base/strings.h"
#include "graphics/draw_surface.h"
#include "runtime/print_backend.h"
#include "runtime/print_spooler.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

// The print dialog's controls, worked by a scripted user.
class FakeDialog : public PrintDialogControls {
public:
    ScriptedQueueList list;
    bool toggleEnabled = true;  // enabled until the handlers say otherwise
    bool toggleOn = false;
    int result = -1;

    PrintQueueList& queueList() override { return list; }
    void enableColourToggle(bool enabled) override { toggleEnabled = enabled; }
    void checkColourToggle(bool on) override { toggleOn = on; }
    void close(int r) override { result = r; }
};

// The lines of a printed page drawn in a colour other than black: the legend's
// symbols and names are coloured only when the page is printed in colour.
bool hasColour(const RecordingTarget& page) {
    for (const DrawOp& op : page.all(DrawOp::Line))
        if (op.colour != 0) return true;
    return false;
}

class PrintPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        initialiseState(state);
        state.settings.colourMode = 1;  // the user's option
        state.drawSurface = &screen;
        state.page.toolbarWidth = 50;
        backend.addQueue("Laser", "Zwart-wit", {2, {{"A4", 210, 297, 2400, 3300, true}}});
        backend.addQueue("Kleur", "Kleurenprinter", {256, {{"A4", 210, 297, 2480, 3508, true}}});
        backend.defaultSetting = "Kleur";
        ASSERT_TRUE(spooler.setUp(backend));
        host.windowTitle = [] { return String("Velmaroon van Referentie"); };
        // The screen's page: the main window of 1440 x 600 with its tool strip.
        PageMapping screenPage;
        setScreenMapping(screenPage, {1440, 600, 50});
        state.page.clientWidth = screenPage.clientWidth;
        state.page.clientHeight = screenPage.clientHeight;
        state.page.scaleTenths = screenPage.scaleTenths;
        state.page.originX = screenPage.originX;
        state.page.originY = screenPage.originY;
        state.currentView = Legend;
    }

    // The print command: the current view of state, from the user's colour option.
    bool print(PrintSpooler& on) { return printPage(on, host, viewsInputOf(state), state.settings.colourMode); }

    // The dialog as a user works it: loaded, then the actions, then a close button.
    void script(std::function<void(FakeDialog&)> actions) {
        host.runPrintDialog = [this, actions](std::int16_t& colourMode) {
            dialog = FakeDialog{};
            dialogColour = &colourMode;
            printDialogLoaded(colourMode, spooler, dialog);
            actions(dialog);
            return dialog.result;
        };
    }
    void choose(FakeDialog& d, int index) {
        d.list.selected = index;
        printDialogQueueChosen(*dialogColour, spooler, d);
    }

    AppState state;
    RecordingTarget screen;
    ScriptedPrintBackend backend;
    PrintSpooler spooler;
    PrintHost host;
    FakeDialog dialog;
    std::int16_t* dialogColour = nullptr;  // the page's colour mode while the dialog runs
};

TEST_F(PrintPageTest, PrintsTitleAndViewOnThePageAndRestoresTheScreen) {
    backend.defaultSetting = "Laser";
    PrintSpooler laser;
    ASSERT_TRUE(laser.setUp(backend));
    host.runPrintDialog = [this, &laser](std::int16_t& colourMode) {
        dialog = FakeDialog{};
        printDialogLoaded(colourMode, laser, dialog);
        printDialogPrintClicked(laser, dialog);
        return dialog.result;
    };
    EXPECT_TRUE(print(laser));

    ASSERT_EQ(backend.pages.size(), 1u);
    EXPECT_EQ(backend.documentNames[0], "Velmaroon");
    EXPECT_EQ(backend.opened[0].comment, String("Velmaroon"));
    EXPECT_EQ(backend.sent, 1);
    // The page holds the title and the view as they are drawn on a 2400 x 3300 page
    // (scale 32, margins 48 and 690, no tool strip) without colour, in thick lines.
    const RecordingTarget& page = *backend.pages[0];
    AppState expectedState = state;
    RecordingTarget expected;
    expectedState.drawSurface = &expected;
    expectedState.settings.colourMode = 0;  // a monochrome queue
    DrawContext expectedPage = drawContextOf(expectedState);
    expectedPage.printing = true;
    setPageMapping(expectedPage.page, 2400, 3300);
    ASSERT_EQ(expectedPage.page.scaleTenths, 32);
    drawStrokeText(expectedPage, 1, 600, "Velmaroon van Referentie");
    drawCurrentView(expectedPage, viewsInputOf(expectedState));
    const auto lines = page.all(DrawOp::Line);
    const auto expectedLines = expected.all(DrawOp::Line);
    ASSERT_EQ(lines.size(), expectedLines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].x1 == expectedLines[i].x1 && lines[i].y1 == expectedLines[i].y1 &&
                    lines[i].x2 == expectedLines[i].x2 && lines[i].y2 == expectedLines[i].y2)
            << "line " << i;
        EXPECT_EQ(lines[i].lineWidth, LineWidth::Thick);
        EXPECT_EQ(lines[i].colour, 0u);
    }
    // The title is the first thing on the page, at its top left.
    EXPECT_GE(lines.front().y1, 690 + 600 * 32 / 10);
    EXPECT_GE(lines.front().x1, 48 + 3);
    EXPECT_EQ(page.all(DrawOp::Box).size(), expected.all(DrawOp::Box).size());  // the page is not cleared
    EXPECT_EQ(page.ops.back().kind, DrawOp::SetLineWidth);
    EXPECT_EQ(page.ops.back().value, int(LineWidth::Normal));

    // The screen is as before.
    EXPECT_EQ(state.drawSurface, &screen);
    EXPECT_EQ(state.settings.colourMode, 1);
    EXPECT_EQ(state.page.scaleTenths, 10);
    EXPECT_EQ(state.page.originX, 360);
    EXPECT_EQ(state.page.toolbarWidth, 50);
    EXPECT_EQ(state.page.clientWidth, 1440);
    EXPECT_TRUE(screen.ops.empty());
    EXPECT_FALSE(laser.listAttached());
}

TEST_F(PrintPageTest, TitleWithAccentedNamesPrintsBaseLetters) {
    host.windowTitle = [] { return String("Velmaroon van Dani\x89lle"); };  // ë in code page 437
    script([this](FakeDialog& d) { d.close(0); });
    PrintSpooler laser;
    backend.defaultSetting = "Laser";
    ASSERT_TRUE(laser.setUp(backend));
    ASSERT_TRUE(print(laser));
    ASSERT_EQ(backend.pages.size(), 1u);

    AppState expectedState = state;
    RecordingTarget expected;
    expectedState.drawSurface = &expected;
    expectedState.settings.colourMode = 0;
    DrawContext expectedPage = drawContextOf(expectedState);
    expectedPage.printing = true;
    setPageMapping(expectedPage.page, 2400, 3300);
    drawStrokeText(expectedPage, 1, 600, "Velmaroon van Danielle");
    const auto titleLines = expected.all(DrawOp::Line);
    const auto lines = backend.pages.back()->all(DrawOp::Line);
    ASSERT_GE(lines.size(), titleLines.size());
    for (std::size_t i = 0; i < titleLines.size(); ++i)
        ASSERT_TRUE(lines[i].x1 == titleLines[i].x1 && lines[i].y1 == titleLines[i].y1 &&
                    lines[i].x2 == titleLines[i].x2 && lines[i].y2 == titleLines[i].y2)
            << "title line " << i;
}

TEST_F(PrintPageTest, MonochromeQueueDisablesAndClearsTheColourToggle) {
    backend.defaultSetting = "Laser";
    PrintSpooler laser;
    ASSERT_TRUE(laser.setUp(backend));
    FakeDialog d;
    std::int16_t colourMode = state.settings.colourMode;
    printDialogLoaded(colourMode, laser, d);
    EXPECT_FALSE(d.toggleEnabled);
    EXPECT_FALSE(d.toggleOn);
    EXPECT_EQ(colourMode, 0);
    EXPECT_EQ(d.list.items, (std::vector<std::string>{"Zwart-wit", "Kleurenprinter"}));
    EXPECT_EQ(d.list.selected, 0);
}

TEST_F(PrintPageTest, ColourQueueWithTheToggleClickedPrintsWithoutColour) {
    script([this](FakeDialog& d) {
        EXPECT_TRUE(d.toggleEnabled);
        EXPECT_TRUE(d.toggleOn);
        printDialogColourClicked(*dialogColour, d);
        EXPECT_FALSE(d.toggleOn);
        printDialogPrintClicked(spooler, d);
    });
    state.settings.colourMode = 0;  // the user's option is off: the dialog still starts with colour on
    EXPECT_TRUE(print(spooler));
    EXPECT_FALSE(hasColour(*backend.pages[0]));
    EXPECT_EQ(state.settings.colourMode, 0);
}

TEST_F(PrintPageTest, MonochromeQueueChosenAfterColourKeepsColourOn) {
    script([this](FakeDialog& d) {
        choose(d, 0);
        EXPECT_FALSE(d.toggleEnabled);
        EXPECT_TRUE(d.toggleOn);
        printDialogPrintClicked(spooler, d);
    });
    state.settings.colourMode = 0;
    EXPECT_TRUE(print(spooler));
    EXPECT_EQ(backend.opened[0].logicalAddress, String("Laser"));
    EXPECT_TRUE(hasColour(*backend.pages[0]));
    EXPECT_EQ(state.settings.colourMode, 0);  // the user's option again
}

TEST_F(PrintPageTest, CancelPrintsNothingButKeepsTheChosenQueue) {
    script([this](FakeDialog& d) {
        choose(d, 0);
        printDialogCancelClicked(d);
    });
    const std::int32_t scaleBefore = state.page.scaleTenths;
    EXPECT_FALSE(print(spooler));
    EXPECT_TRUE(backend.pages.empty());
    EXPECT_EQ(state.settings.colourMode, 1);
    EXPECT_EQ(state.page.scaleTenths, scaleBefore);
    EXPECT_EQ(spooler.currentQueue().queueName, String("Laser"));
    EXPECT_FALSE(spooler.listAttached());

    // The next print goes to the queue chosen before.
    script([this](FakeDialog& d) { printDialogPrintClicked(spooler, d); });
    EXPECT_TRUE(print(spooler));
    EXPECT_EQ(backend.opened[0].logicalAddress, String("Laser"));
}

TEST_F(PrintPageTest, SetUpInTheDialogEditsTheSelectedQueue) {
    script([this](FakeDialog& d) {
        choose(d, 0);
        printDialogSetUpClicked(spooler);
        printDialogPrintClicked(spooler, d);
    });
    EXPECT_TRUE(print(spooler));
    EXPECT_EQ(backend.editedPrinters, std::vector<std::string>{"Laser"});
    EXPECT_EQ((*backend.opened[0].driverData)[4], 2);
}

TEST_F(PrintPageTest, FailedDocumentDrawsNothingAndRestoresTheScreen) {
    backend.openFails = true;
    script([this](FakeDialog& d) { printDialogPrintClicked(spooler, d); });
    EXPECT_FALSE(print(spooler));
    EXPECT_TRUE(screen.ops.empty());  // nothing went to the screen in the page's place
    EXPECT_EQ(state.drawSurface, &screen);
    EXPECT_EQ(state.page.scaleTenths, 10);
    EXPECT_EQ(state.settings.colourMode, 1);
}

TEST_F(PrintPageTest, WithoutAPrinterTheDialogIsEmptyAndPrintGivesNothing) {
    ScriptedPrintBackend none;
    PrintSpooler notReady;
    EXPECT_FALSE(notReady.setUp(none));
    host.runPrintDialog = [this, &notReady](std::int16_t& colourMode) {
        dialog = FakeDialog{};
        printDialogLoaded(colourMode, notReady, dialog);
        EXPECT_TRUE(dialog.list.items.empty());
        EXPECT_FALSE(dialog.toggleEnabled);
        EXPECT_FALSE(dialog.toggleOn);
        printDialogPrintClicked(notReady, dialog);
        return dialog.result;
    };
    EXPECT_FALSE(print(notReady));
    EXPECT_TRUE(backend.pages.empty());
    EXPECT_TRUE(screen.ops.empty());
    EXPECT_EQ(state.settings.colourMode, 1);
}

TEST_F(PrintPageTest, PrintedWheelHasItsPrinterCircles) {
    state.workChart = referenceChart();
    state.currentView = Wheel;
    script([this](FakeDialog& d) { printDialogPrintClicked(spooler, d); });
    ASSERT_TRUE(print(spooler));
    const auto circles = backend.pages[0]->all(DrawOp::Circle);
    // The page mapping of the colour queue's form: 2480 x 3508 gives scale 33.
    const int k = 33;
    const int cx = (2480 - k * 72) / 2 + 320 * k / 10, cy = (3508 - k * 60) / 2 + 260 * k / 10;
    bool outer = false;
    for (const DrawOp& c : circles)
        if (c.x1 == cx && c.y1 == cy && c.radius == 252 * k / 10) outer = true;
    EXPECT_TRUE(outer) << "the printer's extra outer circle around the wheel's centre";
}

// The title line goes above a view unless the view's heading already begins with it:
// a return chart's title is its name, which the report and Aspecten print at the top.
TEST_F(PrintPageTest, TheTitleIsPrintedOnceWhereTheHeadingBeginsWithIt) {
    struct Case {
        int view;
        const char* chartName;
        const char* title;
        bool titleLine;
    };
    const Case cases[] = {
        {Report, "Zon return in 2027 voor Anna", "Zon return in 2027 voor Anna", false},
        {Aspects, "Zon return in 2027 voor Anna", "Zon return in 2027 voor Anna", false},
        {Report, "Anna", "Velmaroon van Anna", true},
        {Legend, "Zon return in 2027 voor Anna", "Zon return in 2027 voor Anna", true},
    };
    for (const Case& c : cases) {
        state.workChart = referenceChart();
        state.workChart.name = c.chartName;
        state.currentView = c.view;
        host.windowTitle = [&c] { return String(c.title); };
        backend.pages.clear();
        script([this](FakeDialog& d) { printDialogPrintClicked(spooler, d); });
        ASSERT_TRUE(print(spooler));
        ASSERT_EQ(backend.pages.size(), 1u);

        // The page without a title line: the view alone, on the colour queue's page.
        AppState expectedState = state;
        RecordingTarget viewOnly;
        expectedState.drawSurface = &viewOnly;
        DrawContext page = drawContextOf(expectedState);
        page.printing = true;
        setPageMapping(page.page, 2480, 3508);
        drawCurrentView(page, viewsInputOf(expectedState));
        const std::size_t lines = backend.pages[0]->all(DrawOp::Line).size();
        const std::size_t viewLines = viewOnly.all(DrawOp::Line).size();
        if (c.titleLine) EXPECT_GT(lines, viewLines) << c.view << " " << c.title;
        else EXPECT_EQ(lines, viewLines) << c.view << " " << c.title;
    }
}

}  // namespace
}  // namespace velmaroon
