#include "platform/qt_row_list.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "platform/qt_text.h"

namespace velmaroon {

int RowListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() || !rows_ ? 0 : rows_->count(); }

QVariant RowListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !rows_ || !index.isValid() || index.row() >= rows_->count()) return QVariant();
    return toQString(rows_->text(index.row()));
}

void RowListModel::setRows(std::shared_ptr<const ListRows> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

RowListView::RowListView(QWidget* parent) : QTableView(parent), model_(this) {
    setModel(&model_);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    // One height for every row: the view never measures a row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (ready) reportControl(handle, LN_SELECT);
    });
    QObject::connect(this, &QAbstractItemView::doubleClicked, this, [this] {
        if (ready) reportControl(handle, LN_ENTER);
    });
}

int RowListView::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex()) ? current.row() : -1;
}

void RowListView::selectRow(int row, bool select) {
    if (row < 0 || row >= model_.rowCount()) return;
    if (select) {
        setCurrentIndex(model_.index(row));
        scrollTo(model_.index(row));
    } else if (currentRow() == row) {
        clearSelection();
    }
}

int RowListView::rowsInView() const {
    const int height = verticalHeader()->defaultSectionSize();
    return height > 0 ? std::max(1, viewport()->height() / height) : 1;
}

void RowListView::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && ready) {
        reportControl(handle, LN_ENTER);
        return;
    }
    QTableView::keyPressEvent(e);
}

// Home and End go to the first and the last row, as in a list box.
QModelIndex RowListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int count = model_.rowCount();
    if (count > 0 && action == MoveHome) return model_.index(0);
    if (count > 0 && action == MoveEnd) return model_.index(count - 1);
    return QTableView::moveCursor(action, modifiers);
}

void RowListView::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    reportFocus(e, LN_SETFOCUS);
}

void RowListView::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    reportFocus(e, LN_KILLFOCUS);
}

}  // namespace velmaroon
