// The view dispatcher with a recording window: menu and button states, surface
// renewal, clearing and printing, the renderer table; the legend and the start
// screen.
#include "analysis/views.h"
#include "view_inputs/view_inputs.h"
#include "analysis/view_options.h"
#include "data/settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "aspects/symbols.h"
#include "pictures/start_picture.h"
#include "engine/chart.h"
#include "base/image.h"
#include "view_recorder.h"
#include "aspects/aspects.h"
#include "base/draw_target.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

// A main window that keeps the last state asked of every menu item and button.
struct RecordingWindow : ViewWindow {
    std::optional<bool> relationshipEnabled, compositeChecked;
    int chartCommandsDisabled = 0;
    int renewals = 0;
    AppState* state = nullptr;  // the main window renews the program's surface
    void enableRelationshipCommands(bool enabled) override { relationshipEnabled = enabled; }
    void checkRelationshipMethod(bool composite) override { compositeChecked = composite; }
    void disableChartCommands() override { ++chartCommandsDisabled; }
    DrawTarget* renewDrawSurface() override {
        ++renewals;
        state->surfaceStale = false;
        return state->drawSurface;
    }
    bool touched() const { return relationshipEnabled || compositeChecked || chartCommandsDisabled || renewals; }
};

ChartRecord computedChart(const char* name) {
    ChartRecord chart;
    chart.name = name;
    chart.day = 12, chart.month = 5, chart.year = 1950, chart.localTime = 870;
    chart.latitude = 3122, chart.longitude = -293, chart.zoneOffset = -60;
    computeChart(chart);
    chart.status = validStatus;
    return chart;
}

struct Screen : ViewRecorder {
    RecordingWindow window;
    Screen() {
        window.state = &state;
        state.page.clientWidth = 780;
        state.page.clientHeight = 640;
        state.page.toolbarWidth = 60;
    }
    std::vector<DrawOp> boxes() const { return target.all(DrawOp::Box); }
};

TEST(ViewDispatcher, StartScreenGreysTheChartCommandsOnEveryRepaint) {
    Screen screen;
    screen.state.currentView = Start;
    // A command may have enabled them in between: every repaint greys them again.
    drawCurrentView(drawContextOf(screen.state), viewsInputOf(screen.state), &screen.window);
    drawCurrentView(drawContextOf(screen.state), viewsInputOf(screen.state), &screen.window);
    EXPECT_EQ(screen.window.chartCommandsDisabled, 2);
    // Another view leaves them as the commands set them.
    Screen report;
    report.state.currentView = Report;
    drawCurrentView(drawContextOf(report.state), viewsInputOf(report.state), &report.window);
    EXPECT_EQ(report.window.chartCommandsDisabled, 0);
}

TEST(ViewDispatcher, RelationshipMenuFollowsThePartnersAndTheMethod) {
    struct Case {
        int status1, status2, method;
        bool enabled, compositeChecked;
    } cases[] = {
        {validStatus, validStatus, 1, true, true},
        {validStatus, 0, 0, false, false},
        {0, validStatus, 1, false, true},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.state.currentView = Legend;
        screen.state.partnerChart1.status = static_cast<std::int16_t>(c.status1);
        screen.state.partnerChart2.status = static_cast<std::int16_t>(c.status2);
        screen.state.settings.relationshipMethod = static_cast<std::int16_t>(c.method);
        drawCurrentView(drawContextOf(screen.state), viewsInputOf(screen.state), &screen.window);
        EXPECT_EQ(screen.window.relationshipEnabled, c.enabled);
        EXPECT_EQ(screen.window.compositeChecked, c.compositeChecked);
    }
}

TEST(ViewDispatcher, RenewsAStaleSurfaceOnce) {
    Screen screen;
    screen.state.currentView = Legend;
    screen.state.surfaceStale = true;
    drawCurrentView(drawContextOf(screen.state), viewsInputOf(screen.state), &screen.window);
    drawCurrentView(drawContextOf(screen.state), viewsInputOf(screen.state), &screen.window);
    EXPECT_EQ(screen.window.renewals, 1);
    EXPECT_FALSE(screen.state.surfaceStale);
}

