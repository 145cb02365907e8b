#pragma once
// The pictures of the main window as resources of its template: the ten tool-strip
// buttons (icons 1000 to 1009) and the program's icon (3000).
#include <span>

#include "runtime/templates.h"

namespace velmaroon {

std::span<const PictureResource> mainPictures();

}  // namespace velmaroon
