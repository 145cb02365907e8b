#pragma once
// The folder that holds the user's files: the birth-data file, the place file and
// the settings profile. The program sets it once at start-up (the standard
// application data location); tests point it at a temporary folder. Until it is
// set, the files are looked for in the current directory.
#include <string>
#include <string_view>

namespace velmaroon {

inline constexpr const char* birthFileName = "velto.bse";  // persons, one a line
inline constexpr const char* placeFileName = "velto.loc";  // places, one a line

// Makes `folder` the data folder; an empty text means the current directory.
void setDataFolder(std::string folder);

// The data folder as set, "" for the current directory.
const std::string& dataFolder();

// Creates the data folder (and its parents) when it does not exist yet.
// Returns true when the folder exists afterwards.
bool createDataFolder();

// Path of a file in the data folder: with folder "/home/an/.local/share/Velmaroon",
// dataFilePath("velto.bse") gives "/home/an/.local/share/Velmaroon/velto.bse";
// with no folder set it gives "velto.bse".
std::string dataFilePath(std::string_view fileName);

}  // namespace velmaroon