TEST(ViewDispatcher, ClearsInTheBackgroundOnScreenButNotWhenPrinting) {
    Screen screen;
    screen.state.screenBackground = 0xEEEEEE;
    screen.state.currentView = Legend;
    drawCurrentView(drawContextOf(screen.state), viewsInputOf(screen.state), &screen.window);
    const std::vector<DrawOp> boxes = screen.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x1, 60);
    EXPECT_EQ(boxes[0].y1, 1);
    EXPECT_EQ(boxes[0].x2, 780);
    EXPECT_EQ(boxes[0].y2, 640);
    EXPECT_TRUE(boxes[0].filled);
    EXPECT_EQ(boxes[0].radius, 0);
    EXPECT_EQ(boxes[0].colour, 0xEEEEEEu);
    EXPECT_EQ(screen.target.colour(), 0u);  // black on the background afterwards
    const std::vector<DrawOp> backs = screen.target.all(DrawOp::SetBackColour);
    EXPECT_EQ(backs.back().value, 0xEEEEEE);

    // A printed page: no clearing, no menus; the legend is drawn all the same.
    Screen page;
    page.state.page.toolbarWidth = 0;  // as the print command sets it
    page.state.currentView = Legend;
    DrawContext pageDraw = drawContextOf(page.state);
    pageDraw.printing = true;
    drawCurrentView(pageDraw, viewsInputOf(page.state), &page.window);
    EXPECT_TRUE(page.boxes().empty());
    EXPECT_FALSE(page.window.touched());
    EXPECT_TRUE(page.drewText(150, 500, "Ram"));

    // clearDrawingArea itself paints white while printing.
    Screen white;
    DrawContext whiteDraw = drawContextOf(white.state);
    whiteDraw.printing = true;
    clearDrawingArea(whiteDraw);
    ASSERT_EQ(white.boxes().size(), 1u);
    EXPECT_EQ(white.boxes()[0].colour, 0xFFFFFFu);
}

TEST(ViewDispatcher, TableCallsTheRendererOfEachView) {
    ASSERT_EQ(viewTable().size(), 12u);
    for (int v = 0; v < outputViewCount; ++v) {
        EXPECT_EQ(viewTable()[v].view, v);
        EXPECT_EQ(viewByName(viewTable()[v].name), v);
        EXPECT_NE(viewRenderer(v), nullptr);
    }
    EXPECT_EQ(viewRenderer(12), nullptr);
    EXPECT_EQ(viewRenderer(-1), nullptr);
    EXPECT_EQ(viewByName("timing"), Timing);
    EXPECT_EQ(viewByName("Timing"), -1);

    // Every view of a chart draws something; a value outside 0..11 only clears.
    for (int v = 0; v <= 12; ++v) {
        Screen screen;
        screen.state.workChart = computedChart("Anna");
        screen.state.natalChart = screen.state.workChart;
        screen.state.partnerChart1 = screen.state.workChart;
        screen.state.partnerChart2 = computedChart("Bram");
        screen.state.timing.from.day = 1, screen.state.timing.from.month = 3, screen.state.timing.from.year = 2020;
        screen.state.outerChart = computedChart("Bram");
        screen.state.transits.start = screen.state.timing.from;
        screen.state.currentView = static_cast<std::int16_t>(v);
        drawCurrentView(drawContextOf(screen.state), viewsInputOf(screen.state), &screen.window);
        const bool drew = !screen.target.all(DrawOp::Line).empty() || !screen.target.all(DrawOp::Text).empty();
        EXPECT_EQ(drew, v != 12) << v;
    }
}

