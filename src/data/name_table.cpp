#include "data/name_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include "atlas/search_key.h"
#include "base/codepage.h"
#include "data/data_lines.h"

namespace velmaroon {

namespace {

// The letters a code page 437 byte sorts as: its base letters in lower case ("e"
// for an e with any accent, "ae" for the ligature, "ss" for the sharp s), the byte
// itself, A to Z in lower case, for anything else. The pick list sorts so.
struct SortLetters {
    char letters[2];
    int count;
};

const std::array<SortLetters, 256>& sortLetters() {
    static const std::array<SortLetters, 256> table = [] {
        static constexpr const char* accented[] = {
            "c", "u",  "e",  "a", "a", "a", "a", "c", "e", "e", "e", "i",     "i",     "i",     "a",     "a",  // 0x80
            "e", "ae", "ae", "o", "o", "o", "u", "u", "y", "o", "u", nullptr, nullptr, nullptr, nullptr, "f",  // 0x90
            "a", "i",  "o",  "u", "n", "n",  // 0xA0 .. 0xA5
        };
        std::array<SortLetters, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const char* letters = c >= 0x80 && c <= 0xA5 ? accented[c - 0x80] : c == 0xE1 ? "ss" : nullptr;
            if (letters) {
                t[c].count = static_cast<int>(std::strlen(letters));
                std::memcpy(t[c].letters, letters, static_cast<std::size_t>(t[c].count));
            } else {
                t[c].letters[0] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
                t[c].count = 1;
            }
        }
        return t;
    }();
    return table;
}

std::string sortKey(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (char c : name) {
        const SortLetters& s = sortLetters()[static_cast<unsigned char>(c)];
        key.append(s.letters, static_cast<std::size_t>(s.count));
    }
    return key;
}

// Where the base letters agree: plain before accented, small before capital.
int tieBreak(std::string_view a, std::string_view b) {
    auto rank = [](unsigned char c) { return c >= 0x80 ? 2 : c >= 'A' && c <= 'Z' ? 1 : 0; };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca == cb) continue;
        if (rank(ca) != rank(cb)) return rank(ca) < rank(cb) ? -1 : 1;
        return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Eight letters of the name's sort key from letter 8 * depth on, the first in the
// highest byte, zeros after the end; `ended` when the key ends within them.
std::uint64_t sortChunk(std::string_view name, int depth, bool& ended) {
    const std::size_t skip = static_cast<std::size_t>(depth) * 8;
    std::size_t at = 0;
    int taken = 0;
    std::uint64_t chunk = 0;
    for (char c : name) {
        const SortLetters& s = sortLetters()[static_cast<unsigned char>(c)];
        for (int k = 0; k < s.count; ++k, ++at) {
            if (at < skip) continue;
            if (taken == 8) {
                ended = false;
                return chunk;
            }
            chunk |= static_cast<std::uint64_t>(static_cast<unsigned char>(s.letters[k])) << (56 - 8 * taken);
            ++taken;
        }
    }
    ended = true;
    return chunk;
}

// Sorts entries [first, last) whose sort keys agree in their first 8 * depth
// letters: by the next eight letters, then each group that agrees in those too by
// the eight after them, and so on; names are compared whole only in small groups.
// Within a group the entries stay in file order, so that the next round reads the
// names in the order they lie in memory.
void sortEntries(const LineIndex& index, std::vector<std::uint32_t>& entries, std::size_t first, std::size_t last,
                 int depth) {
    const std::size_t n = last - first;
    if (n < 2) return;
    const auto whole = [&](std::uint32_t a, std::uint32_t b) {
        return comesBeforeInNameList(index.name(static_cast<int>(a)), index.name(static_cast<int>(b)));
    };
    if (n <= 16 || depth > 2 * lineBufferSize / 8) {
        std::sort(entries.begin() + static_cast<long>(first), entries.begin() + static_cast<long>(last), whole);
        return;
    }
    struct Keyed {
        std::uint64_t chunk;
        std::uint32_t entry;
        bool ended;
    };
    std::vector<Keyed> keyed(n);
    for (std::size_t i = 0; i < n; ++i) {
        Keyed& k = keyed[i];
        k.entry = entries[first + i];
        k.chunk = sortChunk(index.name(static_cast<int>(k.entry)), depth, k.ended);
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.chunk != b.chunk ? a.chunk < b.chunk : a.entry < b.entry;
    });
    for (std::size_t i = 0; i < n; ++i) entries[first + i] = keyed[i].entry;
    std::vector<std::pair<std::size_t, bool>> groups;  // where each group of one chunk begins
    for (std::size_t i = 0; i < n; ++i)
        if (i == 0 || keyed[i].chunk != keyed[i - 1].chunk) groups.emplace_back(i, keyed[i].ended);
    keyed = {};
    groups.emplace_back(n, true);
    for (std::size_t g = 0; g + 1 < groups.size(); ++g) {
        const std::size_t from = first + groups[g].first, to = first + groups[g + 1].first;
        if (to - from < 2) continue;
        // Keys that end here are equal: only the accents and capitals decide.
        if (groups[g].second)
            std::sort(entries.begin() + static_cast<long>(from), entries.begin() + static_cast<long>(to), whole);
        else sortEntries(index, entries, from, to, depth + 1);
    }
}

