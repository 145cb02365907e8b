#include "analysis/harmonics.h"

#include <cmath>

#include "aspects/aspects.h"
#include "aspects/symbols.h"
#include "analysis/report.h"
#include "text/text_forms.h"
#include "graphics/draw_surface.h"
#include "graphics/stroke_font.h"

namespace velmaroon {

std::int32_t harmonicPosition(std::int32_t longitude, long long harmonic) {
    double q = std::fmod(double(longitude) * double(harmonic), 36000.0);
    if (q < 0) q += 36000.0;
    const auto whole = static_cast<std::int32_t>(q);
    return whole >= 36000 ? 0 : whole;  // a remainder a hair below 0 rounds up to 36000.0
}

HarmonicPoints harmonicPoints(bool showHypotheticals) { return sunToPars(showHypotheticals); }

std::string harmonicText(int point, std::int32_t position) {
    std::string text(1, char(pointGlyph(point)));
    text += padBlank2(std::int16_t((position / 100) % 30)).view();
    text += char(signGlyph((position / 100) / 30));
    text += pad2(((position % 100) * 60 + 50) / 100).view();
    return text;
}

void drawHarmonics(const DrawContext& draw, const ChartRecord& chart, const HarmonicOptions& options) {
    const int n = options.harmonicNumber;
    if (!draw.target) return;
    const HarmonicPoints list = harmonicPoints(options.showHypotheticals);
    for (int c = 0; c < 6; ++c) {
        const long long h = static_cast<long long>(n) + c;
        const int x = 110 * c;
        drawStrokeText(draw, x, 500, "Harm=" + std::to_string(h));
        int y = 460;
        for (int i = 0; i < list.count; ++i) {
            const int j = list.point[i];
            const std::int32_t q = harmonicPosition(chart.points[j], h);
            drawStrokeText(draw, x, y, harmonicText(j, q));
            const int row = classifyAspect(q, options.aspects, j).kind;
            const char mark = row >= 0 ? char(aspectGlyph(row)) : ' ';
            drawStrokeText(draw, x + 80, y, std::string_view(&mark, 1));
            y -= 20;
        }
    }
}

}  // namespace velmaroon