// Every view of a chart names whose chart it shows and what kind, above the view;
// the timing list names the natal chart it starts from, not the chart in work.
TEST(ViewDispatcher, EveryViewOfAChartNamesThePersonAndTheKind) {
    struct Case {
        int view;
        const char* title;
    } cases[] = {
        {Report, "Anna - Geboortehoroscoop"},
        {Aspects, "Anna - Geboortehoroscoop - Aspecten"},
        {Midpoints, "Anna - Geboortehoroscoop - Midpunten"},
        {Harmonics, "Anna - Geboortehoroscoop - Harmonischen"},
        {Timing, "Carla - Geboortehoroscoop - Timing"},
        {Relationship, "Aspecten van Anna en Bram"},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.state.workChart = computedChart("Anna");
        screen.state.natalChart = computedChart("Carla");
        screen.state.partnerChart1 = screen.state.workChart;
        screen.state.partnerChart2 = computedChart("Bram");
        screen.state.timing.from.day = 1, screen.state.timing.from.month = 3, screen.state.timing.from.year = 2020;
        screen.state.currentView = static_cast<std::int16_t>(c.view);
        const DrawContext draw = drawContextOf(screen.state);
        drawCurrentView(draw, viewsInputOf(screen.state), &screen.window);
        // Drawn where the report draws its heading, on the window's page.
        ViewRecorder probe;
        probe.state.page.scaleTenths = screen.state.page.scaleTenths,
        probe.state.page.toolbarWidth = screen.state.page.toolbarWidth;
        probe.state.page.originX = screen.state.page.originX, probe.state.page.originY = screen.state.page.originY;
        drawStrokeText(drawContextOf(probe.state), 1, headingTitleY, c.title);
        EXPECT_TRUE(screen.drewLines(probe.target.all(DrawOp::Line))) << c.title;
        if (c.view != Relationship) {
            ViewRecorder details;
            details.state = probe.state;
            details.state.drawSurface = &details.target;
            drawStrokeText(drawContextOf(details.state), 1, headingDetailsY, "12 Mei 1950  14:30");
            EXPECT_TRUE(screen.drewLines(details.target.all(DrawOp::Line))) << c.title << ": the birth data";
        }
    }
}

TEST(ViewDispatcher, TimingViewStartsAgainFromTheNatalChartAndChangesNoChartSlot) {
    Screen screen;
    screen.state.natalChart = computedChart("Anna");
    screen.state.timing.from.day = 1, screen.state.timing.from.month = 3, screen.state.timing.from.year = 2020;
    screen.state.timing.place.place = "Utrecht";
    screen.state.timing.place.latitude = 3125, screen.state.timing.place.longitude = -307,
    screen.state.timing.place.zoneOffset = -60;
    screen.state.currentView = Timing;
    // The chart a dialog is editing and the other slots, all different from the natal chart.
    screen.state.workChart = computedChart("Someone else");
    screen.state.partnerChart1 = computedChart("Bram");
    screen.state.partnerChart2 = computedChart("Carla");
    screen.state.solarReturnChart = computedChart("Zon return in 2019 voor Anna");
    screen.state.lunarReturnChart = computedChart("Maan return in 2019 voor Anna");
    const AppState before = screen.state;
    std::string firstList;
    for (int repaint = 0; repaint < 2; ++repaint) {
        screen.target.clear();
        drawCurrentView(drawContextOf(screen.state), viewsInputOf(screen.state), &screen.window);
        std::string list;
        for (const DrawOp& op : screen.target.all(DrawOp::Line))
            list += std::to_string(op.x1) + "," + std::to_string(op.y1) + " " + std::to_string(op.x2) + "," +
                    std::to_string(op.y2) + ";";
        EXPECT_GT(list.size(), 1000u);
        if (repaint == 0) firstList = list;
        EXPECT_EQ(list, firstList);  // the same list each time
        for (auto slot : {&AppState::workChart, &AppState::partnerChart1, &AppState::partnerChart2,
                          &AppState::natalChart, &AppState::solarReturnChart, &AppState::lunarReturnChart}) {
            EXPECT_EQ((screen.state.*slot).name, (before.*slot).name) << repaint;
            EXPECT_EQ((screen.state.*slot).day, (before.*slot).day) << repaint;
            EXPECT_EQ((screen.state.*slot).place, (before.*slot).place) << repaint;
            EXPECT_EQ((screen.state.*slot).points[Moon], (before.*slot).points[Moon]) << repaint;
        }
        EXPECT_EQ(screen.state.windowTitle, before.windowTitle);
    }
}

