#pragma once
// Pictures of a view written to a file: PNG, PDF or SVG, for users who publish a
// chart and for velmaroon-cli. The drawing goes through a painter target of the
// file's own kind; the file appears only when it is complete: it is written to a
// temporary file in the same folder and renamed over the name given.
#include <functional>
#include <string>
#include <string_view>

#include "base/draw_target.h"

namespace velmaroon {

enum class PictureFormat { Png, Pdf, Svg };

// The format of a file name by its extension (".png", ".pdf", ".svg", in any
// case). "wheel.PDF" gives Pdf; "wheel.jpg" and "wheel" give false.
bool pictureFormatOf(std::string_view fileName, PictureFormat& format);

// Draws a picture of width x height device units into a file. draw is called
// once with the target; device units are pixels of a PNG, points (1/72 inch) of a
// PDF page and user units of an SVG. The picture starts white (PNG, PDF) or
// transparent (SVG). Returns "" on success, otherwise what went wrong; then no
// file is left, not even an earlier one of that name is touched.
// A failed write says why, as the system does: "cannot write wheel.png: No space
// left on device".
std::string writePictureFile(const std::string& fileName, PictureFormat format, int width, int height,
                             const std::function<void(DrawTarget& target)>& draw);

// The same picture written straight into a file already open for writing (a
// pipe, standard output, a device such as /dev/full), without a temporary file;
// name is the file's name in the message. The descriptor stays open.
std::string writePictureToDescriptor(int descriptor, const std::string& name, PictureFormat format, int width,
                                     int height, const std::function<void(DrawTarget& target)>& draw);

}  // namespace velmaroon
