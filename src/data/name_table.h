#pragma once
// The names of a data file for choosing one from a list: the names of velto.bse
// as the name list of the person dialog shows them, in the order of a pick list
// (letter case and accents do not count, see comesBeforeInPickList), one line for
// each name that a look-up finds (a later line of the same name, which a look-up
// never loads, is left out), with the folded forms in which a filter finds them.
//
// The table holds the index it was made of; what it adds is some 30 bytes a
// name: the order, and each name folded as the atlas folds place names
// (searchKey: "Dani\x89lle van 't Hof" is "daniellevanthof").
//
//   const auto table = indexedNameTable(birthFilePath());
//   table->name(0)                   // the first name of the list
//   table->rowsMatching("jan dijk")  // the rows of every name holding "jan" and "dijk"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/line_index.h"

namespace velmaroon {

class NameTable {
public:
    explicit NameTable(std::shared_ptr<const LineIndex> index);

    // The lines the index gained at its end from `firstNew` on (an append), each
    // put into its sorted place when it is the first line of its name; `index` is
    // the one this table was made of, or a copy of it with the new lines.
    void takeAppended(std::shared_ptr<const LineIndex> index, int firstNew);

    int size() const { return static_cast<int>(order_.size()); }
    // The name of a row as the file spells it (code page 437).
    std::string_view name(int row) const {
        return index_->name(static_cast<int>(order_[static_cast<std::size_t>(row)]));
    }

    // The rows, in ascending order, whose name holds every word of `filter` (a text
    // as typed, code page 437; words are separated by blanks) somewhere, compared
    // in the folded form: "jan dijk" and "DIJK JAN" find "Jan van Dijk", "emile"
    // finds "\x90mile". nullopt when the filter holds no letter or digit: then
    // every row is shown.
    std::optional<std::vector<std::uint32_t>> rowsMatching(std::string_view filter) const;

private:
    std::shared_ptr<const LineIndex> index_;
    std::vector<std::uint32_t> order_;      // row -> entry of the index
    std::string keys_;                      // the folded names in row order, each followed by '\n'
    std::vector<std::uint32_t> keyStarts_;  // where each row's key begins; one more for the end
};

// How many times the names of an index have been sorted into a table since the
// program started: an append puts its name into the kept table without a sort.
std::uint64_t nameTableSorts();

// The folded form of a code page 437 text, letters and digits only, as the atlas
// compares place names: "\x90mile-Jan" gives "emilejan".
std::string foldedName(std::string_view cp437);

// Whether a comes before b in the list: the order of the pick list (letter case
// and accents ignored; where two names differ only in those, the plain letter and
// then the small letter first).
bool comesBeforeInNameList(std::string_view a, std::string_view b);

}  // namespace velmaroon
