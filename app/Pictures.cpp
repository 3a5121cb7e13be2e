// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "app/ApplicationIcon.h"

namespace valdorinka {
namespace {

using Drawing = std::function<void(QPainter&)>;

// Draws on a 16 x 16 grid of units, at each size the icon offers. A line of
// width 1 lies on the half units, so that it covers whole pixels at 16.
QIcon Render(const Drawing& draw, std::initializer_list<int> sizes) {
    QIcon icon;
    for (const int size : sizes) {
        QPixmap pixmap(size, size);
        // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        // At 16 the scale is 1 and lines on half units already fill whole pixels; larger sizes
        // smooth their slanted and curved edges.
        painter.setRenderHint(QPainter::Antialiasing, size > 16);
        // The pens scale too: at 32 the factor is 2, so a line of width 1 comes out 2 pixels wide.
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        // Painting must end before the icon takes the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

const QColor kOutline(0x40, 0x40, 0x40);

void Box(QPainter& p, QRectF rect, const QColor& fill, const QColor& line = kOutline) {
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    p.drawRect(rect);
}

// Three rows of a table; `marked` (0 to 2) is drawn in `markFill`.
void Rows(QPainter& p, int marked, const QColor& markFill) {
    for (int row = 0; row < 3; ++row) {
        // Rows are as high as their spacing, 4, so neighbours share one border line: the edges lie
        // at 2.5, 6.5, 10.5 and 14.5. The units left of 4 stay free for a sign.
        const QRectF rect(4.5, 2.5 + row * 4, 11, 4);
        Box(p, rect, row == marked ? markFill : QColor(Qt::white), QColor(0x60, 0x60, 0x60));
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
        // The pen's default square cap adds half a unit at each end, so the divider just meets the
        // borders: in row 0 it covers 3 to 6.
        p.drawLine(QPointF(8.5, rect.top() + 1), QPointF(8.5, rect.bottom() - 1));
    }
}

void OpenFolder(QPainter& p) {
    Box(p, QRectF(1.5, 3.5, 5, 2), QColor(0xE8, 0xB8, 0x40));
    // Drawn after the tab, so that it hides the tab's lower edge.
    Box(p, QRectF(1.5, 4.5, 12, 9), QColor(0xE8, 0xB8, 0x40));
    QPainterPath flap;
    flap.moveTo(3.5, 7.5);
    flap.lineTo(15.5, 7.5);
    flap.lineTo(13.5, 13.5);
    flap.lineTo(1.5, 13.5);
    flap.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0xF8, 0xD8, 0x70));
    p.drawPath(flap);
}

void Floppy(QPainter& p) {
    Box(p, QRectF(1.5, 1.5, 13, 13), QColor(0x30, 0x50, 0xA0));
    Box(p, QRectF(4.5, 1.5, 7, 5), QColor(0xD0, 0xD0, 0xD0));
    p.fillRect(QRectF(9, 2, 2, 4), QColor(0x30, 0x50, 0xA0));
    Box(p, QRectF(3.5, 8.5, 9, 6), Qt::white);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
    p.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
}

// Two bars crossing at (2.5, 8), beside the middle row. The right end covers the table's left
// border, so this is drawn after Rows.
void Plus(QPainter& p, const QColor& color) {
    p.fillRect(QRectF(0, 7, 5, 2), color);
    p.fillRect(QRectF(1.5, 5.5, 2, 5), color);
}

void InsertRow(QPainter& p) {
    Rows(p, 1, QColor(0xD8, 0xF0, 0xD0));
    Plus(p, QColor(0x20, 0x90, 0x20));
}

void ClearRow(QPainter& p) {
    Rows(p, 1, Qt::white);
    // An eraser across the middle row.
    QPainterPath eraser;
    eraser.moveTo(4.5, 9.5);
    eraser.lineTo(8.5, 5.5);
    eraser.lineTo(12.5, 9.5);
    eraser.lineTo(8.5, 13.5);
    eraser.closeSubpath();
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0xF0, 0x90, 0xA0));
    p.drawPath(eraser);
}

void DeleteRow(QPainter& p) {
    Rows(p, 1, QColor(0xF8, 0xD0, 0xD0));
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
    p.drawLine(QPointF(0.5, 6), QPointF(4.5, 10));
    p.drawLine(QPointF(0.5, 10), QPointF(4.5, 6));
}

