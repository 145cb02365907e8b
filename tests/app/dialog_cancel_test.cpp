#include "app/dialog_cancel.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "data/settings.h"
#include "graphics/draw_surface.h"
#include "state/app_state.h"
#include "support/test_state.h"

namespace velmaroon::testing {
namespace {

using ProgramStateKeeper = MainWindowTest;

// A cancelled dialog gives back the options of before it, but the window may
// have been resized while the dialog was open: the page mapping the screen has
// now stays, all six numbers of it.
TEST_F(ProgramStateKeeper, RestoringGivesTheOptionsBackAndKeepsTheScreensWholePageMapping) {
    AppState& state = testState();
    const PageMapping opened = state.page;
    const Settings options = state.settings;
    const std::shared_ptr<void> before = saveProgramState(testState());

    const PageMapping resized{opened.toolbarWidth + 1, opened.clientWidth + 2, opened.clientHeight + 3,
                              opened.scaleTenths + 4,  opened.originX + 5,     opened.originY + 6};
    state.page = resized;
    state.settings.colourMode = 1 - options.colourMode;
    state.settings.harmonicNumber = 7;
    state.settings.orbs[3] = 123;
    state.settings.mapBitmapFile = "europa.bmp";
    restoreProgramState(testState(), before);

    EXPECT_EQ(state.page.toolbarWidth, resized.toolbarWidth);
    EXPECT_EQ(state.page.clientWidth, resized.clientWidth);
    EXPECT_EQ(state.page.clientHeight, resized.clientHeight);
    EXPECT_EQ(state.page.scaleTenths, resized.scaleTenths);
    EXPECT_EQ(state.page.originX, resized.originX);
    EXPECT_EQ(state.page.originY, resized.originY);
    EXPECT_TRUE(state.settings == options);
}

}  // namespace
}  // namespace velmaroon::testing
