#include "app/main_pictures.h"

#include <vector>

#if __has_include("app/tool_pictures.h")
#include "app/tool_pictures.h"
#define VELMAROON_HAVE_TOOL_PICTURES 1
#endif

namespace velmaroon {

std::span<const PictureResource> mainPictures() {
    static const std::vector<PictureResource> pictures = [] {
        std::vector<PictureResource> out;
#ifdef VELMAROON_HAVE_TOOL_PICTURES
        for (const ProgramPicture& p : programPictures())
            out.emplace_back(p.id, PictureType::Icon, p.size, p.size, nullptr, p.png.data(), p.png.size());
#endif
        return out;
    }();
    return pictures;
}

}  // namespace velmaroon
