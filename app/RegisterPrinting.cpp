// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RegisterPrinting.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>

#include "dialogs/DialogLook.h"
#include "dialogs/Utf8Text.h"
#include "files/FileNames.h"
#include "files/OutputFile.h"
#include "register/CellFormat.h"
#include "register/Register.h"
#include "register/RowOperations.h"
#include "register/Totals.h"

namespace valdorinka {
namespace {

// The text's size on a page wide enough for the columns at it; a narrower
// page (A4 portrait) gets the size at which they fit.
constexpr qreal kPointSize = 9;
// The PDF's dots per inch: the unit of its coordinates.
constexpr int kPdfResolution = 300;

// The widest text of each column, in characters: a 30-character name, money
// up to "2 147 483 647" (yields and payouts may run longer), "99,99", "255",
// dates.
constexpr std::array<int, 8> kColumnChars = {30, 13, 6, 3, 10, 10, 15, 15};

// The lines of the totals block, with the labels of the totals window.
constexpr int kTotalsLines = 6;  // a blank line, the heading, four amounts

QFont PrintFont(bool bold, qreal pointSize) {
    QFont font = CourierFont(bold);
    font.setPointSizeF(pointSize);
    return font;
}

// Where everything goes on a page of the device's paint area.
struct PageGeometry {
    qreal width = 0;
    qreal needed = 0;     // the columns with the narrowest gaps
    qreal line = 0;       // the height of one line of text
    qreal gap = 0;        // between two columns
    qreal tableTop = 0;   // the column titles
    qreal rowsTop = 0;    // the first row
    qreal footerTop = 0;  // the page number
    int rowsPerPage = 1;
    std::array<qreal, 8> left{};
    std::array<qreal, 8> columnWidth{};
};

PageGeometry Measure(const QFontMetricsF& metrics, qreal width, qreal height) {
    PageGeometry page;
    page.width = width;
    page.line = metrics.lineSpacing();
    const qreal digit = metrics.horizontalAdvance(QLatin1Char('0'));
    qreal columns = 0;
    for (int i = 0; i < 8; ++i) {
        const qreal title =
            metrics.horizontalAdvance(FromUtf8(ColumnTitles[static_cast<std::size_t>(i)]));
        page.columnWidth[static_cast<std::size_t>(i)] =
            std::max(title, digit * kColumnChars[static_cast<std::size_t>(i)]);
        columns += page.columnWidth[static_cast<std::size_t>(i)];
    }
    // The room left over spreads between the columns.
    page.needed = columns + 7 * digit;
    page.gap = std::max(digit, (width - columns) / 7);
    qreal x = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        page.left[i] = x;
        x += page.columnWidth[i] + page.gap;
    }
    page.tableTop = 2 * page.line;  // below the heading and a blank line
    page.rowsTop = page.tableTop + 1.5 * page.line;
    page.footerTop = height - page.line;
    page.rowsPerPage =
        std::max(1, static_cast<int>((page.footerTop - page.line - page.rowsTop) / page.line));
    return page;
}

// The two fonts as the painter draws them.
struct PrintFonts {
    QFont regular;
    QFont bold;
};

// The fonts of `pointSize` on `layout` for `painter`, which may draw on
// another device scaled to `layout` (the screen): then their size is in the
// dots of `layout`.
PrintFonts FontsFor(const QPainter& painter, const QPaintDevice& layout, qreal pointSize) {
    const qreal scale = qreal(layout.logicalDpiY()) / qreal(painter.device()->logicalDpiY());
    return {PrintFont(false, pointSize * scale), PrintFont(true, pointSize * scale)};
}

// kPointSize, or a smaller size at which the columns fit `device`'s width.
qreal FittingPointSize(const QPaintDevice& device) {
    qreal size = kPointSize;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const PageGeometry page = Measure(QFontMetricsF(PrintFont(false, size), &device),
                                          device.width(), device.height());
        if (page.needed <= device.width()) {
            break;
        }
        // Text widths follow the size but for the rounding of its metrics.
        size *= 0.99 * device.width() / page.needed;
    }
    return size;
}

void DrawHeading(QPainter& painter, const PrintFonts& fonts, const PageGeometry& page,
                 const PrintHeading& heading) {
    const QRectF top(0, 0, page.width, page.line);
    painter.setFont(fonts.bold);
    painter.drawText(top, Qt::AlignLeft | Qt::AlignTop,
                     heading.fileName.isEmpty() ? kUntitled : heading.fileName);
    painter.setFont(fonts.regular);
    painter.drawText(top, Qt::AlignRight | Qt::AlignTop, heading.date);
}

Qt::Alignment ColumnAlignment(int column) {
    return (column == ColName ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop;
}

void DrawTitles(QPainter& painter, const PrintFonts& fonts, const PageGeometry& page) {
    painter.setFont(fonts.bold);
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
        const auto i = static_cast<std::size_t>(column - 1);
        painter.drawText(QRectF(page.left[i], page.tableTop, page.columnWidth[i], page.line),
                         ColumnAlignment(column), FromUtf8(ColumnTitle(column)));
    }
    const qreal rule = page.tableTop + 1.25 * page.line;
    painter.drawLine(QPointF(0, rule), QPointF(page.width, rule));
}

