#pragma once
// The program's start-screen picture, compiled into the program: a zodiac wheel
// under a night sky, an OS/2 bitmap file of 8 bits per pixel. The about box shows
// it too. The bytes come from tools/make_start_picture.py.
#include <cstdint>
#include <span>

namespace velmaroon {

// The resource id of the start-screen picture (a bitmap, kind 3).
inline constexpr int startPictureId = 1010;

// The whole bitmap file.
std::span<const std::uint8_t> startPictureFile();

// Registers the picture as bitmap resource 1010 (imageFromResource(3, 1010)), for
// the start screen and the about box; start-up calls it. Harmless to call more
// than once. drawStartScreen registers it itself when nothing is registered
// under 1010 yet.
void registerStartPicture();

}  // namespace velmaroon
