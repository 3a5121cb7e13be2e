#include "app/RegisterModel.h"

#include <algorithm>

namespace valdorinka {
namespace {

bool IsDataColumn(int column) noexcept {
    return column >= FirstDataColumn && column <= LastDataColumn;
}

// An index of one of the register's cells; anything else reads as nothing.
bool IsCell(const QModelIndex& index, const QAbstractItemModel* model) noexcept {
    return index.isValid() && index.model() == model && !index.parent().isValid() &&
           index.row() >= 0 && index.row() < RowCount && index.column() >= 0 &&
           index.column() < ColCount;
}

}  // namespace

RegisterModel::RegisterModel(Register& cells, QObject* parent)
    : QAbstractTableModel(parent), cells_(cells) {}

int RegisterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowCount;
}

int RegisterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColCount;
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
    if (!IsCell(index, this)) {
        return {};
    }
    return RoleData(index, role);
}

void RegisterModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const {
    const bool cell = IsCell(index, this);
    for (QModelRoleData& roleData : roleDataSpan) {
        roleData.setData(cell ? RoleData(index, roleData.role()) : QVariant());
    }
}

QVariant RegisterModel::RoleData(const QModelIndex& index, int role) const {
    const bool fixed = index.column() == ColRowNumber;
    const auto color = [](const QColor& value) {
        return value.isValid() ? QVariant(value) : QVariant();
    };
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: {
            const std::string& text = cells_.Cell(index.column(), index.row());
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        case Qt::BackgroundRole:
            return color(fixed ? colors_.fixedBackground : colors_.background);
        case Qt::ForegroundRole:
            return color(fixed ? colors_.fixedText : colors_.text);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(
                (index.column() == ColName ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop));
        default:
            return {};
    }
}

bool RegisterModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !IsCell(index, this) || !IsDataColumn(index.column())) {
        return false;
    }
    SetCellText(index.column(), index.row(), value.toString().toStdString());
    return true;
}

Qt::ItemFlags RegisterModel::flags(const QModelIndex& index) const {
    if (!IsCell(index, this)) {
        return Qt::NoItemFlags;
    }
    if (!IsDataColumn(index.column())) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal && IsDataColumn(section)) {
        const std::string_view title = ColumnTitle(section);
        return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    }
    if (orientation == Qt::Vertical && section >= 0 && section < RowCount) {
        return section + 1;
    }
    return {};
}

void RegisterModel::SetCellText(int column, int row, std::string text) {
    cells_.SetCell(column, row, std::move(text));
    Changed(column, column, row);
}

void RegisterModel::SwapRows(int first, int second) {
    cells_.SwapRows(first, second);
    Changed(FirstDataColumn, LastDataColumn, first);
    Changed(FirstDataColumn, LastDataColumn, second);
}

void RegisterModel::SetColors(const CellColors& colors) {
    if (colors == colors_) {
        return;
    }
    colors_ = colors;
    emit dataChanged(index(0, 0), index(RowCount - 1, ColCount - 1),
                     {Qt::BackgroundRole, Qt::ForegroundRole});
}

void RegisterModel::BeginRowsChange() {
    ++changeDepth_;
}

void RegisterModel::EndRowsChange() {
    if (changeDepth_ == 0 || --changeDepth_ > 0 || lastChangedRow_ < 0) {
        return;
    }
    const QModelIndex topLeft = index(firstChangedRow_, firstChangedColumn_);
    const QModelIndex bottomRight = index(lastChangedRow_, lastChangedColumn_);
    firstChangedRow_ = RowCount;
    lastChangedRow_ = -1;
    firstChangedColumn_ = ColCount;
    lastChangedColumn_ = -1;
    emit dataChanged(topLeft, bottomRight, {Qt::DisplayRole, Qt::EditRole});
}

void RegisterModel::Changed(int firstColumn, int lastColumn, int row) {
    if (changeDepth_ > 0) {
        firstChangedRow_ = std::min(firstChangedRow_, row);
        lastChangedRow_ = std::max(lastChangedRow_, row);
        firstChangedColumn_ = std::min(firstChangedColumn_, firstColumn);
        lastChangedColumn_ = std::max(lastChangedColumn_, lastColumn);
        return;
    }
    emit dataChanged(index(row, firstColumn), index(row, lastColumn),
                     {Qt::DisplayRole, Qt::EditRole});
}

}  // namespace valdorinka