void Calculator(QPainter& p) {
    Box(p, QRectF(2.5, 0.5, 11, 15), QColor(0xB0, 0xB8, 0xC0));
    Box(p, QRectF(4.5, 2.5, 7, 3), QColor(0xC8, 0xE8, 0xC0));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Keys are 2 units wide at a spacing of 3, so columns start at 4, 7 and 10; the last
            // key, at (10, 13), gets its own colour.
            p.fillRect(QRectF(4 + column * 3, 7 + row * 3, 2, 2), row == 2 && column == 2
                                                                      ? QColor(0xD0, 0x50, 0x20)
                                                                      : QColor(0x40, 0x40, 0x50));
        }
    }
}

void Sigma(QPainter& p) {
    QPainterPath sigma;
    sigma.moveTo(12.5, 4.5);
    sigma.lineTo(12.5, 2.5);
    sigma.lineTo(3.5, 2.5);
    sigma.lineTo(8.5, 8);
    sigma.lineTo(3.5, 13.5);
    sigma.lineTo(12.5, 13.5);
    sigma.lineTo(12.5, 11.5);
    p.setPen(QPen(QColor(0x20, 0x30, 0x90), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The path is open, but a brush would still fill it as if it were closed.
    p.setBrush(Qt::NoBrush);
    p.drawPath(sigma);
}

void Coins(QPainter& p) {
    const QColor gold(0xF0, 0xC0, 0x30);
    const QColor rim(0x90, 0x68, 0x10);
    for (int coin = 0; coin < 3; ++coin) {
        // The stack grows upwards, with tops at 11.5, 8.5 and 5.5.
        Box(p, QRectF(2.5, 11.5 - coin * 3, 9, 3), gold, rim);
    }
    p.setPen(QPen(rim, 1));
    p.setBrush(gold);
    p.drawEllipse(QRectF(8.5, 1.5, 7, 7));
    p.setPen(QPen(rim, 1));
    p.drawLine(QPointF(12, 3), QPointF(12, 7));
}

void DuplicateRow(QPainter& p) {
    Rows(p, 0, QColor(0xD0, 0xE0, 0xF8));
    // Rows marks only one row, so the second is tinted here, inside its borders.
    p.fillRect(QRectF(5, 7, 10, 3), QColor(0xD0, 0xE0, 0xF8));
    // A blue arrow down from the first row into the second.
    p.setPen(QPen(QColor(0x20, 0x50, 0xC0), 1));
    p.setBrush(QColor(0x20, 0x50, 0xC0));
    p.drawLine(QPointF(2.5, 3), QPointF(2.5, 9));
    QPainterPath head;
    head.moveTo(0.5, 8.5);
    head.lineTo(4.5, 8.5);
    head.lineTo(2.5, 11.5);
    head.closeSubpath();
    p.drawPath(head);
}

void Calendar(QPainter& p) {
    Box(p, QRectF(1.5, 2.5, 13, 12), Qt::white);
    p.fillRect(QRectF(2, 3, 12, 3), QColor(0xC0, 0x30, 0x30));
    p.setPen(QPen(kOutline, 1));
    p.drawLine(QPointF(4.5, 1), QPointF(4.5, 4));
    p.drawLine(QPointF(11.5, 1), QPointF(11.5, 4));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Cells step by 3 across and 2.5 down, so the last row ends at 13.5, above the border;
            // the green one lies at (9, 9.5).
            p.fillRect(
                QRectF(3 + column * 3, 7 + row * 2.5, 2, 1.5),
                row == 1 && column == 2 ? QColor(0x20, 0x90, 0x20) : QColor(0x90, 0x90, 0x90));
        }
    }
}

}  // namespace

// The index is the position in the table, from 0 for the folder to 9 for the calendar; any other
// gives a null icon. Each call renders anew, and QPixmap needs the QGuiApplication to exist.
QIcon ToolbarPicture(int index) {
    // An entry left out would be an empty function, which throws when Render calls it.
    static const Drawing kPictures[kToolbarPictureCount] = {
        OpenFolder, Floppy, InsertRow, ClearRow,     DeleteRow,
        Calculator, Sigma,  Coins,     DuplicateRow, Calendar,
    };
    if (index < 0 || index >= kToolbarPictureCount) {
        return {};
    }
    return Render(kPictures[index], {16, 32});
}

QIcon ApplicationIcon() {
    // One drawing serves the window and the installed icon theme.
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        icon.addPixmap(QPixmap::fromImage(RenderApplicationIcon(size)));
    }
    return icon;
}

}  // namespace valdorinka
