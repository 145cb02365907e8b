// A view drawn on a recording target with the page mapped one to one (device unit
// = virtual unit), and questions about what it drew: was a stroke text drawn at a
// point, did anything land inside a box of the page.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "aspects/aspects.h"
#include "analysis/elements.h"
#include "view_inputs/view_inputs.h"
#include "state/app_state.h"
#include "graphics/stroke_font.h"
#include "support/recording_target.h"
#include "aspects/symbols.h"
#include "engine/chart_record.h"

namespace velmaroon {

struct ViewRecorder {
    RecordingTarget target;
    AppState state;

    ViewRecorder() {
        initialiseState(state);
        state.drawSurface = &target;
        state.page.scaleTenths = 10;
        state.page.toolbarWidth = 0;
        state.settings.colourMode = 0;
    }

    // The lines, in order, that drawStrokeText(x, y, text) makes.
    static std::vector<DrawOp> strokeLines(int x, int y, std::string_view text) {
        ViewRecorder probe;
        drawStrokeText(drawContextOf(probe.state), x, y, text);
        return probe.target.all(DrawOp::Line);
    }

    // True when the lines of text drawn at (x, y) follow one another among the
    // recorded lines: the text (or a text that begins with it) was drawn there.
    bool drewText(int x, int y, std::string_view text) const { return drewLines(strokeLines(x, y, text)); }

    // True when the grid cell that drawAspectCell(x, y, absDeviation, row) makes
    // was drawn: the aspect symbol with its deviation from exact.
    bool drewAspectCell(int x, int y, int absDeviation, int row) const {
        ViewRecorder probe;
        drawAspectCell(drawContextOf(probe.state), x, y, absDeviation, row);
        return drewLines(probe.target.all(DrawOp::Line));
    }

    // True when the lines follow one another among the recorded lines.
    bool drewLines(const std::vector<DrawOp>& want) const {
        const std::vector<DrawOp> have = target.all(DrawOp::Line);
        auto same = [](const DrawOp& a, const DrawOp& b) {
            return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
        };
        return !want.empty() && std::search(have.begin(), have.end(), want.begin(), want.end(), same) != have.end();
    }

    // Lines with at least one end inside the box (corners included).
    int linesIn(int x0, int y0, int x1, int y1) const {
        auto inside = [&](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
        int n = 0;
        for (const DrawOp& op : target.all(DrawOp::Line))
            if (inside(op.x1, op.y1) || inside(op.x2, op.y2)) ++n;
        return n;
    }
};

// A chart with every point and cusp at 0° Aries; tests move the few they need.
inline ChartRecord chartAllAt(std::int32_t longitude) {
    ChartRecord chart;
    chart.day = 12;
    chart.month = 5;
    chart.year = 1950;
    chart.localTime = 870;
    chart.latitude = 3122;
    chart.longitude = -293;
    chart.zoneOffset = -60;
    for (int h = 1; h <= 12; ++h) chart.cusps[h] = longitude;
    for (int j = 0; j < pointCount; ++j) chart.points[j] = longitude;
    chart.status = validStatus;
    return chart;
}

// The byte of a symbol inside a text.
inline std::string glyph(GlyphCode code) { return std::string(1, char(code)); }

}  // namespace velmaroon
