#pragma once
// What the desktop offers the program beyond its windows: where an application
// keeps its data, and opening a file with the user's default application.
#include <cstdint>
#include <string>

namespace velmaroon {

// The standard location of the program's data ("~/.local/share/Velmaroon" on
// Linux), made of the application name "Velmaroon"; empty when the desktop knows
// none.
std::string standardDataFolder();

// Opens the file with the desktop's default application for its type (a text
// file in the user's text editor). False when the desktop cannot do it.
bool openWithDefaultApplication(const std::string& path);

}  // namespace velmaroon

namespace velmaroon {

// The system colour of dialog backgrounds, 0xRRGGBB.
std::uint32_t dialogBackgroundColour();

}  // namespace velmaroon
