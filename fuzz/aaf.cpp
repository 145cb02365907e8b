// The AAF import: any bytes, in any of the character sets, read without fault;
// every record the import would store gives a line that fits velto.bse and reads
// back as itself, and written as AAF again it comes back as the same line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/strings.h"
#include "data/aaf.h"
#include "data/aaf_import.h"
#include "data/birth_file.h"
#include "data/data_lines.h"

namespace {

// No blank or control character at either end, no two blanks in a row, no comma.
bool plain(const std::string& text) {
    if (text.empty() || text.find("  ") != std::string::npos || text.find(',') != std::string::npos) return false;
    const auto edge = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    return !edge(text.front()) && !edge(text.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmaroon;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const DecodedText text = decodeExchangeText(bytes);
    const ImportSources none;
    for (const AafRecord& record : parseAaf(text.utf8)) {
        const ImportCandidate c = prepareCandidate(record, none);
        if (!c.entry) continue;
        const String line = formatBirthLine(*c.entry);
        if (line.length() > longestStoredLine || !storableField(c.entry->name) || !storableField(c.entry->place))
            std::abort();
        if (!(formatBirthLine(parseBirthLine(line)) == line)) std::abort();
        // A name or place that AAF would trim or split differently does not come back whole.
        if (!plain(c.entry->name.str()) || !plain(c.entry->place.str())) continue;
        const std::vector<AafRecord> again = parseAaf(decodeExchangeText(formatAafRecord(*c.entry, nullptr)).utf8);
        if (again.size() != 1) std::abort();
        const ImportCandidate back = prepareCandidate(again[0], none);
        if (!back.entry || !(formatBirthLine(*back.entry) == line)) std::abort();
    }
    return 0;
}
