// The JSON input of velmaroon-cli render, any bytes at all: the reader either
// names what is wrong or leaves a state that every view draws without fault, the
// relationship and timing views with their partners and start dates included.
// The render command's source is compiled into this target so that its reader,
// private to that file, is reached without a picture file being written.
#include "../src/cli/render_command.cpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/bounded_target.h"
#include "graphics/draw_surface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmaroon;
    const velmaroon::Json line =
        velmaroon::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (line.is_discarded() || !line.is_object()) return 0;
    RenderRequest state;
    if (!readInput(line, state).empty()) return 0;
    // Lines stay near the page; only a long text (a name of any length) may run
    // on to the right.
    fuzz::BoundedTarget target(-100, INT_MAX, -100, 700);
    DrawContext draw;
    draw.target = &target;
    draw.colourMode = state.options.colourMode;
    draw.page.clientWidth = 720;
    draw.page.clientHeight = 600;
    draw.page.toolbarWidth = 0;
    draw.page.scaleTenths = 10;
    drawCurrentView(draw, viewsInputOf(state));
    return 0;
}
