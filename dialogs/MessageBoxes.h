#pragma once

// The message boxes that the dialogs and their commands show, and the
// callbacks through which they are shown, so that a caller (or a test) can
// answer them itself.

#include <QString>
#include <functional>

class QWidget;

namespace valdorinka {

// A refusal of the program's own: modal, one OK button, no icon.
using MessageCallback = std::function<void(const QString& text)>;
// A failed operation, given the error's own message (without a closing ".").
using ErrorReport = std::function<void(const QString& message)>;

// The width that a window needs for a window manager to show `caption` in
// full in its title bar, beside the title bar's buttons.
int CaptionWidth(const QString& caption);

// Both boxes are at least CaptionWidth of their caption wide.
// The plain message box: caption "Valdorinka", no icon, one "OK".
void ShowPlainMessage(QWidget* parent, const QString& text);
// The default error report: caption "Valdorinka", the error icon, one "OK",
// and the message with a "." added unless it already ends in one.
void ShowErrorReport(QWidget* parent, const QString& message);

// `callback`, or the default box over `parent` when it is empty.
MessageCallback PlainMessageOr(MessageCallback callback, QWidget* parent);
ErrorReport ErrorReportOr(ErrorReport callback, QWidget* parent);

}  // namespace valdorinka
