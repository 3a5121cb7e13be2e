#include "dialogs/MessageBoxes.h"

#include <QMessageBox>
#include <QPointer>

namespace valdorinka {
namespace {

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Valdorinka"));
    box.setIcon(icon);
    // Messages may quote cell texts, which must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace

void ShowPlainMessage(QWidget* parent, const QString& text) {
    ShowBox(parent, QMessageBox::NoIcon, text);
}

void ShowErrorReport(QWidget* parent, const QString& message) {
    ShowBox(parent, QMessageBox::Critical, message.endsWith(u'.') ? message : message + u'.');
}

MessageCallback PlainMessageOr(MessageCallback callback, QWidget* parent) {
    if (callback) {
        return callback;
    }
    return
        [owner = QPointer<QWidget>(parent)](const QString& text) { ShowPlainMessage(owner, text); };
}

ErrorReport ErrorReportOr(ErrorReport callback, QWidget* parent) {
    if (callback) {
        return callback;
    }
    return [owner = QPointer<QWidget>(parent)](const QString& message) {
        ShowErrorReport(owner, message);
    };
}

}  // namespace valdorinka
