#pragma once
// Names and places typed by the user, drawn in the stroke font. Their bytes are
// code page 437, in which the codes above 127 are accented letters; in the stroke
// font those codes are astrological symbols, so "Daniëlle" would show a planet
// where the ë stands. A user text is therefore drawn with every accented letter as
// its base letter. Symbols that the views put into their own texts stay symbols.
#include <string>
#include <string_view>

#include "graphics/draw_surface.h"
#include "base/strings.h"

namespace velmaroon {

// The text with every byte above 127 replaced by plain characters: an accented
// letter by its base letter ("Daniëlle" gives "Danielle", "Ç" gives "C"), the
// ligatures by two letters ("æ" gives "ae", "ß" gives "ss"), any other sign (box
// drawing, Greek, currency) by "?". Of the plain characters a backquote becomes
// "'" and the control code 127 (the retrograde mark in the font) "?".
std::string plainUserText(std::string_view cp437);

// Draws a user text from (x, y) (virtual units) in the stroke font, its accented
// letters as their base letters. An absent text draws nothing.
void drawUserText(const DrawContext& draw, int x, int y, const String& text);

}  // namespace velmaroon
