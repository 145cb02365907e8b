#pragma once
// What the drawing fuzzers share: a target that paints nothing and stops the
// program (a trap, which the fuzzer reports as a fault) as soon as a line leaves
// the bounds it was given, in device units; at scale 10 one device unit is one
// virtual unit. Example: BoundedTarget(0, 1200, 0, 600) holds lines to a page of
// 1200 x 600.
#include <climits>
#include <cstdint>
#include <string_view>

#include "base/draw_target.h"
#include "base/image.h"

namespace velmaroon::fuzz {

struct BoundedTarget : DrawTarget {
    BoundedTarget(int minX, int maxX, int minY, int maxY) : minX(minX), maxX(maxX), minY(minY), maxY(maxY) {}

    void moveTo(int, int) override {}
    void line(int x1, int y1, int x2, int y2) override {
        for (int v : {x1, x2})
            if (v < minX || v > maxX) __builtin_trap();
        for (int v : {y1, y2})
            if (v < minY || v > maxY) __builtin_trap();
    }
    void box(int, int, int, bool) override {}
    void circle(int, bool) override {}
    void text(std::string_view) override {}
    void drawImage(const Image&, int) override {}
    void setColour(std::uint32_t rgb) override { colour_ = rgb; }
    std::uint32_t colour() const override { return colour_; }
    void setBackColour(std::uint32_t) override {}
    void setLineType(int) override {}
    void setLineWidth(LineWidth) override {}

    int minX, maxX, minY, maxY;  // inclusive
    std::uint32_t colour_ = 0;
};

}  // namespace velmaroon::fuzz