// Whether cell texts fit their columns, told mostly without laying them out:
// a text fits when the advances of its characters, each measured once, add
// up to its room with half a digit to spare; only a text that comes near its
// room is measured as a whole.
class FitCheck {
  public:
    explicit FitCheck(const QFontMetricsF& metrics)
        : m_metrics(metrics), m_spare(metrics.horizontalAdvance(QLatin1Char('0')) / 2) {
        m_common.fill(-1);
    }

    bool Fits(const QString& text, qreal room) {
        qreal width = m_spare;
        for (const QChar c : text) {
            if (c.isSurrogate()) {
                return m_metrics.horizontalAdvance(text) <= room;
            }
            width += Advance(c);
            if (width > room) {
                return m_metrics.horizontalAdvance(text) <= room;
            }
        }
        return true;
    }

  private:
    qreal Advance(QChar c) {
        const char16_t code = c.unicode();
        if (code < m_common.size()) {
            qreal& advance = m_common[code];
            if (advance < 0) {
                advance = m_metrics.horizontalAdvance(c);
            }
            return advance;
        }
        const auto found = m_other.find(code);
        if (found != m_other.end()) {
            return found->second;
        }
        return m_other.emplace(code, m_metrics.horizontalAdvance(c)).first->second;
    }

    const QFontMetricsF& m_metrics;
    qreal m_spare;
    // Latin-1 and Latin Extended-A, where the Hungarian letters are.
    std::array<qreal, 0x180> m_common{};
    std::unordered_map<char16_t, qreal> m_other;
};

void DrawRow(QPainter& painter, const QFontMetricsF& metrics, FitCheck& fits,
             const PageGeometry& page, const Grid& grid, int row, qreal top) {
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
        const auto i = static_cast<std::size_t>(column - 1);
        const QString text = FromUtf8(grid.Cell(column, row));
        if (text.isEmpty()) {
            continue;
        }
        // A text wider than its column runs into the gap beside it, and is
        // cut short only where it would reach the next column.
        const qreal room = page.columnWidth[i] + page.gap / 2;
        const QString shown =
            fits.Fits(text, room) ? text : metrics.elidedText(text, Qt::ElideRight, room);
        const qreal left =
            column == ColName ? page.left[i] : page.left[i] + page.columnWidth[i] - room;
        painter.drawText(QRectF(left, top, room, page.line), ColumnAlignment(column), shown);
    }
}

void DrawTotals(QPainter& painter, const PrintFonts& fonts, const PageGeometry& page,
                const TotalsTexts& totals, qreal top) {
    const std::array<std::pair<QString, const std::string*>, 4> lines = {{
        {FromUtf8(kTotalsCaptions[0]), &totals.count},
        {FromUtf8(kTotalsCaptions[1]), &totals.faceValue},
        {FromUtf8(kTotalsCaptions[2]), &totals.yield},
        {FromUtf8(kTotalsCaptions[3]), &totals.payout},
    }};
    // The labels end where the face value column ends, the amounts stand
    // right-aligned under the payout column.
    const qreal labelRight = page.left[ColFaceValue - 1] + page.columnWidth[ColFaceValue - 1];
    const qreal amountRight = page.width;
    const qreal amountLeft =
        page.left[ColFaceValue - 1] + page.columnWidth[ColFaceValue - 1] + page.gap;
    painter.setFont(fonts.bold);
    painter.drawText(QRectF(0, top, labelRight, page.line), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("Összesítés"));
    painter.setFont(fonts.regular);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const qreal y = top + static_cast<qreal>(i + 1) * page.line;
        painter.drawText(QRectF(0, y, labelRight, page.line), Qt::AlignRight | Qt::AlignTop,
                         lines[i].first);
        painter.drawText(QRectF(amountLeft, y, amountRight - amountLeft, page.line),
                         Qt::AlignRight | Qt::AlignTop, FromUtf8(*lines[i].second));
    }
}

void DrawPageNumber(QPainter& painter, const PrintFonts& fonts, const PageGeometry& page,
                    int number, int count) {
    painter.setFont(fonts.regular);
    painter.drawText(QRectF(0, page.footerTop, page.width, page.line),
                     Qt::AlignHCenter | Qt::AlignTop,
                     QStringLiteral("%1 / %2").arg(number).arg(count));
}

}  // namespace

QPageLayout RegisterPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}

std::vector<int> PrintedRows(const Grid& grid) {
    return RowsWithText(grid);
}

PrintHeading HeadingFor(const std::filesystem::path& currentFile, DayNumber today) {
    return PrintHeading{QString::fromStdU16String(currentFile.filename().u16string()),
                        FromUtf8(FormatDate(today))};
}

