#pragma once
// The transit views of a natal chart: "Transits", the list of the exact transits
// of a month, one line each (date and legal time, the moving body with the
// retrograde mark, the aspect, the natal point, the pass of its loop and the
// stretch within the orb), and "Transitgrafiek", twelve months of transits as
// bars from entering the orb to leaving it, the exact moments marked, grouped by
// moving body with the months along the top. Both take the transits from the
// transit search (transits/transit_search.h) and draw what it found.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/strings.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "graphics/wheel.h"
#include "transits/transit_search.h"

namespace velmaroon {

// The moving bodies the views may show, in their order, and the aspects.
inline constexpr int transitBodyChoices[11] = {Sun,    Moon,   Mercury, Venus, Mars, Jupiter,
                                               Saturn, Uranus, Neptune, Pluto, Node};
inline constexpr int transitAspectChoices[5] = {0, 60, 90, 120, 180};  // degrees
// The bit of a body in TransitViewOptions::bodies: 1 << its index in transitBodyChoices.
constexpr std::uint16_t transitBodyBit(int choice) { return static_cast<std::uint16_t>(1u << choice); }
// Sun, Mercury .. Pluto: every body but the Moon (a dozen aspects a day) and the Node.
inline constexpr std::uint16_t defaultTransitBodies = 0x03FD;
inline constexpr std::uint16_t defaultTransitAspects = 0x1F;  // all five

// A civil date plus a number of months, the day kept where the month has it and
// else the month's last day: 31 January 2027 plus 1 gives 28 February 2027.
TransitDate addMonths(const TransitDate& date, int months);
// The day before a date: 1 March 2028 gives 29 February 2028.
TransitDate dayBefore(const TransitDate& date);

// What the two views show.
struct TransitViewOptions {
    TransitDate start;  // the first day of the period: today when the view was opened
    int page = 0;       // months after start: the list shows month page, the graph months page .. page + 11
    std::uint16_t bodies = defaultTransitBodies;    // bits of transitBodyChoices
    std::uint16_t aspects = defaultTransitAspects;  // bits of transitAspectChoices
    double orb = 1;                                 // degrees
    TransitClock clock;                             // the legal time of the place the times are told in
    std::string placeName;                          // that place, for the heading ("" none)
    bool minorAspects = false;                      // the six minor aspects too (the options' "Kleine aspecten")
};
bool operator==(const TransitViewOptions& a, const TransitViewOptions& b);

// The period a view shows: the list one month from start + page months, the
// graph twelve. From 5 January 2027, page 1: the list 5 February .. 4 March 2027,
// the graph 5 February 2027 .. 4 February 2028.
struct TransitPeriod {
    TransitDate from, to;  // both days included
};
TransitPeriod transitListPeriod(const TransitViewOptions& options);
TransitPeriod transitGraphPeriod(const TransitViewOptions& options);

// The search of a period with the bodies, aspects, orb and clock of options.
TransitQuery transitQueryOf(const ChartRecord& natal, const TransitViewOptions& options, const TransitPeriod& period);

// The transits of a period, searched again only when the natal chart, the options
// or the period differ from the last ones asked for: a repaint draws the list it
// has.
class TransitMemo {
public:
    const TransitResult& resultFor(const ChartRecord& natal, const TransitViewOptions& options,
                                   const TransitPeriod& period);
    int searches() const { return searches_; }

private:
    std::optional<ChartRecord> natal_;
    TransitViewOptions options_;
    TransitDate from_, to_;
    TransitResult result_;
    int searches_ = 0;
};

// One line of the list, as drawn: texts in stroke-font bytes (symbols as their codes).
struct TransitLine {
    std::string date;       // "12 Jan 2027"
    std::string time;       // "14:32"
    std::string transit;    // body symbol, retrograde mark when retrograde, aspect symbol, natal point
    std::string pass;       // "1 van 3"
    std::string orbPeriod;  // "8 Jan - 16 Jan"
};
// The lines of the transits found in natal, in their order (the search sorts them
// by time), the orb periods told on clock.
std::vector<TransitLine> transitLines(const TransitResult& found, const ChartRecord& natal, const TransitClock& clock,
                                      const String (&monthNames)[12]);
// The longitude of a natal point number of the search in the chart, degrees.
double natalLongitudeOf(const ChartRecord& natal, int natalPoint);
// The symbol of an aspect of a transit (the program's aspect symbols, the side of
// the natal point the body stands on as in the grids: a square 90° ahead of the
// point is the outgoing square), or the angle in degrees for an aspect without one.
std::string transitAspectText(const Transit& transit, double natalLongitude);
// The symbol or name of a natal point number of the search: a point's symbol,
// "H3" for the cusp of house 3.
std::string natalPointText(int natalPoint);

// The list has two columns of this many lines on its page.
inline constexpr int transitLinesPerColumn = 33;
inline constexpr int transitListTop = 494;    // y of the first line
inline constexpr int transitLineHeight = 14;  // virtual units
inline constexpr int transitColumnX[2] = {5, 362};

// Draws the list of found (the transits of transitListPeriod(options)) under the
// heading of natal, the dates with monthNames: a line of the period, then the
// transits from (5, transitListTop) down, two columns. More than fit say how many
// were left out and that fewer bodies show them.
void drawTransitList(const DrawContext& draw, const ChartRecord& natal, const TransitResult& found,
                     const TransitViewOptions& options, const ChartHeading& heading, const String (&monthNames)[12]);

// One bar of the graph: a transit of a body to a natal point from entering the
// orb to leaving it, with the exact moments inside it (the passes of a loop within
// one stretch share a bar).
struct TransitBar {
    int body = 0;
    double aspect = 0;
    int natalPoint = 0;
    double from = 0, to = 0;     // Julian days (UT)
    std::vector<double> exacts;  // Julian days (UT), in order
    std::vector<bool> retrograde;
    std::string label;  // aspect symbol and natal point
    int lane = 0;       // the row within its body's group, 0 the first
};
// The bars of found, grouped by body in the order of transitBodyChoices, each
// group packed into lanes so that no two bars (with their labels) share a place.
std::vector<TransitBar> transitBars(const TransitResult& found);

// The graph's area: the months between x = graphLeft and graphRight, their names
// at graphMonthsY, the lanes from graphTop down to graphBottom.
inline constexpr int graphLeft = 40;
inline constexpr int graphRight = 712;
inline constexpr int graphMonthsY = 506;
inline constexpr int graphTop = 500;
inline constexpr int graphBottom = 10;
// x of a moment (Julian day, UT) on the graph of a period that runs from begin to end.
int graphX(double julianDay, double begin, double end);

// Draws the graph of found (the transits of transitGraphPeriod(options)) under heading.
void drawTransitGraph(const DrawContext& draw, const ChartRecord& natal, const TransitResult& found,
                      const TransitViewOptions& options, const ChartHeading& heading, const String (&monthNames)[12]);

}  // namespace velmaroon
