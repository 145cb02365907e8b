// Each analysis view of the reference chart drawn through a painter target on a
// 1440 x 1200 image (the page at scale 2) and compared with its committed picture.
// The pictures are also written next to the test program for a look.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <ostream>
#include <string>

#include "analysis/elements.h"
#include "view_inputs/view_inputs.h"
#include "analysis/harmonics.h"
#include "analysis/midpoints.h"
#include "analysis/report.h"
#include "analysis/views.h"
#include "platform/painter_golden.h"
#include "platform/painter_target.h"
#include "support/reference_chart.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

// Renders each analysis view offscreen and holds the result against a stored picture. A case joins
// a file name, the switch for the hypothetical points and a drawing call; the parameterised test
// builds a new state for it, lets the call draw into an image, saves that image and compares it.
// No state is carried over between cases.
struct ViewCase {
    const char* picture;
    bool hypotheticals;
    std::function<void(AppState&)> draw;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const ViewCase& view, std::ostream* out) { *out << view.picture; }

QImage render(const ViewCase& view) {
    PainterImageTarget target(1440, 1200);
    target.clear(0xFFFFFF);
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.scaleTenths = 20;
    state.page.toolbarWidth = 0;
    state.settings.showHypotheticals = view.hypotheticals ? 1 : 0;
    state.workChart = referenceChart();
    view.draw(state);
    return target.image().copy();
}

// The renderer of a view as the dispatcher calls it, without clearing the page.
void drawThroughDispatcher(AppState& state, int view) {
    state.currentView = static_cast<std::int16_t>(view);
    viewRenderer(view)(drawContextOf(state), viewsInputOf(state));
}

class ViewsGolden : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewsGolden, MatchesTheCommittedPicture) {
    const QImage picture = render(GetParam());
    // Saved before the comparison, so the picture is there to look at when the comparison fails.
    picture.save(GetParam().picture);
    expectMatchesGolden(picture, GetParam().picture);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewsGolden,
    ::testing::Values(
        ViewCase{"view_report.png", false,
                 [](AppState& s) { drawReport(drawContextOf(s), s.workChart, reportOptionsOf(s, s.workChart)); }},
        ViewCase{"view_report_hypotheticals.png", true,
                 [](AppState& s) { drawReport(drawContextOf(s), s.workChart, reportOptionsOf(s, s.workChart)); }},
        // These three are headed by the dispatcher: drawn through their renderers.
        ViewCase{"view_elements.png", true, [](AppState& s) { drawThroughDispatcher(s, Aspects); }},
        ViewCase{"view_midpoints.png", true, [](AppState& s) { drawThroughDispatcher(s, Midpoints); }},
        ViewCase{"view_harmonics.png", false,
                 [](AppState& s) {
                     s.settings.harmonicNumber = 1;
                     drawThroughDispatcher(s, Harmonics);
                 }}),
    [](const auto& test) {
        std::string name = test.param.picture;
        name = name.substr(5, name.size() - 9);
        return name;
    });

}  // namespace
}  // namespace velmaroon
