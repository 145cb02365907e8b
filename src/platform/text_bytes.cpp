/*
 * Converts UTF-8 to code page 437 by looking up characters beyond ASCII in a table, built on first
 * use by running bytes 128 to 255 through painterTextFromCp437, so that both directions agree.
 */
#include "platform/text_bytes.h"

#include <QHash>
#include <QString>

#include "platform/painter_target.h"

namespace velmaroon {

std::string cp437FromUtf8(std::string_view utf8) {
    // The reverse of the code page that the painter targets show.
    static const QHash<char32_t, char> high = [] {
        QHash<char32_t, char> map;
        for (int b = 128; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            map.insert(painterTextFromCp437(std::string_view(&byte, 1)).at(0).unicode(), byte);
        }
        return map;
    }();
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    std::string out;
    out.reserve(utf8.size());
    for (char32_t c : text.toUcs4()) {
        // ASCII, control characters included, passes unchanged and never reaches the table.
        if (c < 128) out += static_cast<char>(c);
        else if (auto found = high.find(c); found != high.end()) out += found.value();
        else out += '?';
    }
    return out;
}

}  // namespace velmaroon
