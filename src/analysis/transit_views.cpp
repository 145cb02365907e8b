#include "analysis/transit_views.h"

#include <algorithm>
#include <cmath>

#include "aspects/symbols.h"
#include "base/draw_target.h"
#include "base/numbers.h"
#include "engine/calendar.h"
#include "graphics/stroke_font.h"
#include "text/text_forms.h"

namespace velmaroon {

namespace {

// The month as Dutch calendars shorten it ("Mrt" for Maart); months named
// otherwise by the first three letters of their names.
std::string shortMonth(const String (&monthNames)[12], int month) {
    static constexpr const char* dutch[12] = {"Jan", "Feb", "Mrt", "Apr", "Mei", "Jun",
                                              "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};
    const int m = (month + 11) % 12;
    if (monthNames[m] == dutchMonthNames()[m]) return dutch[m];
    return monthNames[m].str().substr(0, 3);
}

std::string dayAndMonth(const TransitMoment& m, const String (&monthNames)[12]) {
    return std::to_string(m.day) + " " + shortMonth(monthNames, m.month);
}

std::string glyphByte(GlyphCode code) { return std::string(1, static_cast<char>(code)); }

std::string dateText(const TransitDate& d, const String (&monthNames)[12]) {
    return formatDate(d.day, d.month, d.year, monthNames).str();
}

// The heading of both views and the line of their period under it.
void drawPeriodHeading(const DrawContext& draw, const ChartHeading& heading, const std::string& what,
                       const TransitPeriod& period, const TransitViewOptions& options, const String (&monthNames)[12]) {
    drawChartHeading(draw, heading);
    std::string line = what + " " + dateText(period.from, monthNames) + " t/m " + dateText(period.to, monthNames);
    if (!options.placeName.empty()) line += "   tijden van " + options.placeName;
    drawSmallText(draw, 1, headingTimeY, line, 70);
}

constexpr int listPercent = 60;
constexpr std::uint32_t retrogradeColour = 0xC00000;

}  // namespace

bool operator==(const TransitViewOptions& a, const TransitViewOptions& b) {
    const auto sameDate = [](const TransitDate& x, const TransitDate& y) {
        return x.day == y.day && x.month == y.month && x.year == y.year;
    };
    return sameDate(a.start, b.start) && a.page == b.page && a.bodies == b.bodies && a.aspects == b.aspects &&
           a.orb == b.orb && a.clock.zone == b.clock.zone && a.clock.zoneOffset == b.clock.zoneOffset &&
           a.placeName == b.placeName && a.minorAspects == b.minorAspects;
}

TransitDate addMonths(const TransitDate& date, int months) {
    int m = date.month - 1 + months;
    int y = date.year + (m >= 0 ? m / 12 : -((11 - m) / 12));
    m = ((m % 12) + 12) % 12 + 1;
    return {std::min<int>(date.day, daysInMonth(m, y)), m, y};
}

TransitDate dayBefore(const TransitDate& date) {
    if (date.day > 1) return {date.day - 1, date.month, date.year};
    const int m = date.month == 1 ? 12 : date.month - 1;
    const int y = date.month == 1 ? date.year - 1 : date.year;
    return {daysInMonth(m, y), m, y};
}

TransitPeriod transitListPeriod(const TransitViewOptions& options) {
    return {addMonths(options.start, options.page), dayBefore(addMonths(options.start, options.page + 1))};
}

TransitPeriod transitGraphPeriod(const TransitViewOptions& options) {
    return {addMonths(options.start, options.page), dayBefore(addMonths(options.start, options.page + 12))};
}

TransitQuery transitQueryOf(const ChartRecord& natal, const TransitViewOptions& options, const TransitPeriod& period) {
    TransitQuery query;
    query.natal = natal;
    query.from = period.from;
    query.to = period.to;
    query.bodies.clear();
    for (int i = 0; i < int(std::size(transitBodyChoices)); ++i)
        if (options.bodies & transitBodyBit(i)) query.bodies.push_back(transitBodyChoices[i]);
    query.aspects.clear();
    for (int i = 0; i < int(std::size(transitAspectChoices)); ++i)
        if (options.aspects & (1u << i)) query.aspects.push_back(transitAspectChoices[i]);
    if (options.minorAspects)
        for (std::int32_t angle : minorAspectAngles) query.aspects.push_back(angle / 100.0);
    query.orb = options.orb;
    query.clock = options.clock;
    query.stations = false;
    query.ingresses = false;
    return query;
}

const TransitResult& TransitMemo::resultFor(const ChartRecord& natal, const TransitViewOptions& options,
                                            const TransitPeriod& period) {
    const auto sameDate = [](const TransitDate& a, const TransitDate& b) {
        return a.day == b.day && a.month == b.month && a.year == b.year;
    };
    if (natal_ && *natal_ == natal && options_ == options && sameDate(from_, period.from) && sameDate(to_, period.to))
        return result_;
    const TransitQuery query = transitQueryOf(natal, options, period);
    // No body or no aspect chosen: nothing to search.
    if (query.bodies.empty() || query.aspects.empty()) result_ = TransitResult{};
    else result_ = searchTransits(query);
    natal_ = natal;
    options_ = options;
    from_ = period.from;
    to_ = period.to;
    ++searches_;
    return result_;
}

std::string natalPointText(int natalPoint) {
    if (natalPoint > transitCuspBase) {
        const int house = natalPoint - transitCuspBase;
        return house == 1 ? "AC" : house == 10 ? "MC" : "H" + std::to_string(house);
    }
    if (hasPointGlyph(natalPoint)) return glyphByte(pointGlyph(natalPoint));
    return natalPoint == MeanNode ? "mN" : "?";
}

std::string transitAspectText(const Transit& transit, double natalLongitude) {
    // Where the body stands from the natal point, counter-clockwise, 0..360.
    double ahead = std::fmod(transit.target - natalLongitude + 720.0, 360.0);
    if (ahead > 359.5) ahead -= 360.0;
    struct Row {
        double angle;
        int row;
    };
    static constexpr Row rows[] = {{0, Conjunction},      {60, OutgoingSextile}, {90, OutgoingSquare},
                                   {120, OutgoingTrine},  {180, Opposition},     {240, IncomingTrine},
                                   {270, IncomingSquare}, {300, IncomingSextile}};
    for (const Row& r : rows)
        if (std::abs(ahead - r.angle) < 0.5) return glyphByte(aspectGlyph(r.row));
    for (int m = 0; m < minorAspectCount; ++m) {
        const double angle = minorAspectAngles[m] / 100.0;
        if (std::abs(ahead - angle) < 0.5 || std::abs(ahead - (360 - angle)) < 0.5)
            return glyphByte(aspectGlyph(firstMinorKind + m));
    }
    return std::to_string(int(std::lround(transit.aspect))) + degreeSign;
}

double natalLongitudeOf(const ChartRecord& natal, int natalPoint) {
    if (natalPoint > transitCuspBase) return natal.cusps[natalPoint - transitCuspBase] / 100.0;
    return natal.points[std::clamp(natalPoint, 0, pointCount - 1)] / 100.0;
}

std::vector<TransitLine> transitLines(const TransitResult& found, const ChartRecord& natal, const TransitClock& clock,
                                      const String (&monthNames)[12]) {
    std::vector<TransitLine> lines;
    lines.reserve(found.transits.size());
    for (const Transit& t : found.transits) {
        TransitLine line;
        const TransitMoment& m = t.exact;
        line.date = std::to_string(m.day) + " " + shortMonth(monthNames, m.month) + " " + std::to_string(m.year);
        line.time = formatClockTime(static_cast<std::int16_t>(m.localTime)).str();
        line.transit = glyphByte(pointGlyph(t.body));
        if (t.retrograde) line.transit += glyphByte(retrogradeGlyph);
        line.transit +=
            " " + transitAspectText(t, natalLongitudeOf(natal, t.natalPoint)) + " " + natalPointText(t.natalPoint);
        line.pass = std::to_string(t.pass) + " van " + std::to_string(t.passes);
        line.orbPeriod = dayAndMonth(transitMoment(clock, t.orbFrom), monthNames) + " - " +
                         dayAndMonth(transitMoment(clock, t.orbTo), monthNames);
        lines.push_back(line);
    }
    return lines;
}

void drawTransitList(const DrawContext& draw, const ChartRecord& natal, const TransitResult& found,
                     const TransitViewOptions& options, const ChartHeading& heading, const String (&monthNames)[12]) {
    if (!draw.target) return;
    const TransitPeriod period = transitListPeriod(options);
    drawPeriodHeading(draw, heading, "Transits van", period, options, monthNames);
    if (!found.error.empty()) {
        drawStrokeText(draw, 5, transitListTop, found.error);
        return;
    }
    const std::vector<TransitLine> lines = transitLines(found, natal, options.clock, monthNames);
    if (lines.empty()) {
        drawSmallText(draw, 5, transitListTop, "Geen transits in deze maand met de gekozen planeten en aspecten.", 70);
        return;
    }
    const int capacity = 2 * transitLinesPerColumn;
    static constexpr int columnX[5] = {0, 78, 117, 177, 232};
    static constexpr const char* columnNames[5] = {"Datum", "Tijd", "Transit", "Doorgang", "Orbperiode"};
    const int columns = int(lines.size()) > transitLinesPerColumn ? 2 : 1;
    for (int c = 0; c < columns; ++c)
        for (int k = 0; k < 5; ++k)
            drawSmallText(draw, transitColumnX[c] + columnX[k], transitListTop + 14, columnNames[k], 55);
    for (int i = 0; i < int(lines.size()) && i < capacity; ++i) {
        const TransitLine& line = lines[std::size_t(i)];
        const int x = transitColumnX[i / transitLinesPerColumn];
        const int y = transitListTop - (i % transitLinesPerColumn) * transitLineHeight;
        drawSmallText(draw, x, y, line.date, listPercent);
        drawSmallText(draw, x + columnX[1], y, line.time, listPercent);
        drawSmallText(draw, x + columnX[2], y, line.transit, listPercent);
        drawSmallText(draw, x + columnX[3], y, line.pass, listPercent);
        drawSmallText(draw, x + columnX[4], y, line.orbPeriod, listPercent);
    }
    if (int(lines.size()) > capacity)
        drawSmallText(draw, 5, 8,
                      "Nog " + std::to_string(lines.size() - capacity) +
                          " transits in deze maand passen niet op het blad: kies minder planeten (Filter).",
                      60);
}

int graphX(double julianDay, double begin, double end) {
    if (end <= begin) return graphLeft;
    const double f = std::clamp((julianDay - begin) / (end - begin), 0.0, 1.0);
    return graphLeft + int(std::lround(f * (graphRight - graphLeft)));
}

std::vector<TransitBar> transitBars(const TransitResult& found) {
    std::vector<TransitBar> bars;
    for (const Transit& t : found.transits) {
        auto same = std::find_if(bars.begin(), bars.end(), [&](const TransitBar& b) {
            return b.body == t.body && b.aspect == t.aspect && b.natalPoint == t.natalPoint &&
                   std::abs(b.from - t.orbFrom) < 1e-6 && std::abs(b.to - t.orbTo) < 1e-6;
        });
        if (same == bars.end()) {
            TransitBar bar;
            bar.body = t.body, bar.aspect = t.aspect, bar.natalPoint = t.natalPoint;
            bar.from = t.orbFrom, bar.to = t.orbTo;
            bars.push_back(bar);
            same = bars.end() - 1;
        }
        same->exacts.push_back(t.exact.julianDay);
        same->retrograde.push_back(t.retrograde);
    }
    // Grouped by body in the order of the choices, by time within a group.
    const auto rank = [](int body) {
        const auto* at = std::find(std::begin(transitBodyChoices), std::end(transitBodyChoices), body);
        return int(at - std::begin(transitBodyChoices));
    };
    std::stable_sort(bars.begin(), bars.end(), [&](const TransitBar& a, const TransitBar& b) {
        return rank(a.body) != rank(b.body) ? rank(a.body) < rank(b.body) : a.from < b.from;
    });
    return bars;
}

namespace {

// The lanes of one group: each bar goes into the first lane where it and its
// label clear the bar before it; lane ends in virtual x.
int packLanes(std::vector<TransitBar>& bars, std::size_t begin, std::size_t end, double first, double last) {
    std::vector<int> laneEnd;
    for (std::size_t i = begin; i < end; ++i) {
        TransitBar& bar = bars[i];
        const int x0 = graphX(bar.from, first, last), x1 = graphX(bar.to, first, last);
        const int right = std::max(x0 + 2, x1) + smallTextWidth(bar.label, 50) + 3;
        std::size_t lane = 0;
        while (lane < laneEnd.size() && laneEnd[lane] >= x0) ++lane;
        if (lane == laneEnd.size()) laneEnd.push_back(0);
        laneEnd[lane] = right;
        bar.lane = int(lane);
    }
    return int(laneEnd.size());
}

void drawBox(const DrawContext& draw, VirtualPoint from, VirtualPoint to) {
    const DevicePoint a = toDevice(draw, from), b = toDevice(draw, to);
    draw.target->moveTo(a.x, a.y);
    draw.target->box(b.x, b.y, 0, true);
}

}  // namespace

void drawTransitGraph(const DrawContext& draw, const ChartRecord& natal, const TransitResult& found,
                      const TransitViewOptions& options, const ChartHeading& heading, const String (&monthNames)[12]) {
    DrawTarget* target = draw.target;
    if (!target) return;
    const TransitPeriod period = transitGraphPeriod(options);
    drawPeriodHeading(draw, heading, "Transitgrafiek van", period, options, monthNames);
    if (!found.error.empty()) {
        drawStrokeText(draw, 5, graphTop, found.error);
        return;
    }
    const std::uint32_t saved = target->colour();
    const double begin = transitDayStart(options.clock, period.from);
    const double end = transitDayStart(options.clock, addMonths(options.start, options.page + 12));

    std::vector<TransitBar> bars = transitBars(found);
    for (TransitBar& bar : bars) {
        // The aspect symbol of the bar's first transit stands for all its passes.
        const auto t = std::find_if(found.transits.begin(), found.transits.end(), [&](const Transit& x) {
            return x.body == bar.body && x.natalPoint == bar.natalPoint && x.aspect == bar.aspect &&
                   x.exact.julianDay == bar.exacts.front();
        });
        bar.label = transitAspectText(*t, natalLongitudeOf(natal, t->natalPoint)) + natalPointText(bar.natalPoint);
    }
    // The groups and their lanes.
    struct Group {
        int body;
        std::size_t begin, end;
        int lanes;
    };
    std::vector<Group> groups;
    for (std::size_t i = 0; i < bars.size();) {
        std::size_t k = i;
        while (k < bars.size() && bars[k].body == bars[i].body) ++k;
        groups.push_back({bars[i].body, i, k, packLanes(bars, i, k, begin, end)});
        i = k;
    }
    int lanes = 0;
    for (const Group& g : groups) lanes += std::max(g.lanes, 2);
    const int laneHeight = lanes > 0 ? std::clamp((graphTop - graphBottom) / std::max(lanes, 1), 4, 14) : 14;

    // The months along the top, a line at the start of each.
    for (int m = 0; m <= 12; ++m) {
        const TransitDate d = addMonths(options.start, options.page + m);
        const TransitDate first{1, d.month, d.year};
        const double jd = transitDayStart(options.clock, m == 0 ? period.from : first);
        const int x = graphX(jd, begin, end);
        drawGridLine(draw, {x, graphTop + 2}, {x, graphBottom});
        if (m < 12) {
            const double next =
                transitDayStart(options.clock, TransitDate{1, addMonths(first, 1).month, addMonths(first, 1).year});
            const int x1 = graphX(next, begin, end);
            const std::string name = shortMonth(monthNames, first.month) +
                                     (first.month == 1 || m == 0 ? " " + std::to_string(first.year % 100) : "");
            if (x1 - x > smallTextWidth(name, 55)) drawSmallText(draw, x + 2, graphMonthsY, name, 55);
        }
    }
    if (groups.empty()) {
        drawSmallText(draw, graphLeft + 5, graphTop - 30, "Geen transits met de gekozen planeten en aspecten.", 70);
        return;
    }
    int y = graphTop;
    for (const Group& g : groups) {
        const int rows = std::max(g.lanes, 2);
        VirtualPoint pen{5, y - rows * laneHeight / 2 - 8};
        drawGlyph(draw, pen, pointGlyph(g.body));
        for (std::size_t i = g.begin; i < g.end; ++i) {
            const TransitBar& bar = bars[i];
            const int top = y - bar.lane * laneHeight - 1, mid = top - laneHeight / 2;
            const int x0 = graphX(bar.from, begin, end), x1 = std::max(graphX(bar.to, begin, end), x0 + 1);
            if (draw.colourMode != 0) target->setColour(aspectLineColour(5));
            drawBox(draw, {x0, mid - 1}, {x1, mid + 1});
            for (std::size_t e = 0; e < bar.exacts.size(); ++e) {
                const int x = graphX(bar.exacts[e], begin, end);
                if (draw.colourMode != 0) target->setColour(bar.retrograde[e] ? retrogradeColour : 0x000000);
                drawLine(draw, {x, mid - laneHeight / 2 + 1}, {x, mid + laneHeight / 2 - 1});
            }
            target->setColour(saved);
            // The label after the bar, or before it where the page ends.
            const int percent = laneHeight >= 12 ? 50 : 40;
            const int width = smallTextWidth(bar.label, percent);
            const int lx = x1 + 2 + width <= pageWidth ? x1 + 2 : x0 - 2 - width;
            if (laneHeight >= 8) drawSmallText(draw, lx, mid - laneHeight / 3, bar.label, percent);
        }
        y -= rows * laneHeight;
        drawGridLine(draw, {graphLeft - 35, y}, {graphRight, y});
    }
    target->setColour(saved);
}

}  // namespace velmaroon
