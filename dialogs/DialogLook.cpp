// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogLook.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace valdorinka {
namespace {

// A list whose columns that fit their contents are measured by the width of
// each cell's text alone, once for each change of the cells: Qt's own measure
// lays out each text in full, and again each time the header asks (several
// times as a window opens), which over a list of 999 lines takes longer than
// a 60 Hz frame. For the lists' one-line texts without icons the width is the
// same: the text's advance and the margins the style puts on either side.
class FittingList : public QTableWidget {
  public:
    explicit FittingList(QWidget* parent) : QTableWidget(parent) {
        const auto forget = [this] { m_widths.clear(); };
        connect(model(), &QAbstractItemModel::dataChanged, this, forget);
        connect(model(), &QAbstractItemModel::rowsInserted, this, forget);
        connect(model(), &QAbstractItemModel::rowsRemoved, this, forget);
        connect(model(), &QAbstractItemModel::columnsInserted, this, forget);
        connect(model(), &QAbstractItemModel::columnsRemoved, this, forget);
        connect(model(), &QAbstractItemModel::modelReset, this, forget);
    }

    int sizeHintForColumn(int column) const override {
        if (m_widths.size() != static_cast<std::size_t>(columnCount())) {
            m_widths.assign(static_cast<std::size_t>(columnCount()), -1);
        }
        int& width = m_widths[static_cast<std::size_t>(column)];
        if (width < 0) {
            width = Measure(column);
        }
        return width;
    }

  protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            m_widths.clear();
        }
        QTableWidget::changeEvent(event);
    }

  private:
    int Measure(int column) const {
        const QFontMetricsF plain(font());
        qreal widest = 0;
        for (int row = 0; row < rowCount(); ++row) {
            const QTableWidgetItem* cell = item(row, column);
            if (cell == nullptr) {
                continue;
            }
            // An item's own font (bold) stands on the list's, as it is painted.
            const QVariant own = cell->data(Qt::FontRole);
            widest = std::max(widest, own.isValid()
                                          ? QFontMetricsF(qvariant_cast<QFont>(own).resolve(font()))
                                                .horizontalAdvance(cell->text())
                                          : plain.horizontalAdvance(cell->text()));
        }
        const int margin =
            2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        // The text's whole pixels, and the grid line at the right of the cell,
        // as the table's own measure has them.
        return static_cast<int>(std::ceil(widest)) + margin + (showGrid() ? 1 : 0);
    }

    mutable std::vector<int> m_widths;  // by column; -1: not measured since the last change
};

}  // namespace

QFont DialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QFont CourierFont(bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("Cousine")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    font.setBold(bold);
    return font;
}

void SetUpFixedDialog(QDialog& dialog, QSize clientSize) {
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setModal(true);
    dialog.setFont(DialogFont());
    dialog.setFixedSize(clientSize);

    const QWidget* parent = dialog.parentWidget();
    QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // setGeometry places the client area (move() would place the frame), so
    // the client area is centred whatever frame the window manager adds.
    QRect client(QPoint(0, 0), clientSize);
    client.moveCenter(screen->availableGeometry().center());
    dialog.setGeometry(client);
}

QLabel* PlaceLabel(QWidget* parent, const char* name, QRect place, Qt::Alignment alignment,
                   const QString& text) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setGeometry(place);
    label->setText(text);
    return label;
}

void ShrinkToFit(QLabel* label) {
    QFont font = label->font();
    while (font.pixelSize() > 7 &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->contentsRect().width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setFont(font);
}

QPushButton* PlaceButton(QWidget* parent, const char* name, QRect place, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setGeometry(place);
    return button;
}

bool PressOnEscape(QKeyEvent* event, QAbstractButton* cancelButton) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        return false;
    }
    cancelButton->click();
    event->accept();
    return true;
}

QVBoxLayout* SetUpListWindow(QDialog& dialog, const char* name, const QString& title,
                             QSize clientSize) {
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.setWindowTitle(title);
    SetUpFixedDialog(dialog, clientSize);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    return layout;
}

QTableWidget* AddListTable(QWidget& parent, QBoxLayout& layout, const char* name,
                           const QString& accessibleName, const QStringList& headers,
                           std::initializer_list<int> stretched) {
    auto* list = new FittingList(&parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(accessibleName);
    list->setColumnCount(static_cast<int>(headers.size()));
    list->setHorizontalHeaderLabels(headers);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the list for the next control rather than go from cell to cell.
    list->setTabKeyNavigation(false);
    list->verticalHeader()->hide();
    // The grid's rows: a row and its grid line, whatever the font's height.
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(kGridRowHeight + 1);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (const int column : stretched) {
        list->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    }
    layout.addWidget(list, 1);
    return list;
}

QTableWidgetItem* ListItem(const QString& text, bool left, bool bold) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment((left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (bold) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

QLineEdit* AddLabelledEdit(QWidget& parent, QBoxLayout& row, const QString& label, const char* name,
                           const QString& accessibleName) {
    auto* caption = new QLabel(label, &parent);
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessibleName);
    edit->setFixedWidth(90);
    caption->setBuddy(edit);
    row.addWidget(caption);
    row.addWidget(edit);
    return edit;
}

QLabel* AddRowNote(QWidget& parent, QBoxLayout& row, const char* name) {
    auto* note = new QLabel(&parent);
    note->setObjectName(QString::fromLatin1(name));
    row.addWidget(note, 1);
    return note;
}

QPushButton* AddCloseRow(QDialog& dialog, QBoxLayout& layout) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Bezárás"), &dialog);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAutoDefault(false);
    buttons->addWidget(close);
    layout.addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    return close;
}

}  // namespace valdorinka
