/*
 * Converts one byte to one UTF-16 unit and back through the code page tables, so lengths and
 * positions stay the same in both directions.
 */
#include "platform/qt_text.h"

#include "base/codepage.h"

namespace velmaroon {

QString toQString(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(QChar(char16_t(unicodeOfCp437(b))));
    }
    return out;
}

QString toQString(const String& text) { return toQString(text.view()); }

String fromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) out.push_back(static_cast<char>(cp437OfUnicode(c.unicode())));
    return String(std::move(out));
}

QString toMnemonicText(const String& text) {
    QString q = toQString(text);
    // Doubling comes first, or the marker's own & would be doubled too: "~A&B" becomes "~A&&B",
    // then "&A&&B". Later tildes stay as they are.
    q.replace('&', "&&");
    const qsizetype at = q.indexOf('~');
    if (at >= 0) q[at] = '&';
    return q;
}

}  // namespace velmaroon
