// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/PayoutLinesModel.h"

#include <utility>

namespace valdorinka {

PayoutLinesModel::PayoutLinesModel(QStringList titles, std::vector<Qt::Alignment> alignments,
                                   Text text, RowOf rowOf, QObject* parent)
    : QAbstractTableModel(parent),
      m_titles(std::move(titles)),
      m_alignments(std::move(alignments)),
      m_text(std::move(text)),
      m_rowOf(std::move(rowOf)) {}

void PayoutLinesModel::SetLineCount(int lines) {
    beginResetModel();
    m_lineCount = lines;
    endResetModel();
}

int PayoutLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_lineCount;
}

int PayoutLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

QVariant PayoutLinesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return m_text(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_alignments[static_cast<std::size_t>(index.column())]);
        case kRowRole:
            return m_rowOf(index.row());
        default:
            return {};
    }
}

QVariant PayoutLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return m_titles[section];
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(m_alignments[static_cast<std::size_t>(section)]);
    }
    return {};
}

}  // namespace valdorinka
