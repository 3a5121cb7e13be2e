// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Archívum": the matured holdings taken out of the grid, with every column,
// sorted by any column (a click on its title; again for the other order). A
// holding can be put back into the grid ("Visszahelyezés"), and the archive
// exported as the register is ("Exportálás..."). Esc and "Bezárás" close it.

#include <QAbstractTableModel>
#include <QDialog>
#include <cstddef>
#include <functional>
#include <vector>

#include "register/Archive.h"

class QLabel;
class QPushButton;
class QTableView;

namespace valdorinka {

// The archive as a list: one line per archived holding, columns 1 to 13, in
// the archive's order or sorted by a column. The texts are the cells'; a
// number column sorts by the number, a date by the day, a text by the text
// in the user's language.
class ArchiveListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    ArchiveListModel(const Archive& archive, int currentYear, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

    // The archive's index of line `line`.
    std::size_t HoldingOf(int line) const { return m_order[static_cast<std::size_t>(line)]; }
    // The archive read again (after a holding went back), in the last order.
    void Reload();

  private:
    const Archive& m_archive;
    int m_currentYear;
    std::vector<std::size_t> m_order;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

class ArchiveDialog : public QDialog {
    Q_OBJECT

  public:
    // `putBack` puts the archive's holding back into the grid (true when it
    // went); `exportArchive` exports the archive.
    ArchiveDialog(const Archive& archive, std::function<bool(std::size_t)> putBack,
                  std::function<void()> exportArchive, int currentYear, QWidget* parent = nullptr);

    ArchiveListModel& Model() { return *m_model; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void PutBack();
    void ShowCount();

    std::function<bool(std::size_t)> m_putBack;
    ArchiveListModel* m_model = nullptr;
    QTableView* m_list = nullptr;
    QLabel* m_count = nullptr;
    QPushButton* m_putBackButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace valdorinka
