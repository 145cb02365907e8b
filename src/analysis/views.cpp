#include "analysis/views.h"

#include <algorithm>

#include <string>

#include "analysis/aspects/symbols.h"
#include "analysis/elements.h"
#include "analysis/harmonics.h"
#include "analysis/midpoints.h"
#include "analysis/relationship.h"
#include "analysis/report.h"
#include "analysis/start_picture.h"
#include "graphics/stroke_font.h"
#include "graphics/wheel.h"
#include "runtime/draw_target.h"
#include "runtime/image.h"
#include "timing/timing_list.h"

namespace velmaroon {

namespace {

void renderReport(AppState& state) { drawReport(state, state.workChart); }
void renderWheel(AppState& state) { drawWheel(state, chartHeading(state, state.workChart)); }
void renderAspects(AppState& state) { drawElementsAndAspects(state, state.workChart); }
void renderMidpoints(AppState& state) { drawMidpoints(state, state.workChart); }
void renderHarmonics(AppState& state) { drawHarmonics(state, state.workChart, state.harmonicNumber); }
void renderRelationship(AppState& state) { drawRelationshipAspects(state, state.partnerChart1, state.partnerChart2); }
// Every drawing of the timing list starts again from the natal chart and changes
// no chart slot: a repaint while a dialog edits workChart leaves its chart alone.
void renderTiming(AppState& state) { drawTimingList(state, state.natalChart); }

constexpr ViewEntry views[outputViewCount] = {
    {Start, "start", drawStartScreen},
    {Report, "report", renderReport},
    {Wheel, "wheel", renderWheel},
    {Legend, "legend", drawLegend},
    {Aspects, "aspects", renderAspects},
    {Midpoints, "midpoints", renderMidpoints},
    {Harmonics, "harmonics", renderHarmonics},
    {Relationship, "relationship", renderRelationship},
    {Timing, "timing", renderTiming},
};

// One legend entry: the symbol, two blanks and the name.
void drawLegendEntry(AppState& state, int x, int y, GlyphCode code, const char* name) {
    drawStrokeText(state, x, y, std::string(1, static_cast<char>(code)) + "  " + name);
}

}  // namespace

std::span<const ViewEntry, outputViewCount> viewTable() { return std::span<const ViewEntry, outputViewCount>(views); }

ViewRenderer viewRenderer(int view) { return view >= 0 && view < outputViewCount ? views[view].draw : nullptr; }

int viewByName(std::string_view name) {
    for (const ViewEntry& entry : views)
        if (name == entry.name) return entry.view;
    return -1;
}

void drawCurrentView(AppState& state, ViewWindow* window) {
    if (!state.printing) {
        if (window) {
            const bool partners =
                state.partnerChart1.status == validStatus && state.partnerChart2.status == validStatus;
            window->setMenuItemEnabled(menuComposite, partners);
            window->setMenuItemEnabled(menuRelationship, partners);
            if (state.surfaceStale) {
                window->renewDrawSurface(state);
                state.surfaceStale = false;
            }
            const bool composite = state.relationshipMethod == 1;
            window->setMenuItemChecked(menuComposite, composite);
            window->setMenuItemChecked(menuRelationship, !composite);
        }
        clearDrawingArea(state);
    }
    if (state.currentView == Start && window) {
        for (int id : startScreenDisabledButtons) window->setButtonEnabled(id, false);
        for (int id : startScreenDisabledMenus) window->setMenuItemEnabled(id, false);
    }
    if (ViewRenderer draw = viewRenderer(state.currentView)) draw(state);
}

void clearDrawingArea(AppState& state) {
    DrawTarget* target = state.drawSurface;
    if (!target) return;
    const std::uint32_t background = state.printing ? 0xFFFFFF : state.screenBackground;
    target->setBackColour(0x000000);
    target->setColour(background);
    target->moveTo(state.toolbarWidth, 1);
    target->box(state.clientWidth, state.clientHeight, 0, true);
    target->setBackColour(background);
    target->setColour(0x000000);
}

void drawLegend(AppState& state) {
    for (int s = 0; s < 6; ++s) {
        const int y = 500 - 25 * s;
        drawLegendEntry(state, 5, y, signGlyph(s), signLatinNames[s]);
        drawStrokeText(state, 150, y, signDutchNames[s]);
        drawLegendEntry(state, 355, y, signGlyph(s + 6), signLatinNames[s + 6]);
        drawStrokeText(state, 500, y, signDutchNames[s + 6]);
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
            drawLegendEntry(state, column.x, 325 - 25 * i, pointGlyph(j), pointNames[j]);
        }
    static constexpr int leftAspects[6] = {Conjunction, OutgoingConjunction, OutgoingSextile,
                                           OutgoingSquare, OutgoingTrine, OutgoingOpposition};
    static constexpr int rightAspects[6] = {Opposition, IncomingConjunction, IncomingSextile,
                                            IncomingSquare, IncomingTrine, IncomingOpposition};
    for (int i = 0; i < 6; ++i) {
        drawLegendEntry(state, 5, 175 - 25 * i, aspectGlyph(leftAspects[i]), aspectNames[leftAspects[i]]);
        drawLegendEntry(state, 355, 175 - 25 * i, aspectGlyph(rightAspects[i]), aspectNames[rightAspects[i]]);
    }
}

void drawStartScreen(AppState& state) {
    DrawTarget* target = state.drawSurface;
    if (!target) return;
    Image picture = imageFromResource(BitmapImage, startPictureId);
    if (imageSystemHandle(picture) == 0) {
        // Not registered at start-up (velmaroon-cli, tests): the program's own picture.
        registerStartPicture();
        picture = imageFromResource(BitmapImage, startPictureId);
    }
    const ImageSize size = imageSize(picture);
    const int k = state.scaleTenths;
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
    target->text("Velmaroon berekeningen versie 2.5");
}

}  // namespace velmaroon
