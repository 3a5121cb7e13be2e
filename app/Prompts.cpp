#include "app/Prompts.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "app/Application.h"
#include "dialogs/PasswordEntryDialog.h"

namespace valdorinka {
namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, kApplicationTitle, text, QMessageBox::Ok, parent);
    // The button reads "OK" whatever the translation says.
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setIcon(QIcon());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

QString ErrorReportText(std::string_view message) {
    QString text = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    if (!text.endsWith(QLatin1Char('.'))) {
        text += QLatin1Char('.');
    }
    return text;
}

QWidget* WidgetPrompts::Owner() const {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return parent_;
}

void WidgetPrompts::ShowMessage(const QString& text) {
    // A carriage return breaks the message into lines, as a line feed does.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ShowBox(Owner(), QMessageBox::NoIcon, shown);
}

void WidgetPrompts::ShowError(const QString& text) {
    ShowBox(Owner(), QMessageBox::Critical, text);
}

std::optional<std::string> WidgetPrompts::AskPassword() {
    return AskFilePassword(Owner());
}

std::optional<QString> WidgetPrompts::AskOpenFileName() {
    return AskFileName(false);
}

std::optional<QString> WidgetPrompts::AskSaveFileName() {
    return AskFileName(true);
}

namespace {

// Icons and types by kind alone. The default provider reads the first bytes
// of every file to tell its type, on the window's thread, and a file that
// blocks when read (in /proc, a device) would hang the program.
class PlainFileIcons : public QAbstractFileIconProvider {
  public:
    QIcon icon(const QFileInfo& info) const override {
        return QAbstractFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        return info.isDir() ? QStringLiteral("Mappa") : QStringLiteral("Fájl");
    }
};

}  // namespace

std::optional<QString> WidgetPrompts::AskFileName(bool save) {
    PlainFileIcons icons;  // outlives the dialog
    // A new dialog each time, so its file name starts empty.
    QFileDialog dialog(Owner());
    dialog.setIconProvider(&icons);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Also a name for which no file exists; Open then does nothing.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList& filters = save ? kSaveFileFilters : kOpenFileFilters;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    if (save) {
        // Save As replaces the chosen name's extension, so a question about
        // the name as typed would ask about another file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (!folder_.isEmpty()) {
        dialog.setDirectory(folder_);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) {
        return std::nullopt;
    }
    folder_ = QFileInfo(chosen.first()).absolutePath();
    return chosen.first();
}

std::optional<QColor> WidgetPrompts::AskColor(const QColor& current) {
    QColorDialog dialog(current, Owner());
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedColor();
}

std::optional<QString> WidgetPrompts::AskText(const QString& caption, const QString& prompt,
                                              const QString& text) {
    QInputDialog dialog(Owner());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(text);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancel"));
    // Plain buttons, as on the message boxes: some styles give them pictures.
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        button->setIcon(QIcon());
    }
    if (auto* edit = dialog.findChild<QLineEdit*>()) {
        edit->selectAll();
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

}  // namespace valdorinka
