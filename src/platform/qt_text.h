#pragma once
// Conversion of the program's 8-bit texts (code page 437) to and from Qt's Unicode
// texts, at the boundary to the screen. Characters that code page 437 lacks become '?'.
#include <QString>

#include "base/strings.h"

namespace velmaroon {

QString toQString(const String& text);
QString toQString(std::string_view bytes);
String fromQString(const QString& text);

// A text with "~" marking its mnemonic as Qt shows it: "~Naam" gives "&Naam", "A&B" gives "A&&B".
QString toMnemonicText(const String& text);

}  // namespace velmaroon
