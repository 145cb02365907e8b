#include "pictures/start_picture.h"

#include "pictures/start_picture_data.h"
#include "base/image.h"

namespace velmaroon {

std::span<const std::uint8_t> startPictureFile() { return startpicture::file; }

void registerStartPicture() { registerImageResource(startPictureId, startPictureFile()); }

}  // namespace velmaroon
