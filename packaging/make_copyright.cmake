# Writes the package's copyright file (cmake -P, from the build):
#   HEAD     packaging/copyright: the sources of the data and their licences
#   LICENSE  the program's licence text (the AGPL); may be missing
#   OUTPUT   the file to write
# The licence text becomes the paragraph "License: AGPL-3.0-or-later" of the machine-readable
# format: every line indented by one blank, an empty line written as " .".
file(READ ${HEAD} text)
string(APPEND text "\nLicense: AGPL-3.0-or-later\n")
if(EXISTS ${LICENSE})
  file(READ ${LICENSE} license)
  string(REPLACE "\r\n" "\n" license "${license}")
  string(REGEX REPLACE "[ \t]+\n" "\n" license "${license}\n")
  string(REGEX REPLACE "^\n+" "" license "${license}")
  string(REGEX REPLACE "\n+$" "" license "${license}")
  string(REPLACE "\n" "\n " license " ${license}")
  string(APPEND license "\n")
  # Each pass mends every other one of a run of empty lines.
  foreach(pass 1 2)
    string(REPLACE "\n \n" "\n .\n" license "${license}")
  endforeach()
  string(APPEND text "${license}")
else()
  string(APPEND text
    " This program is free software: you can redistribute it and/or modify it\n"
    " under the terms of the GNU Affero General Public License as published by\n"
    " the Free Software Foundation, either version 3 of the License, or (at your\n"
    " option) any later version.\n"
    " .\n"
    " This program is distributed in the hope that it will be useful, but WITHOUT\n"
    " ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or FITNESS\n"
    " FOR A PARTICULAR PURPOSE. See the GNU Affero General Public License for more\n"
    " details.\n"
    " .\n"
    " The text of the GNU Affero General Public License version 3 is published at\n"
    " https://www.gnu.org/licenses/agpl-3.0.html\n")
endif()
file(WRITE ${OUTPUT} "${text}")
