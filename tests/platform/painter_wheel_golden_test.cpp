// The wheel of the reference chart, with its heading, drawn through a painter target on a 1080 x 900
// image and compared with the committed picture (written as wheel_reference.png
// next to the test program for a look).
#include <gtest/gtest.h>

#include "analysis/report.h"
#include "view_inputs/view_inputs.h"
#include "graphics/wheel.h"
#include "painter_golden.h"
#include "platform/painter_target.h"
#include "support/reference_chart.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

QImage renderWheel(bool colour, bool hypotheticals) {
    PainterImageTarget target(1080, 900);
    target.clear(0xFFFFFF);
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.scaleTenths = 15;
    state.page.toolbarWidth = 0;
    state.settings.colourMode = colour ? 1 : 0;
    state.settings.showHypotheticals = hypotheticals ? 1 : 0;
    state.workChart = referenceChart();
    drawWheel(drawContextOf(state), state.workChart, wheelOptionsOf(state, state.workChart));
    return target.image().copy();
}

TEST(PainterWheelGolden, ColourWheelMatchesTheCommittedPicture) {
    const QImage wheel = renderWheel(true, true);
    wheel.save("wheel_reference.png");
    expectMatchesGolden(wheel, "wheel_reference.png");
}

TEST(PainterWheelGolden, LineTypeWheelMatchesTheCommittedPicture) {
    const QImage wheel = renderWheel(false, false);
    wheel.save("wheel_line_types.png");
    expectMatchesGolden(wheel, "wheel_line_types.png");
}

}  // namespace
}  // namespace velmaroon
