#pragma once
// Drawing into a frame client's backing image from above the platform: the map
// window paints its picture this way. The client shows the image at its next
// paint, which is asked for at once.
#include <functional>

#include "runtime/draw_target.h"
#include "runtime/messages.h"

namespace velmaroon {

// Runs draw with a target on the client's backing image: device units are pixels,
// width x height the client's size, origin at the lower left. Does nothing for a
// window that is no frame client. A paint handler passes repaint = false: the
// client shows its image right after the handler.
void drawInClient(WindowHandle client, const std::function<void(DrawTarget& target, int width, int height)>& draw,
                  bool repaint = true);

// The colour the toolkit fills dialogs and clients with, 0xRRGGBB.
std::uint32_t dialogBackgroundColour();

}  // namespace velmaroon
