#pragma once
// Drawing on a frame client outside and inside its paint events. Everything goes
// into the client's backing image (the picture the client shows), so a view drawn
// by a command and the same view drawn by a repaint look alike. Several surfaces of
// one client share one painter on that image; it is put away before the client
// shows or resizes the image, and taken up again at the next drawing call. A
// surface keeps its painter target while the painter stays begun (a repaint) and
// sets the shared pen again only when its own colour, line type or width changed
// or another surface drew in between; characters come from the glyph cache as on
// an image, so a view looks the same pixel for pixel on the window and on an image.
#include <memory>

#include "base/draw_target.h"
#include "runtime/messages.h"

namespace velmaroon {

// A drawing surface of the client in device units (origin at the lower left),
// or nullptr for a window that is not a frame client with a backing image.
std::unique_ptr<DrawTarget> createWindowSurface(WindowHandle client);

// Puts the client's painter away, so that the image is complete (tests read it
// then; the client does it by itself before it shows the image).
void finishWindowDrawing(WindowHandle client);

}  // namespace velmaroon
