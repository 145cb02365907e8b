#include "analysis/user_text.h"

#include "graphics/stroke_font.h"

namespace velmaroon {

namespace {

// The plain form of code page 437 bytes 128..255; "?" where no letter fits.
constexpr const char* plainHigh[128] = {
    // 128..143: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "C",
    "u",
    "e",
    "a",
    "a",
    "a",
    "a",
    "c",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "A",
    "A",
    // 144..159: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "E",
    "ae",
    "AE",
    "o",
    "o",
    "o",
    "u",
    "u",
    "y",
    "O",
    "U",
    "c",
    "L",
    "Y",
    "Pt",
    "f",
    // 160..175: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    "a",
    "i",
    "o",
    "u",
    "n",
    "N",
    "a",
    "o",
    "?",
    "?",
    "?",
    "?",
    "?",
    "!",
    "\"",
    "\"",
    // 176..223: shades and box drawing
    // clang-format off
    "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?",
    "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?",
    "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?",
    // clang-format on
    // 224..239: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "?",
    "ss",
    "?",
    "?",
    "?",
    "?",
    "u",
    "?",
    "?",
    "?",
    "?",
    "?",
    "?",
    "?",
    "?",
    "?",
    // 240..255: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ no-break space
    "=",
    "+",
    ">",
    "<",
    "?",
    "?",
    ":",
    "=",
    "o",
    ".",
    ".",
    "?",
    "n",
    "2",
    "?",
    " ",
};

}  // namespace

std::string plainUserText(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 128) out += plainHigh[b - 128];
        else if (c == '`') out += '\'';  // the font has no backquote
        else if (b == 127) out += '?';   // the retrograde mark in the font
        else out += c;
    }
    return out;
}

void drawUserText(const DrawContext& draw, int x, int y, const String& text) {
    if (text.isAbsent()) return;
    drawStrokeText(draw, x, y, plainUserText(text.view()));
}

}  // namespace velmaroon