// Every view that finds aspects is given the aspect set of the options (the
// table of the orbs the user set, the minor aspects and the Sun's and Moon's
// extra orbs), and a change of an orb reaches them all without anything being rebuilt.
TEST(ViewDispatcher, EveryViewFindsAspectsWithTheOrbsOfTheOptions) {
    AppState state;
    initialiseState(state);
    fillUnsetOrbs(state.settings.orbs);
    setFamilyOrb(state, AspectFamily::Trine, 200);
    state.settings.minorAspects = 1;
    state.settings.minorOrbs[Quincunx] = 150;
    state.settings.extraOrbs[Moon] = 100;
    // A new profile holds the minor aspects' own orbs, and the set takes them as they are.
    EXPECT_EQ(aspectSetOf(Settings{}), AspectSet());
    const AspectSet expected = aspectSetOf(state.settings);
    ASSERT_NE(expected.table, initialAspectTable);
    ASSERT_TRUE(expected.minor);
    const ViewsInput input = viewsInputOf(state);
    const std::pair<const char*, const AspectSet*> given[] = {
        {"report", &input.report.aspects},      {"wheel", &input.wheel.aspects},
        {"aspects", &input.points.aspects},     {"harmonics", &input.harmonics.aspects},
        {"timing list", &input.timing.aspects},
    };
    for (const auto& [view, set] : given) EXPECT_EQ(*set, expected) << view;
    EXPECT_EQ(classifyAspect(12200, input.points.aspects).kind, OutgoingTrine);
    EXPECT_EQ(classifyAspect(12201, input.points.aspects).kind, noAspect);
    EXPECT_EQ(classifyAspect(12201, input.points.aspects, Moon, Mars).kind, OutgoingTrine);
    EXPECT_EQ(classifyAspect(15150, input.points.aspects).kind, firstMinorKind + Quincunx);
    EXPECT_EQ(classifyAspect(15151, input.points.aspects).kind, noAspect);
}

TEST(Legend, EntriesStandAtTheirPlaces) {
    ViewRecorder view;
    drawLegend(drawContextOf(view.state));
    struct Entry {
        int x, y;
        std::string text;
    } entries[] = {
        {5, 500, glyph(signGlyph(0)) + "  Aries"},
        {150, 500, "Ram"},
        {5, 375, glyph(signGlyph(5)) + "  Virgo"},
        {355, 450, glyph(signGlyph(8)) + "  Sagittarius"},
        {500, 375, "Vissen"},
        {5, 325, glyph(pointGlyph(Sun)) + "  Zon"},
        {180, 225, glyph(pointGlyph(Pluto)) + "  Pluto"},
        {355, 250, glyph(pointGlyph(Node)) + "  Node"},
        {355, 225, glyph(pointGlyph(Pars)) + "  Pars"},
        {530, 325, glyph(pointGlyph(Vertex)) + "  Vertex"},
        {530, 250, glyph(pointGlyph(EastPoint)) + "  Eastpoint"},
        {5, 175, glyph(aspectGlyph(Conjunction)) + "  Conjunctie"},
        {5, 50, glyph(aspectGlyph(OutgoingOpposition)) + "  Uitgaande oppositie"},
        {355, 150, glyph(aspectGlyph(IncomingConjunction)) + "  Ingaande conjunctie"},
        {355, 50, glyph(aspectGlyph(IncomingOpposition)) + "  Ingaande oppositie"},
    };
    for (const Entry& e : entries) EXPECT_TRUE(view.drewText(e.x, e.y, e.text)) << e.x << " " << e.y;
    // The mean node has no symbol and no entry: nothing below the Eastpoint.
    EXPECT_EQ(view.linesIn(530, 205, 720, 245), 0);
}

// Chosen in the options, the minor aspects stand below the others, which move
// closer together; without them nothing is drawn below the oppositions.
TEST(Legend, TheMinorAspectsWhenChosen) {
    ViewRecorder plain;
    drawLegend(drawContextOf(plain.state));
    EXPECT_EQ(plain.linesIn(0, 0, 720, 40), 0);

    ViewRecorder view;
    drawLegend(drawContextOf(view.state), false, true);
    struct Entry {
        int x, y;
        std::string text;
    } entries[] = {
        {5, 175, glyph(aspectGlyph(Conjunction)) + "  Conjunctie"},
        {5, 75, glyph(aspectGlyph(OutgoingOpposition)) + "  Uitgaande oppositie"},
        {355, 75, glyph(aspectGlyph(IncomingOpposition)) + "  Ingaande oppositie"},
        {5, 55, glyph(178) + "  Halfsextiel"},
        {355, 55, glyph(179) + "  Quincunx"},
        {5, 35, glyph(180) + "  Halfvierkant"},
        {355, 35, glyph(181) + "  Anderhalfvierkant"},
        {5, 15, glyph(182) + "  Quintiel"},
        {355, 15, glyph(183) + "  Biquintiel"},
    };
    for (const Entry& e : entries) EXPECT_TRUE(view.drewText(e.x, e.y, e.text)) << e.text;

    // The legend view takes them from the options.
    for (int minor : {0, 1}) {
        ViewRecorder shown;
        shown.state.currentView = Legend;
        shown.state.settings.minorAspects = static_cast<std::int16_t>(minor);
        drawCurrentView(drawContextOf(shown.state), viewsInputOf(shown.state));
        EXPECT_EQ(shown.drewText(355, 55, glyph(179) + "  Quincunx"), minor == 1);
    }
}

