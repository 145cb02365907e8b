// The start screen, the legend, the relationship aspects, the timing list, the
// bi-wheel (the second person round the reference chart), the transit list and
// the transit graph (from 1 March 2020, in Utrecht's legal time) drawn by the view dispatcher on a 1440 x 1200 image (the page at scale 2) and
// compared with their committed pictures. The pictures are also written next to
// the test program for a look.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "aspects/aspects.h"
#include "view_inputs/view_inputs.h"
#include "analysis/views.h"
#include "engine/chart.h"
#include "platform/painter_golden.h"
#include "platform/painter_target.h"
#include "support/reference_chart.h"
#include "engine/chart_record.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

// The reference chart's birth data, computed, and a second person.
ChartRecord computed(ChartRecord chart) {
    computeChart(chart);
    chart.status = validStatus;
    return chart;
}

ChartRecord secondPerson() {
    ChartRecord chart = referenceChart();
    chart.name = "Bram";
    chart.day = 21, chart.month = 12, chart.year = 1965, chart.localTime = 1200;
    chart.latitude = 3100, chart.longitude = -400;
    return computed(chart);
}

struct ViewCase {
    const char* picture;
    int view;
    bool hypotheticals;
};

// The start screen's text is drawn in the system font, which needs a GUI
// application (made when first needed, so that listing the tests needs none).
void ensureApplication() {
    static int argc = 1;
    static char name[] = "views2_render_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

// The view as drawn on a window's image; with glyphCache off every character and
// line is stroked one by one.
QImage render(const ViewCase& c, bool glyphCache = true) {
    ensureApplication();
    PainterImageTarget target(1440, 1200);
    target.setGlyphCacheEnabled(glyphCache);
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.clientWidth = 1440, state.page.clientHeight = 1200;
    state.page.scaleTenths = 20;
    state.page.toolbarWidth = 0;
    state.settings.showHypotheticals = c.hypotheticals ? 1 : 0;
    state.natalChart = computed(referenceChart());
    state.workChart = state.natalChart;
    state.partnerChart1 = state.natalChart;
    state.partnerChart2 = secondPerson();
    state.timing.from.day = 1, state.timing.from.month = 3, state.timing.from.year = 2020;
    state.timing.place.place = "Utrecht";
    state.timing.place.latitude = 3125, state.timing.place.longitude = -307, state.timing.place.zoneOffset = -60;
    state.outerChart = secondPerson();
    state.transits.start = state.timing.from;
    state.currentView = static_cast<std::int16_t>(c.view);
    drawCurrentView(drawContextOf(state), viewsInputOf(state));
    return target.image().copy();
}

class Views2Golden : public ::testing::TestWithParam<ViewCase> {};

TEST_P(Views2Golden, MatchesTheCommittedPicture) {
    const QImage picture = render(GetParam());
    picture.save(GetParam().picture);
    expectMatchesGolden(picture, GetParam().picture);
}

// The painter target draws characters and long horizontal lines from images it
// keeps (grid lines run to the right edge of the image and past it); they must look
// like the strokes themselves. Blending an image once where the strokes are blended
// one by one rounds a colour level or so differently where ink overlaps, and the
// same pixels must be touched.
TEST_P(Views2Golden, CachedShapesLookLikeTheirStrokes) {
    clearPainterGlyphCache();
    const QImage stroked = render(GetParam(), false);
    render(GetParam());  // fills the cache
    const QImage cached = render(GetParam());
    ASSERT_EQ(cached.size(), stroked.size());
    const QRgb background = stroked.pixel(0, stroked.height() - 1);
    int maxLevel = 0;
    long touchedApart = 0;
    for (int y = 0; y < cached.height(); ++y)
        for (int x = 0; x < cached.width(); ++x) {
            const QRgb p = cached.pixel(x, y), q = stroked.pixel(x, y);
            if ((p == background) != (q == background)) ++touchedApart;
            maxLevel = std::max({maxLevel, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q))});
        }
    EXPECT_LE(maxLevel, 4);
    EXPECT_EQ(touchedApart, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, Views2Golden,
                         ::testing::Values(ViewCase{"view_start.png", Start, false},
                                           ViewCase{"view_legend.png", Legend, false},
                                           ViewCase{"view_relationship.png", Relationship, false},
                                           ViewCase{"view_relationship_hypotheticals.png", Relationship, true},
                                           ViewCase{"view_timing.png", Timing, false},
                                           ViewCase{"view_biwheel.png", BiWheel, false},
                                           ViewCase{"view_transits.png", Transits, false},
                                           ViewCase{"view_transitgraph.png", TransitGraph, false}),
                         [](const auto& test) {
                             std::string name = test.param.picture;
                             return name.substr(5, name.size() - 9);
                         });

}  // namespace
}  // namespace velmaroon
