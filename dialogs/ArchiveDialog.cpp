// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ArchiveDialog.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "dialogs/DialogLook.h"
#include "dialogs/Utf8Text.h"
#include "register/CellFormat.h"
#include "register/Details.h"
#include "register/Totals.h"

namespace valdorinka {
namespace {

constexpr int kListColumns = LastDetailColumn;  // columns 1 to 13

bool IsDateColumn(int column) {
    return column == ColStart || column == ColMaturity;
}

// The number that a number or date cell sorts by; nullopt for an empty or
// unreadable cell, which sorts last.
std::optional<double> SortNumber(int column, const std::string& text, int currentYear) {
    if (text.empty()) {
        return std::nullopt;
    }
    DayNumber day = 0;
    if (IsDateColumn(column)) {
        return TryParseDate(text, currentYear, day) ? std::optional<double>(day) : std::nullopt;
    }
    std::int64_t number = 0;
    if (TryReadInteger64(RemoveNbsp(text), number)) {
        return static_cast<double>(number);
    }
    std::string decimal = RemoveNbsp(text);
    std::replace(decimal.begin(), decimal.end(), ',', '.');
    double value = 0;
    return TryReadDecimal(decimal, value) ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

ArchiveListModel::ArchiveListModel(const Archive& archive, int currentYear, QObject* parent)
    : QAbstractTableModel(parent), m_archive(archive), m_currentYear(currentYear) {
    Reload();
}

int ArchiveListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int ArchiveListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kListColumns;
}

QVariant ArchiveListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int column = index.column() + 1;
    if (role == Qt::DisplayRole) {
        return FromUtf8(
            m_archive.holdings[HoldingOf(index.row())][static_cast<std::size_t>(column - 1)]);
    }
    if (role == Qt::AccessibleTextRole) {
        const std::string& text =
            m_archive.holdings[HoldingOf(index.row())][static_cast<std::size_t>(column - 1)];
        return text.empty() ? FromUtf8(ColumnTitle(column)) + QStringLiteral(": ") +
                                  FromUtf8(kDetailNotGiven)
                            : FromUtf8(text);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue((IsTextColumn(column) ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
    }
    return {};
}

QVariant ArchiveListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kListColumns) {
        return FromUtf8(ColumnTitle(section + 1));
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void ArchiveListModel::sort(int column, Qt::SortOrder order) {
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged();
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    if (column >= 0 && column < kListColumns) {
        const int cell = column + 1;
        const auto text = [this, cell](std::size_t at) -> const std::string& {
            return m_archive.holdings[at][static_cast<std::size_t>(cell - 1)];
        };
        const bool descending = order == Qt::DescendingOrder;
        // Empty and unreadable cells last in either order; equal keys keep
        // the archive's order.
        if (IsTextColumn(cell) && !IsDateColumn(cell)) {
            QCollator collator;
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            std::vector<QString> keys(m_order.size());
            for (std::size_t at = 0; at < keys.size(); ++at) {
                keys[at] = FromUtf8(text(at));
            }
            std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
                if (keys[a].isEmpty() || keys[b].isEmpty()) {
                    return !keys[a].isEmpty() && keys[b].isEmpty();
                }
                const int compared = collator.compare(keys[a], keys[b]);
                return descending ? compared > 0 : compared < 0;
            });
        } else {
            std::vector<std::optional<double>> keys(m_order.size());
            for (std::size_t at = 0; at < keys.size(); ++at) {
                keys[at] = SortNumber(cell, text(at), m_currentYear);
            }
            std::stable_sort(m_order.begin(), m_order.end(), [&](std::size_t a, std::size_t b) {
                if (!keys[a] || !keys[b]) {
                    return keys[a].has_value() && !keys[b].has_value();
                }
                return descending ? *keys[a] > *keys[b] : *keys[a] < *keys[b];
            });
        }
    }
    emit layoutChanged();
}

void ArchiveListModel::Reload() {
    beginResetModel();
    m_order.resize(m_archive.holdings.size());
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
    endResetModel();
    if (m_sortColumn >= 0) {
        sort(m_sortColumn, m_sortOrder);
    }
}

ArchiveDialog::ArchiveDialog(const Archive& archive, std::function<bool(std::size_t)> putBack,
                             std::function<void()> exportArchive, int currentYear, QWidget* parent)
    : QDialog(parent), m_putBack(std::move(putBack)) {
    setObjectName(QStringLiteral("ArchiveForm"));
    setWindowTitle(QStringLiteral("Archívum"));
    SetUpFixedDialog(*this, QSize(900, 400));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("ArchiveCount"));
    layout->addWidget(m_count);

    m_model = new ArchiveListModel(archive, currentYear, this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ArchiveList"));
    m_list->setAccessibleName(QStringLiteral("Az archivált tételek"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTabKeyNavigation(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setSortIndicatorShown(true);
    m_list->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_list->setSortingEnabled(true);
    // Fitted to the first lines only, so that a full archive opens at once.
    m_list->horizontalHeader()->setResizeContentsPrecision(64);
    m_list->resizeColumnsToContents();
    layout->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    m_putBackButton = new QPushButton(QStringLiteral("Visszahelyezés"), this);
    m_putBackButton->setObjectName(QStringLiteral("ArchivePutBackButton"));
    m_exportButton = new QPushButton(QStringLiteral("Exportálás..."), this);
    m_exportButton->setObjectName(QStringLiteral("ArchiveExportButton"));
    m_close = new QPushButton(QStringLiteral("Bezárás"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton* button : {m_putBackButton, m_exportButton, m_close}) {
        button->setAutoDefault(false);
    }
    buttons->addWidget(m_putBackButton);
    buttons->addWidget(m_exportButton);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_putBackButton, &QPushButton::clicked, this, [this] { PutBack(); });
    connect(m_exportButton, &QPushButton::clicked, this,
            [exportArchive = std::move(exportArchive)] { exportArchive(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTableView::doubleClicked, this, [this] { PutBack(); });

    setTabOrder(m_list, m_putBackButton);
    setTabOrder(m_putBackButton, m_exportButton);
    setTabOrder(m_exportButton, m_close);
    ShowCount();
    if (m_model->rowCount() > 0) {
        m_list->selectRow(0);
    }
    m_list->setFocus();
}

void ArchiveDialog::ShowCount() {
    const int count = m_model->rowCount();
    m_count->setText(count == 0 ? QStringLiteral("Az archívum üres.")
                                : QStringLiteral("%1 archivált tétel").arg(count));
    m_putBackButton->setEnabled(count > 0);
    m_exportButton->setEnabled(count > 0);
}

void ArchiveDialog::PutBack() {
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid()) {
        return;
    }
    const int line = current.row();
    if (!m_putBack(m_model->HoldingOf(line))) {
        return;
    }
    m_model->Reload();
    ShowCount();
    if (m_model->rowCount() > 0) {
        m_list->selectRow(std::min(line, m_model->rowCount() - 1));
    }
}

void ArchiveDialog::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
