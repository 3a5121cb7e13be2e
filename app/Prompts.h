#pragma once

// The modal prompts of the main window behind one small interface, so that
// tests answer them without native dialogs: the plain message, the default
// error report and the password prompt.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

namespace valdorinka {

class Prompts {
  public:
    virtual ~Prompts() = default;

    // A plain message: modal, caption "Valdorinka", no icon, one OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // The default error report: caption "Valdorinka", an error icon, OK.
    // `text` is the report's whole text (see ErrorReportText).
    virtual void ShowError(const QString& text) = 0;
    // The password of a protected file; nullopt when the user cancels.
    virtual std::optional<std::string> AskPassword() = 0;
};

// The error report's text: the error's message, with "." added when it does
// not already end in one.
QString ErrorReportText(std::string_view message);

// The prompts as message boxes over `parent`.
class WidgetPrompts : public Prompts {
  public:
    explicit WidgetPrompts(QWidget* parent) : parent_(parent) {}

    void ShowMessage(const QString& text) override;
    void ShowError(const QString& text) override;
    // The password entry dialog is wired with the file commands; until then
    // there is nothing to ask with, which counts as a cancel.
    std::optional<std::string> AskPassword() override { return std::nullopt; }

  private:
    QPointer<QWidget> parent_;
};

}  // namespace valdorinka