TEST(StartScreen, PictureAndVersionTextScaleTheirPlaces) {
    registerStartPicture();
    const Image picture = imageFromResource(BitmapImage, startPictureId);
    ASSERT_EQ(imageSize(picture), (ImageSize{280, 280}));
    struct Case {
        int scale, imageX, imageY, textX, textY;
    } cases[] = {{10, 220, 120, 100, 500}, {20, 440, 240, 200, 1000}, {15, 330, 180, 150, 750}};
    for (const Case& c : cases) {
        ViewRecorder view;
        view.state.page.scaleTenths = c.scale;
        view.state.page.toolbarWidth = 60;  // not added: the start screen is placed without it
        view.state.page.originX = 33;
        drawStartScreen(drawContextOf(view.state));
        const std::vector<DrawOp> images = view.target.all(DrawOp::DrawImage);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].x1, c.imageX);
        EXPECT_EQ(images[0].y1, c.imageY);
        EXPECT_EQ(images[0].imageKind, BitmapImage);
        EXPECT_EQ(images[0].value, ImageNormal);
        const std::vector<DrawOp> texts = view.target.all(DrawOp::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "Velmaroon berekeningen versie 2.5");
        EXPECT_EQ(texts[0].x1, c.textX);
        EXPECT_EQ(texts[0].y1, c.textY);
    }
}

TEST(StartScreen, TheVersionTextNeverRunsIntoThePictureOfALowWindow) {
    registerStartPicture();
    // Room the system font needs above and below the baseline, as the screen draws it.
    constexpr int textAbove = 16, textBelow = 5;
    for (int scale = 3; scale <= 20; ++scale) {
        SCOPED_TRACE(scale);
        ViewRecorder view;
        view.state.page.scaleTenths = scale;
        drawStartScreen(drawContextOf(view.state));
        const std::vector<DrawOp> images = view.target.all(DrawOp::DrawImage);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_GE(images[0].y1, 0);
        const std::vector<DrawOp> texts = view.target.all(DrawOp::Text);
        if (scale >= 7) {  // a window of 504 x 420 and up shows it
            ASSERT_EQ(texts.size(), 1u);
        }
        for (const DrawOp& text : texts) {
            EXPECT_GE(text.y1 - textBelow, images[0].y1 + 280);  // above the picture
            EXPECT_LE(text.y1 + textAbove, 600 * scale / 10);    // on the page
        }
    }
}

// A 24-bit OS/2 bitmap file of w x h pixels, all white.
std::vector<std::uint8_t> plainBitmap(int w, int h) {
    const int row = (w * 24 + 31) / 32 * 4;
    const int size = 26 + row * h;
    // clang-format off
    std::vector<std::uint8_t> file = {'B', 'M', std::uint8_t(size), std::uint8_t(size >> 8), 0, 0, 0, 0, 0, 0,
                                      26, 0, 0, 0, 12, 0, 0, 0, std::uint8_t(w), 0, std::uint8_t(h), 0, 1, 0, 24, 0};
    // clang-format on
    file.resize(size, 0xFF);
    return file;
}

TEST(StartScreen, APictureRegisteredAtStartUpIsKept) {
    static const std::vector<std::uint8_t> other = plainBitmap(20, 10);
    registerImageResource(startPictureId, other);
    ViewRecorder view;
    drawStartScreen(drawContextOf(view.state));
    const std::vector<DrawOp> images = view.target.all(DrawOp::DrawImage);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].x1, 350);  // (360 - 10) at scale 10
    EXPECT_EQ(images[0].y1, 255);
    registerStartPicture();
}

}  // namespace
}  // namespace velmaroon
