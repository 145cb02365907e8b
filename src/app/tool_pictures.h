#pragma once
// The program's own pictures, compiled into it: the eleven tool-strip buttons (icon
// resources 1000..1010, 22 x 22 pixels) and the program's icon (3000, 32 x 32).
// Each comes as an OS/2 colour icon, the form the image layer reads for resources,
// and as a PNG with its alpha channel, the files of src/app/resources/icons drawn
// from tools/icons/*.svg by tools/make_icons.sh.
#include <array>
#include <cstdint>
#include <span>

namespace velmaroon {

struct ProgramPicture {
    int id;            // icon resource id
    const char* name;  // "wheel", "person", ...
    int size;          // width and height, pixels
    std::span<const std::uint8_t> os2Icon;
    std::span<const std::uint8_t> png;
};

// 1000 wheel, 1001 person, 1002 exit, 1003 options, 1004 legend, 1005 relationship,
// 1006 text report, 1007 print, 1008 aspects, 1009 timing, 1010 "Nu", 3000 the program.
std::span<const ProgramPicture> programPictures();

// Registers every picture as an icon resource of the image layer (at start-up),
// so that imageFromResource(IconImage, 1000) gives the wheel button's picture.
void registerProgramPictures();

}  // namespace velmaroon
