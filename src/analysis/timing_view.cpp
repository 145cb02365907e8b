#include "analysis/timing_view.h"

#include <string>

#include "aspects/symbols.h"
#include "text/text_forms.h"
#include "graphics/stroke_font.h"
#include "base/numbers.h"
#include "engine/chart_record.h"

namespace velmaroon {

namespace {

// The entries of the list are laid out with a pen that moves 350 units right
// after each entry and wraps to the next line past x = 600: two columns.
struct ListPen {
    int x = 10;
    int y = 460;
    void advance() {
        x += 350;
        if (x > 600) {
            x = 10;
            y -= 20;
        }
    }
};

}  // namespace

void drawTimingList(const DrawContext& draw, const TimingList& list, const String (&months)[12]) {
    const TimingMoment& start = list.start;
    const std::string prefix = list.precessed ? "Precessed " : "";
    const std::string startDate = formatDate(start.day, start.month, start.year, months).str();

    drawStrokeText(draw, 5, 500, "Zon Arc routine vanaf     " + startDate);
    drawStrokeText(draw, 400, 500, formatLongitude(list.longitude).str() + " " + formatLatitude(list.latitude).str());
    drawStrokeText(draw, 5, 480, directionMethodCaption(list.method));
    drawStrokeText(draw, 200, 480, "Boog " + twoDecimalsText(list.arc).str() + " graden");

    ListPen pen;
    for (const TimingEntry& e : list.entries) {
        const String entry = glyphText(aspectGlyph(e.aspectRow)) + " - " + glyphText(pointGlyph(e.directed)) + "/" +
                             glyphText(pointGlyph(e.natal)) + "  " +
                             formatDate(e.date.day, e.date.month, e.date.year, months);
        drawStrokeText(draw, pen.x, pen.y, entry.view());
        pen.advance();
    }
    pen.x = 10;
    pen.y -= 40;

    const TimingMoment& solar = list.solarReturn;
    drawStrokeText(draw, pen.x, pen.y,
                   prefix + "Zon return in " + wholeNumberText(list.solarReturnYear).str() +
                       " op : " + formatDate(solar.day, solar.month, solar.year, months).str() + " " +
                       formatClockTime(solar.localTime).str());
    pen.y -= 40;

    drawStrokeText(draw, pen.x, pen.y, prefix + "Maan return vanaf " + startDate + " op : ");
    pen.y -= 20;
    for (const TimingMoment& lunar : list.lunarReturns) {
        drawStrokeText(draw, pen.x, pen.y,
                       formatDate(lunar.day, lunar.month, lunar.year, months).str() + " " +
                           formatClockTime(lunar.localTime).str());
        pen.advance();
    }
}

const TimingList& TimingListMemo::listFor(const ChartRecord& natal, const TimingListOptions& options) {
    if (natal_ && *natal_ == natal && options_ == options) return list_;
    list_ = computeTimingList(natal, options);
    natal_ = natal;
    options_ = options;
    ++computations_;
    return list_;
}

}  // namespace velmaroon
