// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every modal question and message of the program behind one small
// interface, so that tests answer them without native dialogs: the plain
// message, the default error report, the password prompt, the file dialogs,
// the colour dialog, the input box, the web address handed to the desktop,
// and the print and page setup dialogs. The main window owns the one
// instance and passes it to the windows that it opens.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "dialogs/Utf8Text.h"
#include "register/Outcome.h"
#include "spreadsheet/RegisterExchange.h"

class QPrinter;
class QUrl;

namespace valdorinka {

// Whether a file dialog opens a file or saves one.
enum class FileAccess { Open, Save };

// A file dialog as it is asked: its object name, its caption (empty: the
// dialog's own), whether it opens or saves, its filters as Qt name filters
// and the index of the one preselected.
struct FileQuestion {
    std::string_view objectName;
    std::string_view caption;
    FileAccess access = FileAccess::Open;
    std::span<const std::string_view> filters;
    std::size_t preselected = 0;
};

// The name chosen in a file dialog, as typed, and the index of the filter
// chosen with it.
struct FileChoice {
    QString name;
    std::size_t filter = 0;
};

// The register file of our own comes after the data file's filters.
inline constexpr std::array<std::string_view, 3> kOpenFileFilters = {
    "Dat fájlok (*.dat)", "Minden fájl (*)", "Valdorinka nyilvántartás (*.vny)"};
inline constexpr std::array<std::string_view, 2> kSaveFileFilters = {
    "Data files (*.dat)", "Valdorinka nyilvántartás (*.vny)"};
// The index of the save dialog's filter of the register file of our own.
inline constexpr std::size_t kRegisterFileSaveFilter = 1;
// The export's file types: the index of the filter chosen is its ExportForm.
inline constexpr std::array<std::pair<ExportForm, std::string_view>, 3> kExportFileTypes = {{
    {ExportForm::Workbook, "Excel munkafüzet (*.xlsx)"},
    {ExportForm::CellTextCsv, "CSV (*.csv)"},
    {ExportForm::PlainCsv, "CSV programoknak (*.csv)"},
}};
inline constexpr std::array<std::string_view, kExportFileTypes.size()> kExportFileFilters = [] {
    std::array<std::string_view, kExportFileTypes.size()> filters;
    for (std::size_t k = 0; k < filters.size(); ++k) {
        filters[k] = kExportFileTypes[k].second;
    }
    return filters;
}();
static_assert(
    [] {
        for (std::size_t k = 0; k < kExportFileTypes.size(); ++k) {
            if (static_cast<std::size_t>(kExportFileTypes[k].first) != k) {
                return false;
            }
        }
        return true;
    }(),
    "the export's file types must stand in the order of ExportForm");
// The workbooks first: the lists that people keep.
inline constexpr std::array<std::string_view, 3> kImportFileFilters = {
    "Munkafüzet (*.xlsx *.ods)", "CSV (*.csv)", "Minden fájl (*)"};
inline constexpr std::array<std::string_view, 1> kPdfFileFilters = {"PDF fájl (*.pdf)"};
inline constexpr std::array<std::string_view, 1> kCalendarFileFilters = {"iCalendar (*.ics)"};

// The program's file dialogs.
inline constexpr FileQuestion kOpenFileQuestion{"OpenDialog1", "", FileAccess::Open,
                                                kOpenFileFilters};
inline constexpr FileQuestion kSaveFileQuestion{"SaveDialog1", "", FileAccess::Save,
                                                kSaveFileFilters};
inline constexpr FileQuestion kExportFileQuestion{"ExportDialog", "Exportálás", FileAccess::Save,
                                                  kExportFileFilters};
inline constexpr FileQuestion kImportFileQuestion{"ImportDialog", "Importálás", FileAccess::Open,
                                                  kImportFileFilters};
inline constexpr FileQuestion kPdfFileQuestion{"PdfDialog", "Exportálás PDF-be", FileAccess::Save,
                                               kPdfFileFilters};
inline constexpr FileQuestion kCalendarFileQuestion{"CalendarDialog", "Exportálás naptárba",
                                                    FileAccess::Save, kCalendarFileFilters};

// The export's form for the index of the filter chosen in its dialog.
[[nodiscard]] constexpr ExportForm ExportFormOfFilter(std::size_t filter) {
    return kExportFileTypes.at(filter).first;
}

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
    // The same for a register file of our own, whose password may be of any
    // length.
    virtual std::optional<std::string> AskLongPassword() { return AskPassword(); }
    // The file dialog `question`, with an empty file name: the name chosen as
    // typed (no extension added, no question about an existing file, and for
    // an open dialog it need not name an existing file) and the filter chosen;
    // nullopt when the user cancels.
    [[nodiscard]] virtual std::optional<FileChoice> AskFile(const FileQuestion& question) = 0;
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
    // The print dialog of `printer`, its page range within 1 to `pageCount`:
    // true when the user confirms, the printer then set as chosen.
    [[nodiscard]] virtual bool AskPrint(QPrinter& printer, int pageCount) = 0;
    // The page setup dialog of `printer`: true when the user confirms, the
    // printer then set as chosen.
    [[nodiscard]] virtual bool AskPageSetup(QPrinter& printer) = 0;
};

// Shows what `outcome` tells the user, when it tells anything, as a plain
// message; gives its kind.
template <typename Kind>
Kind ShowRefusal(Prompts& prompts, const Outcome<Kind>& outcome) {
    if (!outcome.refusal.empty()) {
        prompts.ShowMessage(FromUtf8(outcome.refusal));
    }
    return outcome.kind;
}

// The prompts as dialogs over `parent`; a message shown while another dialog
// is open stands over that dialog.
class WidgetPrompts : public Prompts {
  public:
    explicit WidgetPrompts(QWidget* parent);
    WidgetPrompts(const WidgetPrompts&) = delete;
    WidgetPrompts& operator=(const WidgetPrompts&) = delete;

    void ShowMessage(const QString& text) override;
    void ShowError(const std::exception& error) override;
    // "Jelszóval védett fájl".
    std::optional<std::string> AskPassword() override;
    std::optional<std::string> AskLongPassword() override;
    // Qt's own file dialog, opened in the folder of the last file chosen in
    // any, wide enough for every column of its detail view, with sizes and
    // dates in Hungarian.
    std::optional<FileChoice> AskFile(const FileQuestion& question) override;
    bool AskYesNo(const QString& text) override;
    std::optional<QColor> AskColor(const QColor& current) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   const QString& text) override;
    // QDesktopServices::openUrl.
    void OpenUrl(const QUrl& url) override;
    // Qt's print and page setup dialogs.
    bool AskPrint(QPrinter& printer, int pageCount) override;
    bool AskPageSetup(QPrinter& printer) override;

  private:
    QWidget* Owner() const;
    QPointer<QWidget> m_parent;
    QString m_folder;
};

}  // namespace valdorinka
