#pragma once
// The row list (ControlKind::RowList): a one-column table view over a model that
// asks the program's ListRows for the text of a row only when that row is drawn,
// so that a list of a million names opens as fast as one of ten. The rows all have
// the height of one line of text; the table's own bookkeeping is some 8 bytes a row.
#include <QAbstractListModel>
#include <QTableView>
#include <memory>

#include "platform/qt_widgets.h"
#include "runtime/list_rows.h"

namespace velmaroon {

class RowListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The rows to show from now on; the view shows them from the top, nothing selected.
    void setRows(std::shared_ptr<const ListRows> rows);
    const ListRows* rows() const { return rows_.get(); }

private:
    std::shared_ptr<const ListRows> rows_;
};

class RowListView : public QTableView, public ControlState {
public:
    explicit RowListView(QWidget* parent);
    RowListModel& rows() { return model_; }
    int currentRow() const;                // -1 when no row is selected
    void selectRow(int row, bool select);  // and brings it into view
    int rowsInView() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    RowListModel model_;
};

}  // namespace velmaroon
