#pragma once
// The virtual drawing page of 720 x 600 units on which every view is drawn, mapped
// onto the device of a drawing context's target (the main window or a printer page)
// with its page mapping. x runs from 0 (left) to 720, y from 0 (bottom) to 600.
// Without a target the drawing calls do nothing.
#include <cstdint>

#include "base/draw_target.h"

namespace velmaroon {

inline constexpr int pageWidth = 720;   // virtual units
inline constexpr int pageHeight = 600;  // virtual units

// Where the page lies on the device, in device units.
struct PageMapping {
    std::int32_t toolbarWidth = 60;  // tool strip width = left offset of the drawing area
    std::int32_t clientWidth = 0;    // whole frame width
    std::int32_t clientHeight = 0;   // whole frame height
    std::int32_t scaleTenths = 0;    // tenths of a device unit per virtual unit
    std::int32_t originX = 0;        // margins centring the 720 x 600 page
    std::int32_t originY = 0;

    friend bool operator==(const PageMapping&, const PageMapping&) = default;
};

// What every drawing call is given: the device it draws on, how the page lies on
// it, the colour mode and whether a printer page is drawn. A view draws through
// target and changes nothing else.
struct DrawContext {
    DrawTarget* target = nullptr;
    PageMapping page;
    std::int16_t colourMode = 1;                // 0: black with line types, else colours
    bool printing = false;                      // a printer page: white, and the printed extras
    std::uint32_t screenBackground = 0xEEEEEE;  // RGB of the drawing area on screen
};

struct VirtualPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const VirtualPoint&, const VirtualPoint&) = default;
};

// Device point of a virtual point:
//   x = originX + toolbarWidth + (x * scaleTenths) / 10, y = originY + (y * scaleTenths) / 10,
// the divisions truncating toward zero, each result taken as a 16-bit value.
// With scaleTenths 20, toolbarWidth 60 and no margins, (320, 260) gives (700, 520).
DevicePoint toDevice(const DrawContext& draw, VirtualPoint p);
// The same device point into out; false when a 16-bit coordinate is not the true
// value (the page mapped far outside the device).
bool toDeviceExact(const DrawContext& draw, VirtualPoint p, DevicePoint& out);
// Device length of a virtual radius: (r * scaleTenths) / 10. 250 at scale 15 gives 375.
int toDeviceRadius(const DrawContext& draw, int radius);

// A line between two virtual points, in the surface's current colour and line type.
void drawLine(const DrawContext& draw, VirtualPoint from, VirtualPoint to);
// A grid line of the reports: in gridColour when colourMode is on (the colour is
// restored afterwards), else in the current colour.
void drawGridLine(const DrawContext& draw, VirtualPoint from, VirtualPoint to);

// Colours of the drawing layer when colourMode is on (0xRRGGBB).
inline constexpr std::uint32_t gridColour = 0x808000;         // grid lines, wheel circles, ring, ticks, house lines
inline constexpr std::uint32_t aspectGlyphColour = 0x008000;  // codes 165 and above
inline constexpr std::uint32_t signGlyphColour = 0x800000;    // codes 150..164
inline constexpr std::uint32_t pointGlyphColour = 0x000080;   // codes 128..149
inline constexpr std::uint32_t textGlyphColour = 0x800080;    // codes below 128

// The colour of a stroke-font character by its code class. 49 gives 0x800080.
std::uint32_t glyphColour(int code);
// The colour of a wheel aspect line by its line type: 7 and up red, 5 and 6 green,
// 4 amber, 0..3 blue, each dark enough to stand out on the screen's grey and on
// white paper. 3 gives 0x0000FF.
std::uint32_t aspectLineColour(int lineType);

}  // namespace velmaroon
