#pragma once
// The rows of a row list (ControlKind::RowList): a list that may hold a million
// lines, of which the screen asks only for those in view. The program hands the
// list an object that answers how many rows there are and the text of one row;
// the list holds it, and calls it from the window thread only, until the
// program hands over other rows.
//
//   struct Numbers : ListRows {
//       int count() const override { return 1000000; }
//       String text(int row) const override { return String(std::to_string(row)); }
//   };
//   setListRows(findChild(dialog, 3101, ""), std::make_shared<Numbers>());
#include "base/strings.h"

namespace velmaroon {

class ListRows {
public:
    virtual ~ListRows() = default;
    virtual int count() const = 0;
    virtual String text(int row) const = 0;  // 0 <= row < count()
};

}  // namespace velmaroon