// What each code page 437 byte folds to: searchKey of its character.
const std::array<std::string, 256>& foldTable() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int c = 0; c < 256; ++c) {
            const char byte = static_cast<char>(c);
            t[static_cast<std::size_t>(c)] = searchKey(cp437ToUtf8(std::string_view(&byte, 1)));
        }
        return t;
    }();
    return table;
}

void appendFolded(std::string_view cp437, std::string& out) {
    const auto& fold = foldTable();
    for (char c : cp437) out += fold[static_cast<unsigned char>(c)];
}

std::atomic<std::uint64_t>& sorts() {
    static std::atomic<std::uint64_t> count{0};
    return count;
}

}  // namespace

std::uint64_t nameTableSorts() { return sorts().load(); }

std::string foldedName(std::string_view cp437) {
    std::string folded;
    appendFolded(cp437, folded);
    return folded;
}

bool comesBeforeInNameList(std::string_view a, std::string_view b) {
    const std::string ka = sortKey(a), kb = sortKey(b);
    if (ka != kb) return ka < kb;
    return tieBreak(a, b) < 0;
}

NameTable::NameTable(std::shared_ptr<const LineIndex> index) : index_(std::move(index)) {
    const LineIndex& x = *index_;
    for (int entry = 0; entry < x.entryCount(); ++entry)
        if (x.firstOfName(entry)) order_.push_back(static_cast<std::uint32_t>(entry));
    order_.shrink_to_fit();
    sortEntries(x, order_, 0, order_.size(), 0);
    ++sorts();
    keyStarts_.reserve(order_.size() + 1);
    std::size_t bytes = 0;
    for (std::uint32_t entry : order_) bytes += x.name(static_cast<int>(entry)).size() + 1;
    keys_.reserve(bytes + bytes / 8);
    for (std::uint32_t entry : order_) {
        keyStarts_.push_back(static_cast<std::uint32_t>(keys_.size()));
        appendFolded(x.name(static_cast<int>(entry)), keys_);
        keys_ += '\n';
    }
    keyStarts_.push_back(static_cast<std::uint32_t>(keys_.size()));
    keys_.shrink_to_fit();
}

void NameTable::takeAppended(std::shared_ptr<const LineIndex> index, int firstNew) {
    index_ = std::move(index);
    const LineIndex& x = *index_;
    for (int entry = firstNew; entry < x.entryCount(); ++entry) {
        if (!x.firstOfName(entry)) continue;
        const std::string_view name = x.name(entry);
        // After every row that comes before it or is spelled the same.
        const auto at = std::upper_bound(order_.begin(), order_.end(), name, [&](std::string_view n, std::uint32_t e) {
            return comesBeforeInNameList(n, x.name(static_cast<int>(e)));
        });
        const auto row = static_cast<std::size_t>(at - order_.begin());
        order_.insert(at, static_cast<std::uint32_t>(entry));
        std::string key = foldedName(name);
        key += '\n';
        const std::uint32_t start = keyStarts_[row];
        keys_.insert(start, key);
        keyStarts_.insert(keyStarts_.begin() + static_cast<long>(row), start);
        for (std::size_t r = row + 1; r < keyStarts_.size(); ++r)
            keyStarts_[r] += static_cast<std::uint32_t>(key.size());
    }
}

std::optional<std::vector<std::uint32_t>> NameTable::rowsMatching(std::string_view filter) const {
    std::vector<std::string> words;
    for (std::size_t at = 0; at <= filter.size();) {
        std::size_t end = filter.find(' ', at);
        if (end == std::string_view::npos) end = filter.size();
        std::string word = foldedName(filter.substr(at, end - at));
        if (!word.empty()) words.push_back(std::move(word));
        at = end + 1;
    }
    if (words.empty()) return std::nullopt;
    // The longest word is looked for through all keys at once; the others only in
    // the keys that hold it.
    std::sort(words.begin(), words.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    std::vector<std::uint32_t> rows;
    const char* keys = keys_.data();
    const std::size_t size = keys_.size();
    std::size_t from = 0, row = 0;
    while (from < size) {
        const void* hit = ::memmem(keys + from, size - from, words[0].data(), words[0].size());
        if (hit == nullptr) break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - keys);
        while (keyStarts_[row + 1] <= at) ++row;
        const std::string_view key(keys + keyStarts_[row], keyStarts_[row + 1] - keyStarts_[row] - 1);
        bool all = true;
        for (std::size_t w = 1; all && w < words.size(); ++w) all = key.find(words[w]) != std::string_view::npos;
        if (all) rows.push_back(static_cast<std::uint32_t>(row));
        from = keyStarts_[row + 1];
        ++row;
    }
    return rows;
}

}  // namespace velmaroon
