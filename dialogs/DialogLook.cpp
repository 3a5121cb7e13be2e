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
#include <QTableWidget>
#include <QVBoxLayout>

namespace valdorinka {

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
    auto* list = new QTableWidget(&parent);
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
