#pragma once
// Where the 720 x 600 page lies on a device: on a printed page and in the main
// window beside its tool strip.
#include "graphics/draw_surface.h"

namespace velmaroon {

// The main window's size in device units and the width of its tool strip.
struct ScreenGeometry {
    int width = 0;
    int height = 0;
    int toolbarWidth = 0;
};

// The page mapping of a printable area of width x height device pixels: the scale
// that fits a 750 x 620 area, with the 720 x 600 page centred and each margin at
// least 1; the tool strip offset is 0. 2400 x 3300 gives scale 32, originX 48,
// originY 690.
void setPageMapping(PageMapping& page, int width, int height);
// The screen mapping of a main window of width x height with its tool strip: the
// scale that fits 720 x 600, the page centred, margins at least 0. 1440 x 600
// (twice as wide as high) gives scale 10, originX 360, originY 0.
void setScreenMapping(PageMapping& page, const ScreenGeometry& screen);

}  // namespace velmaroon
