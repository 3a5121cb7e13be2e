// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The register on paper and in PDF: the filled rows under the eight column
// titles, repeated on every page, a heading with the file name and the date,
// the page number "n / m" at the foot of each page, and the totals of all
// holdings after the last row. The printer and the PDF file draw the same
// pages with one renderer.

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <filesystem>
#include <vector>

#include "dialogs/PrintPreview.h"
#include "files/OutputFile.h"
#include "register/Calendar.h"
#include "register/Grid.h"
#include "register/Totals.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace valdorinka {

// The heading of every page.
struct PrintHeading {
    // The register's file name as shown; empty: kUntitled.
    QString fileName;
    // The day printed, as the grid writes dates ("2026.12.23").
    QString date;
};

// The heading's name for a register that has no file yet.
inline const QString kUntitled = QStringLiteral("Névtelen");

// A4 landscape with 12 mm margins: the PDF's page, and the printer's until the
// user chooses another.
[[nodiscard]] QPageLayout RegisterPageLayout();

// The heading for the register saved as `currentFile` (empty: none yet),
// printed on `today`: the file's name without its folder, and the date.
[[nodiscard]] PrintHeading HeadingFor(const std::filesystem::path& currentFile, DayNumber today);

// The rows that are printed: those with a text in any of columns 1 to 8, in
// row order, as the export writes them.
[[nodiscard]] std::vector<int> PrintedRows(const Grid& grid);

// The pages of one printout of `grid`, which must not change while the
// printout is in use (a preview redraws them when asked).
class RegisterPrintout : public PagedDocument {
  public:
    // Computes the totals, so a cell that can't be read throws
    // ConversionError here, before any page is drawn.
    RegisterPrintout(const Grid& grid, PrintHeading heading);

    // The pages as laid out on `device`, for the print preview. A register
    // without rows prints one page: the titles and the totals.
    [[nodiscard]] int PageCount(const QPaintDevice& device) const override;
    void PaintPage(QPainter& painter, const QPaintDevice& layout, int number) const override;
    // The pages on `printer` (those of the range chosen in the print dialog).
    void Print(QPrinter& printer) const override;
    // The PDF: A4 landscape, its fonts embedded.
    [[nodiscard]] QByteArray Pdf() const;

  private:
    class Layout;

    // Draws the pages on `device` with `painter` (active on it), with
    // newPage() between them, in the device's paint area: those in the
    // device's page ranges, or all when it has none (a printout's page
    // numbers "n / m" count all pages either way).
    void Paint(QPainter& painter, QPagedPaintDevice& device) const;

    const Grid& m_grid;
    PrintHeading m_heading;
    std::vector<int> m_rows;
    TotalsTexts m_totals;
};

// `name` with ".pdf" appended, unless it already ends in it, in any case.
[[nodiscard]] std::filesystem::path WithPdfExtension(const std::filesystem::path& name);

// Writes the register's PDF to `path`, replaced as an export replaces its
// file, never over a file that `rules` keep (OwnFileError); a failure is
// thrown as FileAccessError ("A fájl nem írható: <path>: <reason>" and the
// like) and leaves any previous file whole.
void WriteRegisterPdf(const std::filesystem::path& path, const RegisterPrintout& printout,
                      const OutputRules& rules);

}  // namespace valdorinka
