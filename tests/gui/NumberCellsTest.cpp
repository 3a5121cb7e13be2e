// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers in the grid at the window's first width: one that fits its column
// shows all its digits, one that does not shows "###" and its whole text as
// the cell's tool tip; a name that does not fit is still cut at the edge.

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "GuiTestSupport.h"
#include "app/CellDelegate.h"
#include "app/ColumnWidths.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

const QColor kBackground(255, 255, 0);
const QColor kInk(255, 0, 0);

// The first and last pixel columns of `area` in `image` with a pixel near
// the ink's colour; {-1, -1} when there is none.
std::pair<int, int> InkSpan(const QImage& image, const QRect& area) {
    std::pair<int, int> span{-1, -1};
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - kInk.red()) + qAbs(pixel.green() - kInk.green()) +
                    qAbs(pixel.blue() - kInk.blue()) <
                90) {
                if (span.first < 0) {
                    span.first = x;
                }
                span.second = x;
                break;
            }
        }
    }
    return span;
}

// The width of the ink of `text` drawn alone in `font`, with room to spare.
int InkWidthAlone(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 40, metrics.height() + 10, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(QPoint(20, 5 + metrics.ascent()), text);
    painter.end();
    const auto span = InkSpan(image, image.rect());
    return span.first < 0 ? 0 : span.second - span.first + 1;
}

// Digits grouped by threes as the grid writes money.
QString Money(const char* digits) {
    return QString::fromLatin1(digits).replace(QLatin1Char(' '), QChar(0x00A0));
}

}  // namespace

class NumberCellsTest : public QObject {
    Q_OBJECT

  private slots:
    void numbersWholeOrHashes_data();
    void numbersWholeOrHashes();
};

void NumberCellsTest::numbersWholeOrHashes_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("largest face value") << int(ColFaceValue) << Money("2 147 483 647") << false;
    QTest::newRow("eight-digit face value") << int(ColFaceValue) << Money("47 483 647") << true;
    QTest::newRow("largest interest") << int(ColInterest) << QStringLiteral("100,00") << false;
    QTest::newRow("two-digit interest") << int(ColInterest) << QStringLiteral("99,99") << true;
    QTest::newRow("largest months") << int(ColMonths) << QStringLiteral("255") << true;
    QTest::newRow("eleven-digit yield") << int(ColYield) << Money("45 634 027 498") << false;
    QTest::newRow("eight-digit yield") << int(ColYield) << Money("56 340 274") << true;
    QTest::newRow("eleven-digit payout") << int(ColPayout) << Money("47 781 511 145") << false;
    // The holding's own tax, among the details, at the width where each column
    // is as wide as at the window's first width.
    QTest::newRow("largest tax") << int(ColTax) << QStringLiteral("100,00") << false;
    QTest::newRow("two-digit tax") << int(ColTax) << QStringLiteral("28,00") << true;
    QTest::newRow("long name") << int(ColName) << QString(40, QLatin1Char('M')) << false;
}

void NumberCellsTest::numbersWholeOrHashes() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, fits);
    WindowFixture window;
    QVERIFY(window.Ready());
    QCOMPARE(window.Form().width(), TForm1::kInitialWidth);
    if (column >= FirstDetailColumn) {
        window.Form().ShowDetails(true);
        window.Form().resize(kDetailedWindowWidth, window.Form().height());
        QTRY_COMPARE(window.Form().width(), kDetailedWindowWidth);
    }
    TStringGrid& grid = window.Grid1();
    grid.SetColors(RgbColor(255, 255, 0), RgbColor(255, 0, 0));
    window.SetCell(column, 1, text.toStdString());
    window.PlaceCursor(ColStart, 5);
    const QImage image = grid.viewport()->grab().toImage();

    const QModelIndex index = grid.model()->index(1, column);
    const QRect cell = grid.visualRect(index);
    const auto ink = InkSpan(image, cell);
    QVERIFY(ink.first >= 0);
    const int inkWidth = ink.second - ink.first + 1;
    const int wholeWidth = InkWidthAlone(text, grid.font());
    // Nothing spills into the next cell.
    QCOMPARE(InkSpan(image, grid.visualRect(grid.model()->index(1, column + 1))).first, -1);

    // The tool tip as a pause of the mouse over the cell asks for it.
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid.viewport(), &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();

    if (fits) {
        // All of it, inside the cell.
        QCOMPARE(inkWidth, wholeWidth);
        QVERIFY(ink.first > cell.left());
        QCOMPARE(tip, QString());
    } else if (column == ColName) {
        // A name is cut at the cell's edge, as before.
        QVERIFY(inkWidth < wholeWidth);
        QVERIFY(ink.second >= cell.right() - 2);
        QCOMPARE(tip, QString());
    } else {
        // "###" in the number's place, the number in the tool tip.
        QCOMPARE(inkWidth, InkWidthAlone(CellDelegate::kTooWide, grid.font()));
        QVERIFY(ink.first > cell.left());
        QCOMPARE(tip, text);
    }
}

QTEST_MAIN(NumberCellsTest)
#include "NumberCellsTest.moc"
