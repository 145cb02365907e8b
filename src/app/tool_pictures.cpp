#include "app/tool_pictures.h"

#include <string>

#include "app/embedded_resources.h"
#include "base/image.h"

namespace velmaroon {

namespace {

struct PictureName {
    int id;
    const char* name;
    int size;
};

constexpr PictureName names[] = {
    {1000, "wheel", 22},   {1001, "person", 22},       {1002, "exit", 22},   {1003, "options", 22},
    {1004, "legend", 22},  {1005, "relationship", 22}, {1006, "report", 22}, {1007, "print", 22},
    {1008, "aspects", 22}, {1009, "timing", 22},       {1010, "now", 22},    {3000, "velmaroon", 32},
};

std::span<const std::uint8_t> file(const PictureName& p, const char* extension) {
    const auto bytes = embeddedResource("icons/" + std::to_string(p.id) + "_" + p.name + extension);
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

std::span<const ProgramPicture> programPictures() {
    static const auto table = [] {
        std::array<ProgramPicture, std::size(names)> pictures{};
        for (std::size_t i = 0; i < std::size(names); ++i)
            pictures[i] = {names[i].id, names[i].name, names[i].size, file(names[i], ".ico"), file(names[i], ".png")};
        return pictures;
    }();
    return table;
}

void registerProgramPictures() {
    for (const ProgramPicture& p : programPictures()) registerImageResource(p.id, p.os2Icon);
}

}  // namespace velmaroon
