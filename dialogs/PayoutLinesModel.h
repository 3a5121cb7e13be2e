// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lines of a table of the payouts window, read-only, their texts made
// when the view asks for them, so that only the lines on screen are ever
// formatted.

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

namespace valdorinka {

class PayoutLinesModel final : public QAbstractTableModel {
  public:
    // The role that gives, for any cell of a line, the grid row a click on it
    // selects (-1: none).
    static constexpr int kRowRole = Qt::UserRole;

    using Text = std::function<QString(int line, int column)>;
    using RowOf = std::function<int(int line)>;

    // A column for each title, aligned by `alignments` (one for each title);
    // `text` and `rowOf` are asked only for lines below SetLineCount's count.
    PayoutLinesModel(QStringList titles, std::vector<Qt::Alignment> alignments, Text text,
                     RowOf rowOf, QObject* parent = nullptr);

    // The number of lines, all of them new.
    void SetLineCount(int lines);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QStringList m_titles;
    std::vector<Qt::Alignment> m_alignments;
    Text m_text;
    RowOf m_rowOf;
    int m_lineCount = 0;
};

}  // namespace valdorinka
