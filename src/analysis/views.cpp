#include "analysis/views.h"

#include <algorithm>

#include <string>

#include "aspects/symbols.h"
#include "analysis/elements.h"
#include "analysis/harmonics.h"
#include "analysis/midpoints.h"
#include "analysis/relationship.h"
#include "analysis/report.h"
#include "pictures/start_picture.h"
#include "graphics/stroke_font.h"
#include "graphics/wheel.h"
#include "base/draw_target.h"
#include "base/image.h"
#include "text/text_forms.h"
#include "analysis/timing_view.h"
#include "analysis/transit_views.h"
#include "transits/transit_search.h"

namespace velmaroon {

namespace {

const String (&monthNamesOf(const ViewsInput& in))[12] { return in.monthNames ? *in.monthNames : dutchMonthNames(); }

// The views that do not head themselves are headed by the chart they show: who
// and what kind of chart, the name of the view, and the date, time and place.
void drawViewHeading(const DrawContext& draw, const ChartRecord& chart, const ViewsInput& in, const char* view) {
    drawChartHeading(draw, viewHeading(chart, monthNamesOf(in), view));
}

void renderStart(const DrawContext& draw, const ViewsInput&) { drawStartScreen(draw); }
void renderReport(const DrawContext& draw, const ViewsInput& in) { drawReport(draw, *in.workChart, in.report); }
void renderWheel(const DrawContext& draw, const ViewsInput& in) { drawWheel(draw, *in.workChart, in.wheel); }
void renderLegend(const DrawContext& draw, const ViewsInput& input) {
    drawLegend(draw, input.points.showExtraPoints, input.points.aspects.minor);
}
void renderAspects(const DrawContext& draw, const ViewsInput& in) {
    if (!draw.target) return;
    drawViewHeading(draw, *in.workChart, in, "Aspecten");
    drawElementsAndAspects(draw, *in.workChart, in.points);
}
void renderMidpoints(const DrawContext& draw, const ViewsInput& in) {
    if (!draw.target) return;
    drawViewHeading(draw, *in.workChart, in, "Midpunten");
    drawMidpoints(draw, *in.workChart, in.points);
}
void renderHarmonics(const DrawContext& draw, const ViewsInput& in) {
    if (!draw.target) return;
    drawViewHeading(draw, *in.workChart, in, "Harmonischen");
    drawHarmonics(draw, *in.workChart, in.harmonics);
}
void renderRelationship(const DrawContext& draw, const ViewsInput& in) {
    drawRelationshipAspects(draw, *in.partnerChart1, *in.partnerChart2, in.points);
}
// The timing list comes from the natal chart and changes no chart slot: a repaint
// while a dialog edits the work chart leaves its chart alone. With a memo in the
// input the list is computed only when the natal chart or the options changed.
void renderTiming(const DrawContext& draw, const ViewsInput& in) {
    if (!draw.target) return;
    drawViewHeading(draw, *in.natalChart, in, "Timing");
    if (in.timingLists) drawTimingList(draw, in.timingLists->listFor(*in.natalChart, in.timing), monthNamesOf(in));
    else drawTimingList(draw, computeTimingList(*in.natalChart, in.timing), monthNamesOf(in));
}

void renderBiWheel(const DrawContext& draw, const ViewsInput& in) {
    drawBiWheel(draw, *in.natalChart, *in.outerChart, in.biWheel);
}

// The transits of the period a view shows, from the memo of the input when it has one.
TransitResult transitsOf(const ViewsInput& in, const TransitPeriod& period) {
    if (in.transitSearches) return in.transitSearches->resultFor(*in.natalChart, in.transits, period);
    TransitMemo once;
    return once.resultFor(*in.natalChart, in.transits, period);
}
void renderTransits(const DrawContext& draw, const ViewsInput& in) {
    if (!draw.target) return;
    const TransitResult found = transitsOf(in, transitListPeriod(in.transits));
    drawTransitList(draw, *in.natalChart, found, in.transits, viewHeading(*in.natalChart, monthNamesOf(in), "Transits"),
                    monthNamesOf(in));
}
void renderTransitGraph(const DrawContext& draw, const ViewsInput& in) {
    if (!draw.target) return;
    const TransitResult found = transitsOf(in, transitGraphPeriod(in.transits));
    drawTransitGraph(draw, *in.natalChart, found, in.transits,
                     viewHeading(*in.natalChart, monthNamesOf(in), "Transitgrafiek"), monthNamesOf(in));
}

constexpr ViewEntry views[outputViewCount] = {
    {Start, "start", renderStart},
    {Report, "report", renderReport},
    {Wheel, "wheel", renderWheel},
    {Legend, "legend", renderLegend},
    {Aspects, "aspects", renderAspects},
    {Midpoints, "midpoints", renderMidpoints},
    {Harmonics, "harmonics", renderHarmonics},
    {Relationship, "relationship", renderRelationship},
    {Timing, "timing", renderTiming},
    {BiWheel, "biwheel", renderBiWheel},
    {Transits, "transits", renderTransits},
    {TransitGraph, "transitgraph", renderTransitGraph},
};

// One legend entry: the symbol, two blanks and the name.
void drawLegendEntry(const DrawContext& draw, int x, int y, GlyphCode code, const char* name) {
    drawStrokeText(draw, x, y, std::string(1, static_cast<char>(code)) + "  " + name);
}

}  // namespace

ChartHeading viewHeading(const ChartRecord& chart, const String (&monthNames)[12], const char* view) {
    ChartHeading heading = chartHeading(chart, monthNames);
    heading.title += " - ";
    heading.title += view;
    return heading;
}

std::span<const ViewEntry, outputViewCount> viewTable() { return std::span<const ViewEntry, outputViewCount>(views); }

ViewRenderer viewRenderer(int view) { return view >= 0 && view < outputViewCount ? views[view].draw : nullptr; }

int viewByName(std::string_view name) {
    for (const ViewEntry& entry : views)
        if (name == entry.name) return entry.view;
    return -1;
}

void setViewCommands(const ViewsInput& input, ViewWindow& window) {
    const bool partners = input.partnerChart1 && input.partnerChart2 && input.partnerChart1->status == validStatus &&
                          input.partnerChart2->status == validStatus;
    window.enableRelationshipCommands(partners);
    window.checkRelationshipMethod(input.relationshipMethod == 1);
    if (input.view == Start) window.disableChartCommands();
}

void drawCurrentView(const DrawContext& given, const ViewsInput& input, ViewWindow* window) {
    DrawContext draw = given;
    if (!draw.printing) {
        if (window) {
            setViewCommands(input, *window);
            if (input.surfaceStale) draw.target = window->renewDrawSurface();
        }
        clearDrawingArea(draw);
    }
    if (ViewRenderer render = viewRenderer(input.view)) render(draw, input);
}

void clearDrawingArea(const DrawContext& draw) {
    DrawTarget* target = draw.target;
    if (!target) return;
    const std::uint32_t background = draw.printing ? 0xFFFFFF : draw.screenBackground;
    target->setBackColour(0x000000);
    target->setColour(background);
    target->moveTo(draw.page.toolbarWidth, 1);
    target->box(draw.page.clientWidth, draw.page.clientHeight, 0, true);
    target->setBackColour(background);
    target->setColour(0x000000);
}

void drawLegend(const DrawContext& draw, bool withExtraPoints, bool withMinorAspects) {
    for (int s = 0; s < 6; ++s) {
        const int y = 500 - 25 * s;
        drawLegendEntry(draw, 5, y, signGlyph(s), signLatinNames[s]);
        drawStrokeText(draw, 150, y, signDutchNames[s]);
        drawLegendEntry(draw, 355, y, signGlyph(s + 6), signLatinNames[s + 6]);
        drawStrokeText(draw, 500, y, signDutchNames[s + 6]);
    }
    struct Column {
        int x;
        int count;
        int points[5];
    };
    static constexpr Column pointColumns[4] = {
        {5, 5, {Sun, Moon, Mercury, Venus, Mars}},
        {180, 5, {Jupiter, Saturn, Uranus, Neptune, Pluto}},
        {355, 5, {Persephone, Hermes, Demeter, Node, Pars}},
        {530, 4, {Vertex, Ascendant, Midheaven, EastPoint}},
    };
    for (const Column& column : pointColumns)
        for (int i = 0; i < column.count; ++i) {
            const int j = column.points[i];
            drawLegendEntry(draw, column.x, 325 - 25 * i, pointGlyph(j), pointNames[j]);
        }
    // The extra points below the four angles, in the room above the aspects.
    if (withExtraPoints)
        for (int e = 0; e < extraPointCount; ++e) {
            const int j = pointCount + e;
            drawLegendEntry(draw, 530, 225 - 25 * e, pointGlyph(j), pointNameOf(j));
        }
    static constexpr int leftAspects[6] = {Conjunction,    OutgoingConjunction, OutgoingSextile,
                                           OutgoingSquare, OutgoingTrine,       OutgoingOpposition};
    static constexpr int rightAspects[6] = {Opposition,     IncomingConjunction, IncomingSextile,
                                            IncomingSquare, IncomingTrine,       IncomingOpposition};
    const int step = withMinorAspects ? 20 : 25;
    for (int i = 0; i < 6; ++i) {
        drawLegendEntry(draw, 5, 175 - step * i, aspectGlyph(leftAspects[i]), aspectNames[leftAspects[i]]);
        drawLegendEntry(draw, 355, 175 - step * i, aspectGlyph(rightAspects[i]), aspectNames[rightAspects[i]]);
    }
    if (!withMinorAspects) return;
    for (int m = 0; m < minorAspectCount; ++m) {
        const int y = 175 - step * (6 + m / 2);
        drawLegendEntry(draw, m % 2 == 0 ? 5 : 355, y, aspectGlyph(firstMinorKind + m), minorAspectNames[m]);
    }
}

void drawStartScreen(const DrawContext& draw) {
    DrawTarget* target = draw.target;
    if (!target) return;
    Image picture = imageFromResource(BitmapImage, startPictureId);
    if (imageSystemHandle(picture) == 0) {
        // Not registered at start-up (velmaroon-cli, tests): the program's own picture.
        registerStartPicture();
        picture = imageFromResource(BitmapImage, startPictureId);
    }
    const ImageSize size = imageSize(picture);
    const int k = draw.page.scaleTenths;
    // The picture keeps its own size in pixels while the page grows and shrinks with
    // the window, so in a low window it would reach the version text above it. The
    // text stays clear of it: at its place on the page when there is room, else just
    // above the picture, else the picture moves down; a window too low for both
    // shows the picture alone. Room for the text in pixels: what the system font
    // needs above and below its baseline, and a little space.
    constexpr int textAbove = 16, textBelow = 5, space = 4;
    const int pageTop = 600 * k / 10;
    int bottom = (260 - size.height / 2) * k / 10;
    int baseline = 500 * k / 10;
    bool withText = true;
    if (bottom + size.height + space + textBelow > baseline) {
        baseline = std::min(pageTop - textAbove, bottom + size.height + space + textBelow);
        if (bottom + size.height + space + textBelow > baseline) bottom = baseline - textBelow - space - size.height;
        if (bottom < 0) {
            bottom = std::max(0, (260 - size.height / 2) * k / 10);
            withText = false;
        }
    }
    target->moveTo((360 - size.width / 2) * k / 10, bottom);
    target->drawImage(picture, ImageNormal);
    if (!withText) return;
    target->moveTo(100 * k / 10, baseline);
    target->text(programTitleLine);
}

}  // namespace velmaroon
