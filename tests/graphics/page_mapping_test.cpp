#include "graphics/page_mapping.h"
#include "graphics/draw_surface.h"

#include <gtest/gtest.h>

namespace velmaroon {
namespace {

TEST(PrintMapping, PortraitFormAndScreens) {
    PageMapping s;
    setPageMapping(s, 2400, 3300);
    EXPECT_EQ(s.scaleTenths, 32);
    EXPECT_EQ(s.originX, 48);
    EXPECT_EQ(s.originY, 690);
    EXPECT_EQ(s.toolbarWidth, 0);
    EXPECT_EQ(s.clientWidth, 2400);

    setPageMapping(s, 750, 620);  // exactly the fitted area: margins of 15 and 10
    EXPECT_EQ(s.scaleTenths, 10);
    EXPECT_EQ(s.originX, 15);
    EXPECT_EQ(s.originY, 10);
    setPageMapping(s, 1, 1);  // the margins never fall below 1
    EXPECT_EQ(s.originX, 1);
    EXPECT_EQ(s.originY, 1);

    setScreenMapping(s, {1440, 600, 50});  // twice as wide as high: the height limits
    EXPECT_EQ(s.scaleTenths, 10);
    EXPECT_EQ(s.originX, 360);
    EXPECT_EQ(s.originY, 0);
    EXPECT_EQ(s.toolbarWidth, 50);
    setScreenMapping(s, {100, 50, 50});
    EXPECT_EQ(s.scaleTenths, 0);
    EXPECT_EQ(s.originX, 50);
}

}  // namespace
}  // namespace velmaroon
