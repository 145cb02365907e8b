#include "analysis/relationship.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "aspects/aspects.h"
#include "aspects/symbols.h"
#include "analysis/elements.h"
#include "analysis/report.h"
#include "analysis/user_text.h"
#include "engine/chart.h"
#include "engine/point_sets.h"
#include "ephemeris/chart_ephemeris.h"
#include "graphics/draw_surface.h"
#include "graphics/stroke_font.h"
#include "base/numbers.h"
#include "timing/calendar_date.h"

namespace velmaroon {

namespace {

// The cell of a grid of two charts: the aspect between point a of person 1 and
// point q of person 2 (the exact conjunction with deviation 0 among them), or none.
struct Cell {
    bool shown = false;
    int row = noAspect;
    int absDeviation = 0;  // 1/100 degree
    int orb = 0;           // 1/100 degree
};

Cell cellOf(const ChartRecord& person1, int a, const ChartRecord& person2, int q, const AspectSet& aspects) {
    const AspectMatch match =
        classifyAspect(separationOf(longitudeOf(person1, a), longitudeOf(person2, q)), aspects, a, q);
    Cell cell;
    if (!isAspect(match)) return cell;
    cell.shown = true;
    cell.row = match.kind;
    cell.absDeviation = std::abs(static_cast<int>(match.deviation));
    cell.orb = match.orb;
    return cell;
}

}  // namespace

RelationshipPoints relationshipPoints(bool showHypotheticals) {
    RelationshipPoints set{};
    for (int j = Sun; j <= Pars; ++j) {
        if (showHypotheticals ? j == EastPoint : (j >= Persephone && j <= Demeter)) continue;
        set.point[set.count++] = j;
    }
    return set;
}

void drawRelationshipAspects(const DrawContext& draw, const ChartRecord& person1, const ChartRecord& person2,
                             const PointOptions& options) {
    const bool hypotheticals = options.showHypotheticals;
    RelationshipPoints set = relationshipPoints(hypotheticals);
    // The extra points that both charts hold.
    if (options.showExtraPoints)
        for (int e = 0; e < extraPointCount; ++e)
            if (isExtraKnown(person1, e) && isExtraKnown(person2, e)) set.point[set.count++] = pointCount + e;
    // Rows of 20 and columns of 36 units hold up to 18 points; 19 and 20 take rows
    // of 18 and columns of 33 to stay on the page.
    const bool narrow = set.count > 18;
    const int rowStep = narrow ? 18 : 20, columnStep = narrow ? 33 : 36;
    const int bottom = 453 - rowStep * (set.count - 1) - 23;
    const int right = set.count > 16 ? 720 : 590;
    const bool chironMissing =
        isChironMissing(person1, options.showExtraPoints) || isChironMissing(person2, options.showExtraPoints);

    drawChartHeading(draw, relationshipGridHeading(person1, person2));
    drawGridLine(draw, {0, 473}, {right, 473});

    std::int32_t sum = 0;
    for (int r = 0; r < set.count; ++r) {
        const int a = set.point[r];
        drawGridLine(draw, {0, 453 - rowStep * r}, {right, 453 - rowStep * r});
        drawGridLine(draw, {columnStep * r + 14, 473}, {columnStep * r + 14, bottom});
        VirtualPoint rowHead{0, 450 - rowStep * r};
        drawGlyph(draw, rowHead, pointGlyph(a));
        for (int c = 0; c < set.count; ++c) {
            const int q = set.point[c];
            // The column heads along the bottom line, drawn once: drawn again
            // for every row they would stand in the same place, only heavier on
            // an antialiased surface, at 16 to 18 times the strokes.
            if (r == 0) {
                VirtualPoint columnHead{columnStep * c + 30, bottom};
                drawGlyph(draw, columnHead, pointGlyph(q));
            }
            const Cell cell = cellOf(person1, a, person2, q, options.aspects);
            if (!cell.shown) continue;
            sum += cell.orb - cell.absDeviation;
            drawAspectCell(draw, columnStep * c + 15, 450 - rowStep * r, cell.absDeviation, cell.row);
        }
    }
    drawGridLine(draw, {right, 473}, {right, bottom});
    drawStrokeText(draw, 10, bottom - 40, "Interne Communicatie Index = " + wholeNumberText((sum + 50) / 100).str());
    drawSmallText(draw, 10, bottom - 62, aspectCellLegend, 70);
    if (chironMissing) drawSmallText(draw, 10, bottom - 80, chironMissingText, 60);
}

ChartHeading relationshipGridHeading(const ChartRecord& person1, const ChartRecord& person2) {
    const std::string one = plainUserText(person1.name.view()), two = plainUserText(person2.name.view());
    return {"Aspecten van " + one + " en " + two, "Rijen (links): " + one + "    Kolommen (onder): " + two};
}

String compositeTitle(const ChartRecord& person1, const ChartRecord& person2) {
    return "Velmaroon van " + person1.name + " composiet " + person2.name;
}

String relationshipTitle(const ChartRecord& person1, const ChartRecord& person2) {
    return "Velmaroon van " + person1.name + " relatie " + person2.name;
}

void computeComposite(const ChartRecord& person1, ChartRecord& person2, ChartRecord& target) {
    target.houseSystem = person1.houseSystem;
    if (person2.houseSystem != target.houseSystem) {
        person2.houseSystem = target.houseSystem;
        castChart(person2);
    }
    for (int j = Sun; j <= Pars; ++j) target.points[j] = midpointOf(person1.points[j], person2.points[j]);
    for (int h = 1; h <= 12; ++h) target.cusps[h] = midpointOf(person1.cusps[h], person2.cusps[h]);
    // Whole signs stay whole signs: the houses begin at the sign of the composite
    // Ascendant, not midway between two signs.
    if (houseSystemOf(target.houseSystem) == WholeSign)
        for (int h = 1; h <= 12; ++h) target.cusps[h] = (target.points[Ascendant] / 3000 + h - 1) % 12 * 3000;
    target.retrogradeMask = person1.retrogradeMask & person2.retrogradeMask;
    // An extra point stands in the composite when both charts have it.
    target.extraKnown = static_cast<std::int8_t>(person1.extraKnown & person2.extraKnown);
    target.extraRetrograde =
        static_cast<std::int8_t>(person1.extraRetrograde & person2.extraRetrograde & target.extraKnown);
    for (int j = 0; j < extraPointCount; ++j)
        target.extraPoints[j] =
            (target.extraKnown >> j) & 1 ? midpointOf(person1.extraPoints[j], person2.extraPoints[j]) : 0;
    target.choices = person1.choices;
    target.source = std::max(person1.source, person2.source);

    target.place = "";
    target.day = noPerson;
    target.localTime = notSet;
    target.latitude = notSet;
    target.longitude = notSet;
    target.zoneOffset = notSet;
    target.kind = ChartKind::Composite;
    target.pairNames = person1.name + " en " + person2.name;
}

void computeRelationshipChart(const ChartRecord& person1, const ChartRecord& person2, std::int32_t houseSystem,
                              ChartRecord& target) {
    target.julianCenturies = (person1.julianCenturies + person2.julianCenturies) / 2;
    // The Julian date plus a half: its whole part is the day number of the
    // Greenwich date, its fraction the part of the day since Greenwich midnight.
    const long double x = target.julianCenturies * 36525.0L + 2415020.0L + 0.5L;
    long double day = std::floor(x);
    int minutes = static_cast<int>((x - day) * 1440.0L + 0.5L);
    target.zoneOffset = static_cast<std::int16_t>((person1.zoneOffset + person2.zoneOffset) / 2);
    minutes -= target.zoneOffset;
    // Offsets are below a day, so one carry suffices for valid charts; the loops
    // keep the time inside the day for any offset.
    while (minutes < 0) {
        minutes += 1440;
        day -= 1;
    }
    while (minutes >= 1440) {
        minutes -= 1440;
        day += 1;
    }
    target.localTime = static_cast<std::int16_t>(minutes);
    calendarDate(day, target);
    target.houseSystem = houseSystem;
    target.latitude = static_cast<std::int16_t>((person1.latitude + person2.latitude) / 2);
    target.longitude = static_cast<std::int16_t>((person1.longitude + person2.longitude) / 2);
    target.place = "~";
    target.kind = ChartKind::Relationship;
    target.pairNames = person1.name + " en " + person2.name;
    target.choices = person1.choices;
    castChart(target);
}

}  // namespace velmaroon
