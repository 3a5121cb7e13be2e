// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Pictures.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <functional>
#include <map>

#include "app/ApplicationIcon.h"

namespace valdorinka {
namespace {

using Drawing = std::function<void(QPainter&)>;

// The sizes at which a toolbar picture is drawn.
constexpr std::initializer_list<int> kToolbarSizes = {16, 32};

// A pixel that belongs to the picture rather than to what lies behind it.
bool Inked(const QImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           qAlpha(image.pixel(x, y)) >= 128;
}

// A ring of `halo` around the picture: each pixel of the background beside
// it, and each of its own on the image's edge (where nothing of the
// background is left to take the ring), so that its outline stands apart
// from a background as dark as its own outlines.
void DrawHalo(QImage& image, const QColor& halo) {
    const QImage picture = image.copy();
    const QRgb ring = halo.rgba();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool onEdge =
                x == 0 || y == 0 || x == picture.width() - 1 || y == picture.height() - 1;
            if (Inked(picture, x, y)) {
                if (onEdge) {
                    image.setPixel(x, y, ring);
                }
                continue;
            }
            bool besideInk = false;
            for (int dy = -1; dy <= 1 && !besideInk; ++dy) {
                for (int dx = -1; dx <= 1 && !besideInk; ++dx) {
                    besideInk = Inked(picture, x + dx, y + dy);
                }
            }
            if (besideInk) {
                image.setPixel(x, y, ring);
            }
        }
    }
}

// Draws on a 16 x 16 grid of units, at each size the icon offers. A line of
// width 1 lies on the half units, so that it covers whole pixels at 16. An
// invalid `halo` draws none.
QIcon Render(const Drawing& draw, std::initializer_list<int> sizes, const QColor& halo = {}) {
    QIcon icon;
    for (const int size : sizes) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, size > 16);
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        painter.end();
        if (halo.isValid()) {
            DrawHalo(image, halo);
        }
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The ring that a toolbar picture needs on `palette`'s buttons: none on a
// light one; on a dark one, where the pictures' dark outlines and blues
// would vanish, the light text colour of the palette.
QColor HaloFor(const QPalette& palette) {
    const QColor background = palette.color(QPalette::Button);
    const QColor text = palette.color(QPalette::ButtonText);
    return background.lightness() < 128 && text.lightness() > background.lightness() ? text
                                                                                     : QColor();
}

// A toolbar picture drawn for the application's palette at the time it is
// shown, so that a dark theme, at start or chosen later, gets pictures with
// their light ring.
class ToolbarPictureEngine : public QIconEngine {
  public:
    explicit ToolbarPictureEngine(Drawing draw) : m_draw(std::move(draw)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Current().pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Current().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Current().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Current().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new ToolbarPictureEngine(m_draw); }

  private:
    const QIcon& Current() {
        const QColor halo = HaloFor(QGuiApplication::palette());
        const QRgb key = halo.isValid() ? halo.rgba() : 0;
        const auto found = m_drawn.find(key);
        if (found != m_drawn.end()) {
            return found->second;
        }
        return m_drawn.emplace(key, Render(m_draw, kToolbarSizes, halo)).first->second;
    }

    Drawing m_draw;
    // The picture for each halo colour it has been shown with; 0: none.
    std::map<QRgb, QIcon> m_drawn;
};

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

QIcon ToolbarPicture(int index) {
    static const Drawing kPictures[kToolbarPictureCount] = {
        OpenFolder, Floppy, InsertRow, ClearRow,     DeleteRow,
        Calculator, Sigma,  Coins,     DuplicateRow, Calendar,
    };
    if (index < 0 || index >= kToolbarPictureCount) {
        return {};
    }
    return QIcon(new ToolbarPictureEngine(kPictures[index]));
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
