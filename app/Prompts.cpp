#include "app/Prompts.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>

#include "app/Application.h"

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

void WidgetPrompts::ShowMessage(const QString& text) {
    // A carriage return breaks the message into lines, as a line feed does.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ShowBox(parent_, QMessageBox::NoIcon, shown);
}

void WidgetPrompts::ShowError(const QString& text) {
    ShowBox(parent_, QMessageBox::Critical, text);
}

}  // namespace valdorinka
