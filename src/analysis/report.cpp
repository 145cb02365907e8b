#include "analysis/report.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "aspects/aspects.h"
#include "aspects/symbols.h"
#include "analysis/user_text.h"
#include "text/text_forms.h"
#include "graphics/draw_surface.h"
#include "graphics/stroke_font.h"
#include "engine/chart_record.h"
#include "engine/point_sets.h"

namespace velmaroon {

namespace {

void drawHeader(const DrawContext& draw, const ReportOptions& options) {
    drawStrokeText(draw, 1, 500, "Dierenriem: " + options.zodiacName + std::string(8, ' '));
    drawStrokeText(draw, 1, 480, "Huis is " + options.houseSystemName + std::string(12, ' '));
}

void drawCusps(const DrawContext& draw, const ChartRecord& chart) {
    for (int h = 1; h <= 12; ++h) {
        const ReportHousePlace& place = reportHousePlaces[h - 1];
        drawStrokeText(draw, place.cuspColumn * 9, 480 - place.cuspRow * 20, positionText(chart.cusps[h]).view());
        drawStrokeText(draw, place.numberColumn * 9, 480 - place.numberRow * 20, std::to_string(h));
    }
}

// The symbol, position and retrograde mark of a point or extra point.
std::string pointLine(const ChartRecord& chart, int j) {
    std::string line(1, char(pointGlyph(j)));
    line += ' ';
    line += positionText(longitudeOf(chart, j)).view();
    line += isRetrogradeOf(chart, j) ? char(retrogradeGlyph) : ' ';
    return line;
}

// Chiron and Lilith on a seventh line under the columns of the points, which
// leaves the three columns as they are with or without the hypothetical bodies.
void drawExtraPoints(const DrawContext& draw, const ChartRecord& chart) {
    PointSet extra{};
    appendExtraPoints(extra, chart, true);
    int x = 297;
    for (int i = 0; i < extra.count; ++i, x += 120) drawStrokeText(draw, x, 320, pointLine(chart, extra.point[i]));
    if (isChironMissing(chart, true)) drawSmallText(draw, x, 322, chironMissingText, 60);
}

void drawPointList(const DrawContext& draw, const ChartRecord& chart, bool hypotheticals) {
    drawStrokeText(draw, 330, 480, "Planeten en div. punten");
    int n = 0;
    for (int j = 0; j <= Pars; ++j) {
        // Sixteen or eighteen lines: without the hypothetical bodies, or with them
        // and without the MC, which the house layout shows as cusp 10 anyway.
        if (!hypotheticals && j == Persephone) j = Node;
        if (hypotheticals && j == Midheaven) j = EastPoint;
        drawStrokeText(draw, (n / 6) * 120 + 297, 440 - (n % 6) * 20, pointLine(chart, j));
        ++n;
    }
}

void drawGrid(const DrawContext& draw, const ChartRecord& chart, const AspectSet& aspects) {
    drawStrokeText(draw, 550, 293, "Aspecten");
    drawGridLine(draw, {630, 33}, {630, 293});
    drawGridLine(draw, {20, 293}, {630, 293});
    for (int r = 0; r < 13; ++r) {
        const int a = reportGridPoints[r];
        drawGridLine(draw, {20 + 47 * r, 33}, {20 + 47 * r, 293});
        drawGridLine(draw, {20, 273 - 20 * r}, {630, 273 - 20 * r});
        for (int c = 0; c < 13; ++c) {
            const int b = reportGridPoints[c];
            const int x = 20 + 47 * c, y = 270 - 20 * r;
            std::string cell;
            int left = x;
            if (c == r) {
                cell = "\\";
                cell += char(pointGlyph(a));
                cell += "\\";
                left = x + (47 - strokeTextWidth(cell)) / 2;
            } else if (c > r) {
                const int row = classifyAspect(separationOf(chart.points[a], chart.points[b]), aspects, a, b).kind;
                if (row == noAspect) continue;
                cell = ' ';
                cell += char(aspectGlyph(row));
            } else {
                // The degree within its own sign, as the midpoint list and the
                // positions read it: 29°46' Leo is 29 Leo, never rounded on into Virgo.
                const int degree = midpointOf(chart.points[a], chart.points[b]) / 100;
                // A narrow gap in place of a blank, so that the widest sign stays in the cell.
                const std::string degrees = padBlank2(std::int16_t(degree % 30)).str();
                drawStrokeText(draw, x + 1, y, degrees);
                cell = char(signGlyph(degree / 30));
                left = x + 1 + strokeTextWidth(degrees) + 2;
            }
            drawStrokeText(draw, left, y, cell);
        }
    }
    drawStrokeText(draw, 20, 10, "Midpunten");
    drawSmallText(draw, 130, 12,
                  "Boven de diagonaal het aspect, eronder het middelpunt van de twee punten (graad en teken)", 60);
}

// Joins the non-empty parts with two blanks.
std::string joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += "  ";
        out += p;
    }
    return out;
}

// The largest difference of the own theories from Swiss Ephemeris per period, as
// bench/ephemeris_accuracy measures it over 200 dates each (the help page
// "Nauwkeurigheid" shows the whole table).
struct OwnTheoryError {
    int firstYear, lastYear;
    const char* text;
};
constexpr OwnTheoryError ownTheoryErrors[] = {
    {1600, 1799, "Neptunus tot 7,7` onnauwkeurig in 1600-1799"},
    {1800, 1899, "Neptunus tot 1,7` onnauwkeurig in 1800-1899"},
    {2001, 2100, "Pluto tot 1,4` onnauwkeurig in 2000-2100"},
    {2101, 2400, "Pluto tot 16` onnauwkeurig in 2101-2400"},
};

}  // namespace

