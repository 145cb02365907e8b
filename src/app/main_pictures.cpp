/*
 * Builds the icon list from the program pictures on the first call and returns the same list
 * afterwards.
 */
#include "app/main_pictures.h"

#include <vector>

#include "app/tool_pictures.h"

namespace velmaroon {

std::span<const PictureResource> mainPictures() {
    // Static because the returned span points into it.
    static const std::vector<PictureResource> pictures = [] {
        std::vector<PictureResource> out;
        for (const ProgramPicture& p : programPictures())
            out.emplace_back(p.id, PictureType::Icon, p.size, p.size, nullptr, p.png.data(), p.png.size());
        return out;
    }();
    return pictures;
}

}  // namespace velmaroon
