// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every modal question and message of the program behind one small
// interface, so that tests answer them without native dialogs: the plain
// message, the default error report, the password prompt, the open and save
// file dialogs, the colour dialog, the input box, the web address handed
// to the desktop, the PDF export's file dialog and the print preview. The
// main window owns the one instance and passes it to the windows that it
// opens.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "spreadsheet/RegisterExchange.h"

class QPageLayout;
class QUrl;

namespace valdorinka {

class PagedDocument;
class PrintPreviewDialog;

// The filters of the file dialogs, as Qt name filters; the first entry of the
// open dialog is preselected.
inline const QStringList kOpenFileFilters = {QStringLiteral("Dat fájlok (*.dat)"),
                                             QStringLiteral("Minden fájl (*)")};
inline const QStringList kSaveFileFilters = {QStringLiteral("Data files (*.dat)")};
// The export's file types, in the order of ExportForm, and the import's.
inline const QStringList kExportFileFilters = {QStringLiteral("Excel munkafüzet (*.xlsx)"),
                                               QStringLiteral("CSV (*.csv)"),
                                               QStringLiteral("CSV programoknak (*.csv)")};
inline const QStringList kImportFileFilters = {QStringLiteral("CSV (*.csv)"),
                                               QStringLiteral("Minden fájl (*)")};
inline const QStringList kPdfFileFilters = {QStringLiteral("PDF fájl (*.pdf)")};

// A name chosen in the export's dialog, as typed, with the file type chosen.
struct ExportFileChoice {
    QString name;
    ExportForm type = ExportForm::Workbook;
};

class Prompts {
  public:
    virtual ~Prompts() = default;

    // A plain message: modal, caption "Valdorinka", no icon, one OK button.
    virtual void ShowMessage(const QString& text) = 0;
    // The default error report of an error that ended an operation: caption
    // "Valdorinka", an error icon, OK, and ErrorReportText(error).
    virtual void ShowError(const std::exception& error) = 0;
    // The password of a protected file; nullopt when the user cancels.
    virtual std::optional<std::string> AskPassword() = 0;
    // The open dialog, with an empty file name: the chosen name, which need
    // not name an existing file; nullopt when the user cancels.
    virtual std::optional<QString> AskOpenFileName() = 0;
    // The save dialog, with an empty file name: the chosen name as typed (no
    // extension added, no question about an existing file); nullopt on cancel.
    virtual std::optional<QString> AskSaveFileName() = 0;
    // The export's save dialog (kExportFileFilters, the workbook preselected),
    // with an empty file name: the name as typed and the chosen type; no
    // extension added, no question about an existing file; nullopt on cancel.
    virtual std::optional<ExportFileChoice> AskExportFileName() = 0;
    // The import's open dialog (kImportFileFilters, CSV preselected): the
    // chosen name, nullopt on cancel.
    virtual std::optional<QString> AskImportFileName() = 0;
    // A question with the buttons "Igen" and "Nem", "Nem" the default and the
    // answer of Esc: true for "Igen".
    virtual bool AskYesNo(const QString& text) = 0;
    // The colour dialog opened on `current`: the confirmed colour, nullopt on
    // cancel.
    virtual std::optional<QColor> AskColor(const QColor& current) = 0;
    // An input box with the buttons "OK" and "Cancel", opened with `text`
    // wholly selected: the text confirmed with OK, nullopt on Cancel or Esc.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                           const QString& text) = 0;
    // Hands a web address to the desktop; whether it could be opened is not
    // looked at.
    virtual void OpenUrl(const QUrl& url) = 0;
    // The PDF export's save dialog (one file type, "PDF fájl (*.pdf)"), with
    // an empty file name: the name as typed, no extension added, no question
    // about an existing file; nullopt on cancel.
    virtual std::optional<QString> AskPdfFileName() = 0;
    // The print preview of `document` over a printer set to `layout`, from
    // which the user prints through the print dialog. True when the pages
    // went to a printer, false when the preview was closed.
    virtual bool ShowPrintPreview(const QPageLayout& layout, const PagedDocument& document) = 0;
};

// The prompts as dialogs over `parent`; a message shown while another dialog
// is open stands over that dialog.
class WidgetPrompts : public Prompts {
  public:
    explicit WidgetPrompts(QWidget* parent);
    ~WidgetPrompts() override;
    WidgetPrompts(const WidgetPrompts&) = delete;
    WidgetPrompts& operator=(const WidgetPrompts&) = delete;

    void ShowMessage(const QString& text) override;
    void ShowError(const std::exception& error) override;
    // "Jelszóval védett fájl".
    std::optional<std::string> AskPassword() override;
    // Both file dialogs are Qt's own and open in the folder of the last file
    // chosen in either, wide enough for every column of their detail view,
    // with sizes and dates in Hungarian.
    std::optional<QString> AskOpenFileName() override;
    std::optional<QString> AskSaveFileName() override;
    std::optional<ExportFileChoice> AskExportFileName() override;
    std::optional<QString> AskImportFileName() override;
    bool AskYesNo(const QString& text) override;
    std::optional<QColor> AskColor(const QColor& current) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   const QString& text) override;
    // QDesktopServices::openUrl.
    void OpenUrl(const QUrl& url) override;
    // "Exportálás PDF-be", in the folder of the last file chosen.
    std::optional<QString> AskPdfFileName() override;
    // "Nyomtatási kép" on a high-resolution printer, in the window kept from
    // the preview before.
    bool ShowPrintPreview(const QPageLayout& layout, const PagedDocument& document) override;

  private:
    QWidget* Owner() const;
    // The chosen name and the index of the chosen filter; `caption` empty:
    // the dialog's own.
    std::optional<std::pair<QString, int>> AskFileName(const QString& objectName,
                                                       const QString& caption, bool save,
                                                       const QStringList& filters);

    QPointer<QWidget> m_parent;
    // Over m_parent, which deletes it, or over nothing and deleted here.
    QPointer<PrintPreviewDialog> m_preview;
    QString m_folder;
};

}  // namespace valdorinka
