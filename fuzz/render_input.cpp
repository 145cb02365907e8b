// The JSON input of velmaroon-cli render, any bytes at all: the reader either
// names what is wrong or leaves a state that every view draws without fault, the
// relationship and timing views with their partners and start dates included.
// The render command's source is compiled into this target so that its reader,
// private to that file, is reached without a picture file being written.
#include "../src/cli/render_command.cpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/draw_target.h"

namespace {

// Lines stay near the page, at one device unit per virtual unit; only a long
// text (a name of any length) may run on to the right.
struct PageTarget : velmaroon::DrawTarget {
    void moveTo(int, int) override {}
    void line(int x1, int y1, int x2, int y2) override {
        for (int v : {x1, x2})
            if (v < -100) __builtin_trap();
        for (int v : {y1, y2})
            if (v < -100 || v > 700) __builtin_trap();
    }
    void box(int, int, int, bool) override {}
    void circle(int, bool) override {}
    void text(std::string_view) override {}
    void drawImage(const velmaroon::Image&, int) override {}
    void setColour(std::uint32_t rgb) override { colour_ = rgb; }
    std::uint32_t colour() const override { return colour_; }
    void setBackColour(std::uint32_t) override {}
    void setLineType(int) override {}
    void setLineWidth(velmaroon::LineWidth) override {}
    std::uint32_t colour_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmaroon;
    const velmaroon::Json line =
        velmaroon::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (line.is_discarded() || !line.is_object()) return 0;
    AppState state = freshState();
    aspectTable = initialAspectTable;
    if (!readInput(line, state).empty()) return 0;
    PageTarget target;
    state.drawSurface = &target;
    state.clientWidth = 720;
    state.clientHeight = 600;
    state.toolbarWidth = 0;
    state.scaleTenths = 10;
    drawCurrentView(state);
    return 0;
}