RegisterPrintout::RegisterPrintout(const Grid& grid, PrintHeading heading)
    : m_grid(grid),
      m_heading(std::move(heading)),
      m_rows(PrintedRows(grid)),
      m_totals(FormatTotals(ComputeTotals(grid, {}))) {}

// The printout laid out on one device: where everything goes on its pages, and
// how many there are.
class RegisterPrintout::Layout {
  public:
    Layout(const QPaintDevice& device, std::size_t rowCount)
        : m_pointSize(FittingPointSize(device)),
          m_metrics(PrintFont(false, m_pointSize), &device),
          m_page(Measure(m_metrics, device.width(), device.height())),
          m_fits(m_metrics) {
        // The totals follow the last row on its page when they fit below it,
        // else they open a page of their own, under the titles.
        const auto rows = static_cast<int>(rowCount);
        m_pageCount = std::max(1, (rows + m_page.rowsPerPage - 1) / m_page.rowsPerPage);
        const int onLastPage = rows - (m_pageCount - 1) * m_page.rowsPerPage;
        if (rows > 0 && onLastPage + kTotalsLines > m_page.rowsPerPage) {
            ++m_pageCount;
        }
    }

    [[nodiscard]] int PageCount() const { return m_pageCount; }
    [[nodiscard]] PrintFonts Fonts(const QPainter& painter, const QPaintDevice& device) const {
        return FontsFor(painter, device, m_pointSize);
    }

    // Page `number`.
    void Draw(QPainter& painter, const PrintFonts& fonts, const RegisterPrintout& printout,
              int number) {
        DrawHeading(painter, fonts, m_page, printout.m_heading);
        DrawTitles(painter, fonts, m_page);
        painter.setFont(fonts.regular);
        const auto perPage = static_cast<std::size_t>(m_page.rowsPerPage);
        const std::size_t begin = static_cast<std::size_t>(number - 1) * perPage;
        const std::size_t end = std::min(printout.m_rows.size(), begin + perPage);
        qreal top = m_page.rowsTop;
        for (std::size_t next = begin; next < end; ++next) {
            DrawRow(painter, m_metrics, m_fits, m_page, printout.m_grid, printout.m_rows[next],
                    top);
            top += m_page.line;
        }
        if (number == m_pageCount) {
            DrawTotals(painter, fonts, m_page, printout.m_totals, top + m_page.line);
        }
        DrawPageNumber(painter, fonts, m_page, number, m_pageCount);
    }

  private:
    qreal m_pointSize;
    QFontMetricsF m_metrics;
    PageGeometry m_page;
    FitCheck m_fits;
    int m_pageCount = 1;
};

void RegisterPrintout::Paint(QPainter& painter, QPagedPaintDevice& device) const {
    Layout layout(device, m_rows.size());
    const PrintFonts fonts = layout.Fonts(painter, device);
    // Only the pages of the device's range are drawn (all of them when it
    // has none), numbered as in the whole printout.
    const QPageRanges ranges = device.pageRanges();
    painter.setPen(Qt::black);
    bool first = true;
    for (int number = 1; number <= layout.PageCount(); ++number) {
        if (!ranges.isEmpty() && !ranges.contains(number)) {
            continue;
        }
        if (!first) {
            device.newPage();
        }
        first = false;
        layout.Draw(painter, fonts, *this, number);
    }
}

int RegisterPrintout::PageCount(const QPaintDevice& device) const {
    return Layout(device, m_rows.size()).PageCount();
}

void RegisterPrintout::PaintPage(QPainter& painter, const QPaintDevice& layout, int number) const {
    Layout pages(layout, m_rows.size());
    if (number < 1 || number > pages.PageCount()) {
        return;
    }
    painter.setPen(Qt::black);
    pages.Draw(painter, pages.Fonts(painter, layout), *this, number);
}

void RegisterPrintout::Print(QPrinter& printer) const {
    QPainter painter(&printer);
    Paint(painter, printer);
}

QByteArray RegisterPrintout::Pdf() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(RegisterPageLayout());
        writer.setResolution(kPdfResolution);
        writer.setCreator(QStringLiteral("Valdorinka"));
        writer.setTitle(m_heading.fileName.isEmpty() ? kUntitled : m_heading.fileName);
        QPainter painter(&writer);
        Paint(painter, writer);
    }  // the painter ends, and the writer closes the document
    return bytes;
}

std::filesystem::path WithPdfExtension(const std::filesystem::path& name) {
    return AddExtension(name, ".pdf");
}

void WriteRegisterPdf(const std::filesystem::path& path, const RegisterPrintout& printout,
                      const OutputRules& rules) {
    const QByteArray pdf = printout.Pdf();
    ReplaceOutputFile(path,
                      std::span(reinterpret_cast<const unsigned char*>(pdf.constData()),
                                static_cast<std::size_t>(pdf.size())),
                      rules);
}

}  // namespace valdorinka
