#pragma once
// The view dispatcher: every repaint of the main window and every printed page
// draws the current view through drawCurrentView, from a views input that the
// program fills from its state. It brings the relationship menu and the tool-bar
// state up to date, renews and clears the drawing surface when asked to, and
// calls the renderer of the view. Also the start screen and the legend of all
// symbols.
#include <cstdint>
#include <span>
#include <string_view>

#include "analysis/harmonics.h"
#include "analysis/output_view.h"
#include "analysis/point_options.h"
#include "analysis/report.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "graphics/bi_wheel.h"
#include "graphics/wheel.h"
#include "base/strings.h"
#include "analysis/timing_view.h"
#include "analysis/transit_views.h"
#include "base/version.h"
#include "timing/timing_list.h"
#include "base/draw_target.h"

namespace velmaroon {

// What the dispatcher changes in the main window: the commands that depend on the
// chart slots and the relationship method, and its drawing surface. The main
// window implements it with its own menu and tool-bar ids; a caller without a
// window (printing, velmaroon-cli, tests) passes none.
class ViewWindow {
public:
    virtual ~ViewWindow() = default;
    // The menu items "Composiet" and "Relatie" enabled (both partner charts valid)
    // or greyed.
    virtual void enableRelationshipCommands(bool enabled) = 0;
    // The check mark on "Composiet" when composite is set, on "Relatie" otherwise.
    virtual void checkRelationshipMethod(bool composite) = 0;
    // Greys the tool-bar buttons and menu items that need a chart: the start
    // screen shows none.
    virtual void disableChartCommands() = 0;
    // Releases the window's drawing surface when there is one and obtains a new
    // surface of the client area in RGB mode, which it returns (nullptr when it
    // has none) and keeps as the window's surface.
    virtual DrawTarget* renewDrawSurface() = 0;
};

// Everything the views read, filled by the program from its state. The chart
// pointers are never null for the view that reads them.
struct ViewsInput {
    int view = Start;                            // an OutputView
    const ChartRecord* workChart = nullptr;      // the report, wheel, aspects, midpoints and harmonics
    const ChartRecord* partnerChart1 = nullptr;  // the relationship aspects
    const ChartRecord* partnerChart2 = nullptr;
    const ChartRecord* natalChart = nullptr;  // the timing list, the bi-wheel's inside and the transits
    const ChartRecord* outerChart = nullptr;  // the bi-wheel's second chart
    ReportOptions report;                     // of workChart
    WheelOptions wheel;                       // of workChart
    PointOptions points;                      // aspects, midpoints and relationship
    HarmonicOptions harmonics;
    TimingListOptions timing;
    BiWheelOptions biWheel;
    TransitViewOptions transits;               // the transit list and graph of natalChart
    TransitMemo* transitSearches = nullptr;    // keeps the transits between drawings; none: searched each time
    TimingListMemo* timingLists = nullptr;     // keeps the timing list between drawings; none: computed each time
    const String (*monthNames)[12] = nullptr;  // the timing list's dates
    int relationshipMethod = 0;                // 1 composite, 0 relationship chart
    bool surfaceStale = false;                 // the window's surface is renewed first
};

// A renderer draws a whole view from the input on draw.target.
using ViewRenderer = void (*)(const DrawContext& draw, const ViewsInput& input);

struct ViewEntry {
    OutputView view;
    const char* name;  // as velmaroon-cli names it: "report"
    ViewRenderer draw;
};
inline constexpr int outputViewCount = 12;

// The renderers by OutputView, in order 0 .. 11:
//   Start         drawStartScreen
//   Report        drawReport of workChart
//   Wheel         drawWheel of workChart
//   Legend        drawLegend
//   Aspects       drawElementsAndAspects of workChart
//   Midpoints     drawMidpoints of workChart
//   Harmonics     drawHarmonics of workChart with harmonicNumber
//   Relationship  drawRelationshipAspects of partnerChart1 and partnerChart2
//   Timing        drawTimingList of natalChart
//   BiWheel       drawBiWheel of natalChart inside and outerChart round it
//   Transits      drawTransitList of the transits to natalChart
//   TransitGraph  drawTransitGraph of the same transits
// Aspects, Midpoints, Harmonics and Timing draw the viewHeading of their chart
// above the view ("Aspecten", "Midpunten", "Harmonischen", "Timing"), with the
// month names of the input (Dutch when it has none); the others head themselves.
// No renderer changes a chart slot: a redraw leaves every chart as it was.
std::span<const ViewEntry, outputViewCount> viewTable();
// The heading of a view of chart: the chart's heading (chartHeading) with the
// view's name after its title. Anna's natal chart and "Midpunten" give the title
// "Anna - Geboortehoroscoop - Midpunten" and the details of her birth.
ChartHeading viewHeading(const ChartRecord& chart, const String (&monthNames)[12], const char* view);

// The renderer of a view, nullptr for a value outside 0..11.
ViewRenderer viewRenderer(int view);
// The view of a name of viewTable ("timing" gives Timing), or -1.
int viewByName(std::string_view name);

// The window's commands as input's view and charts want them: the relationship
// commands enabled when both partner charts are valid (greyed otherwise), the
// composite method checked when relationshipMethod is 1 and the relationship chart
// otherwise, and on the start screen the commands that need a chart greyed. The
// main window sets them before it is first shown, so that its first painting
// changes none of them.
void setViewCommands(const ViewsInput& input, ViewWindow& window);

// Draws input.view. Unless printing: sets the window's commands (setViewCommands),
// renews the window's surface when surfaceStale is set (and draws on the new one)
// and clears the drawing area. Without a window the command and surface steps are
// left out. A view outside 0..11 draws nothing.
void drawCurrentView(const DrawContext& draw, const ViewsInput& input, ViewWindow* window = nullptr);

// Fills the drawing area, from device point (toolbarWidth, 1) to (clientWidth,
// clientHeight), with screenBackground (white while printing), and leaves black
// on that background as the colours.
void clearDrawingArea(const DrawContext& draw);

// The legend of every sign, point and aspect symbol with its name, with Chiron
// and Lilith when withExtraPoints is set. It reads no chart. withMinorAspects
// (the options' minor aspects) sets the aspect lines closer and lists the minor
// aspects below them.
void drawLegend(const DrawContext& draw, bool withExtraPoints = false, bool withMinorAspects = false);

// The line under the program's picture on the start screen and in the about box:
// "Velmaroon berekeningen versie 2.5".
inline constexpr char programTitleLine[] = "Velmaroon berekeningen versie " VELMAROON_VERSION;

// The start-screen picture (bitmap resource 1010) and programTitleLine in the
// system font, in device units scaled by scaleTenths but
// without the page margins and the tool strip: the picture of w x h pixels at
// ((360 - w / 2) k / 10, (260 - h / 2) k / 10), the text at (100 k / 10, 500 k / 10).
void drawStartScreen(const DrawContext& draw);

}  // namespace velmaroon