std::string ephemerisNote(const ChartRecord& chart) {
    switch (chart.source) {
    case EphemerisSource::SwissFiles: return "Swiss Ephemeris";
    case EphemerisSource::SwissMoshier: return "Swiss Ephemeris (Moshier)";
    case EphemerisSource::SwissUnavailable: return "Swiss Ephemeris reikt niet tot dit jaar: eigen theorie";
    case EphemerisSource::Own: break;
    }
    if (chart.day <= 0 || (chart.year >= 1900 && chart.year <= 2000)) return "";
    for (const OwnTheoryError& e : ownTheoryErrors)
        if (chart.year >= e.firstYear && chart.year <= e.lastYear) return std::string("Eigen theorie: ") + e.text;
    return "Eigen theorie: ver buiten 1900-2000 niet gemeten en onnauwkeurig";
}

const char* chartKindName(ChartKind kind) {
    switch (kind) {
    case ChartKind::Progressed: return "Progressiehoroscoop";
    case ChartKind::SolarReturn: return "Zon return";
    case ChartKind::LunarReturn: return "Maan return";
    case ChartKind::Composite: return "Composiet";
    case ChartKind::Relationship: return "Relatiehoroscoop";
    case ChartKind::Transit: return "Transits";
    case ChartKind::Natal: break;
    }
    return "Geboortehoroscoop";
}

ChartHeading chartHeading(const ChartRecord& chart, const String (&monthNames)[12]) {
    ChartHeading heading;
    const bool pair = chart.kind == ChartKind::Composite || chart.kind == ChartKind::Relationship;
    const bool captioned = chart.kind == ChartKind::Progressed || chart.kind == ChartKind::SolarReturn ||
                           chart.kind == ChartKind::LunarReturn;
    const std::string who = plainUserText(pair ? chart.pairNames.view() : chart.name.view());
    // A progressed or return chart's caption ("Zon return in 2030 voor Anna") names
    // its kind already.
    if (captioned && !who.empty()) heading.title = who;
    else heading.title = who.empty() ? chartKindName(chart.kind) : who + " - " + chartKindName(chart.kind);
    if (chart.kind == ChartKind::Composite) {
        heading.details = "middelpunten van beide horoscopen";
        return heading;
    }
    const std::string date = chart.day > 0 ? formatDate(chart.day, chart.month, chart.year, monthNames).str() : "";
    std::string time = chart.localTime != notSet ? formatClockTime(chart.localTime).str() : "";
    std::string place = plainUserText(chart.place.view());
    if (chart.kind == ChartKind::Relationship) {
        if (!time.empty()) time += " gemiddelde tijd";
        place = "gemiddelde plaats";
    }
    if (place == "~") place.clear();
    const std::string where = joined({formatLongitude(chart.longitude).str(), formatLatitude(chart.latitude).str()});
    heading.details = joined({date, time, place, where});
    return heading;
}

std::int32_t oneCircle(std::int32_t longitude) {
    const std::int32_t p = longitude % 36000;
    return p < 0 ? p + 36000 : p;
}

String padBlank2(std::int16_t n) {
    std::string text = std::to_string(n);
    if (n >= 0 && n < 10) text.insert(text.begin(), ' ');
    return String(std::move(text));
}

String positionText(std::int32_t longitude) {
    longitude = oneCircle(longitude);
    const int sign = (longitude / 100) / 30;
    const int degree = (longitude / 100) % 30;
    const int minutes = ((longitude % 100) * 60 + 50) / 100;
    std::string text = padBlank2(std::int16_t(degree)).str();
    text += ' ';
    text += char(signGlyph(sign));
    text += ' ';
    text += pad2(minutes).view();
    return String(std::move(text));
}

std::int32_t midpointOf(std::int32_t p, std::int32_t q) {
    p = oneCircle(p);
    q = oneCircle(q);
    // Twice the midpoint, exact: halving each longitude first would lose a
    // hundredth whenever both are odd (25°20' and 25°20' gave 25°19').
    std::int32_t twice = p + q;
    if (std::abs(p - q) > 18000) twice += 36000;  // the shorter arc runs through 0° Aries
    return oneCircle((twice + 1) / 2);
}

void drawReport(const DrawContext& draw, const ChartRecord& chart, const ReportOptions& options) {
    if (!draw.target) return;
    const std::uint32_t colour = draw.target->colour();
    drawChartHeading(draw, options.heading);
    drawStrokeText(draw, 1, headingTimeY, universalTimeLine(chart));
    if (const std::string note = ephemerisNote(chart); !note.empty()) {
        // Beside the zodiac, small enough to end inside the page.
        const int width = strokeTextWidth(note);
        drawSmallText(draw, 330, 502, note, std::min(70, 385 * 100 / std::max(width, 1)));
    }
    drawHeader(draw, options);
    drawCusps(draw, chart);
    drawPointList(draw, chart, options.showHypotheticals);
    if (options.showExtraPoints) drawExtraPoints(draw, chart);
    drawGrid(draw, chart, options.aspects);
    draw.target->setColour(colour);
}

}  // namespace velmaroon
