#pragma once
// The device a renderer draws on: a window's backing image, an image in memory, a
// printer page or a PDF page (platform/), or a recording of every call (tests).
// Coordinates are device units with the origin at the lower left and y upwards;
// colours are 24-bit RGB values 0xRRGGBB. The current position belongs to the
// target and is moved by moveTo, line and text.
#include <cstdint>
#include <span>
#include <string_view>

namespace velmaroon {

class Image;

// The platform's line types; 0 (the default) and 7 are solid, 1..6 are dashed.
enum LineType : int {
    LineDefault = 0,
    LineDot = 1,
    LineShortDash = 2,
    LineDashDot = 3,
    LineDoubleDot = 4,
    LineLongDash = 5,
    LineDashDoubleDot = 6,
    LineSolid = 7,
};
inline constexpr int lineTypeCount = 8;

// Line widths: normal is one device unit, thick two.
enum class LineWidth : int { Normal = 1, Thick = 2 };

// How drawImage paints: as it is, half-toned (every other pixel), or inverted.
enum ImageDrawFlags : int { ImageNormal = 0, ImageHalftone = 1, ImageInverted = 2 };

struct DevicePoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const DevicePoint&, const DevicePoint&) = default;
};

struct DeviceSegment {
    DevicePoint from;
    DevicePoint to;
};

// One stroke-font character offered to a target whole (see DrawTarget::glyph): its
// line segments in device units, in drawing order, and what fixes their shape. Two
// offers with the same code, scaleTenths and phases have the same segments up to a
// shift by whole device units: the pen's device point moves, the shape does not.
// The phases are the sub-unit remainders of the pen on the page mapping,
// (pen x * scaleTenths) mod 10 and likewise for y, each 0..9; "A" at scale 15 with
// the pen at x 31 has phase x 5.
struct GlyphStrokes {
    int code = 0;         // the character code, 0..255
    int scaleTenths = 0;  // device units per ten virtual units, above 0
    int phaseX = 0;
    int phaseY = 0;
    DevicePoint pen;                          // the pen's device point
    std::span<const DeviceSegment> segments;  // at least one
};

class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    // Sets the current position.
    virtual void moveTo(int x, int y) = 0;
    // Straight line from (x1, y1) to (x2, y2); (x2, y2) becomes the current position.
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    // Rectangle from the current position to the opposite corner (x, y), both corners
    // included, with corners rounded to a diameter of 2 * rounding; filled in the
    // current colour and outlined, or outlined only. Rounding 0 gives square corners.
    virtual void box(int x, int y, int rounding, bool filled) = 0;
    // Full circle of radius device units around the current position.
    virtual void circle(int radius, bool filled) = 0;
    // The text in the system font with its baseline at the current position, the
    // cell background painted in the background colour; the current position moves
    // to the end of the text. Bytes are code page 437.
    virtual void text(std::string_view bytes) = 0;
    // The image with its lower-left corner at the current position at its natural
    // size (flags: ImageDrawFlags). System icons and empty images draw nothing.
    virtual void drawImage(const Image& image, int flags) = 0;

    virtual void setColour(std::uint32_t rgb) = 0;
    virtual std::uint32_t colour() const = 0;
    virtual void setBackColour(std::uint32_t rgb) = 0;
    // A LineType; values outside 0..7 are taken as the default.
    virtual void setLineType(int type) = 0;
    virtual void setLineWidth(LineWidth width) = 0;

    // A whole character of the stroke font, in the current colour, line type and
    // width. A target that draws it returns true, and the picture and the current
    // position (the end of the last segment) are as if line had been called for each
    // segment in order. The default returns false: the caller then draws the
    // segments one by one with line, so a target that keeps every call sees them.
    virtual bool glyph(const GlyphStrokes& strokes) {
        (void)strokes;
        return false;
    }

    // The words of a stroke-font text just drawn, for a target that keeps text as
    // text (a PDF page, so that its words can be searched and copied): baseline
    // starting at (x, y), capitals height units high, the whole text width units
    // wide. Bytes as the stroke font reads them (codes above 127 are symbols). It
    // draws nothing visible; the default ignores it.
    virtual void textLayer(int x, int y, int height, int width, std::string_view bytes) {
        (void)x, (void)y, (void)height, (void)width, (void)bytes;
    }
};

}  // namespace velmaroon
