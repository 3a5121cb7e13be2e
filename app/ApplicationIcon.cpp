// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ApplicationIcon.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextStream>

namespace valdorinka {
namespace {

// Every outline and line is 1 unit wide, as the window's pen is: square caps
// and bevelled corners, QPen's defaults, which the SVG names explicitly.
struct Shape {
    enum class Kind {
        Box,   // a rectangle, filled and outlined
        Fill,  // a rectangle, filled, without an outline
        Line,  // from (x, y) to (x + width, y + height)
        Disc,  // the ellipse inside the rectangle, filled and outlined
    };
    Kind kind;
    double x, y, width, height;
    QRgb fill;
    QRgb line;
};

// A register page with a coin in front of it. A line lies on the half units,
// so that it covers whole pixels at 16 x 16.
constexpr Shape kIcon[] = {
    {Shape::Kind::Box, 1.5, 0.5, 11, 14, 0xFFFFFF, 0x304070},
    {Shape::Kind::Fill, 2, 1, 10, 3, 0x3060B0, 0},
    {Shape::Kind::Line, 3, 6.5, 8, 0, 0, 0x9098B0},
    {Shape::Kind::Line, 3, 8.5, 8, 0, 0, 0x9098B0},
    {Shape::Kind::Line, 3, 10.5, 8, 0, 0, 0x9098B0},
    {Shape::Kind::Line, 3, 12.5, 8, 0, 0, 0x9098B0},
    {Shape::Kind::Disc, 8.5, 8.5, 7, 7, 0xF0C030, 0x906810},
};

QString Hex(QRgb rgb) {
    return QColor::fromRgb(rgb).name(QColor::HexRgb);
}

}  // namespace

QImage RenderApplicationIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, size > 16);
    painter.scale(size / 16.0, size / 16.0);
    for (const Shape& shape : kIcon) {
        const QRectF rect(shape.x, shape.y, shape.width, shape.height);
        switch (shape.kind) {
            case Shape::Kind::Box:
                painter.setPen(QPen(QColor::fromRgb(shape.line), 1));
                painter.setBrush(QColor::fromRgb(shape.fill));
                painter.drawRect(rect);
                break;
            case Shape::Kind::Fill:
                painter.fillRect(rect, QColor::fromRgb(shape.fill));
                break;
            case Shape::Kind::Line:
                painter.setPen(QPen(QColor::fromRgb(shape.line), 1));
                painter.drawLine(rect.topLeft(), rect.bottomRight());
                break;
            case Shape::Kind::Disc:
                painter.setPen(QPen(QColor::fromRgb(shape.line), 1));
                painter.setBrush(QColor::fromRgb(shape.fill));
                painter.drawEllipse(rect);
                break;
        }
    }
    painter.end();
    return image;
}

QByteArray ApplicationIconSvg() {
    QString text;
    QTextStream svg(&text);
    const auto n = [](double value) { return QString::number(value); };
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\""
        << " viewBox=\"0 0 16 16\">\n";
    for (const Shape& shape : kIcon) {
        switch (shape.kind) {
            case Shape::Kind::Box:
            case Shape::Kind::Fill:
                svg << "  <rect x=\"" << n(shape.x) << "\" y=\"" << n(shape.y) << "\" width=\""
                    << n(shape.width) << "\" height=\"" << n(shape.height) << "\" fill=\""
                    << Hex(shape.fill) << '"';
                if (shape.kind == Shape::Kind::Box) {
                    svg << " stroke=\"" << Hex(shape.line)
                        << "\" stroke-width=\"1\" stroke-linejoin=\"bevel\"";
                }
                svg << "/>\n";
                break;
            case Shape::Kind::Line:
                svg << "  <line x1=\"" << n(shape.x) << "\" y1=\"" << n(shape.y) << "\" x2=\""
                    << n(shape.x + shape.width) << "\" y2=\"" << n(shape.y + shape.height)
                    << "\" stroke=\"" << Hex(shape.line)
                    << "\" stroke-width=\"1\" stroke-linecap=\"square\"/>\n";
                break;
            case Shape::Kind::Disc:
                svg << "  <ellipse cx=\"" << n(shape.x + shape.width / 2) << "\" cy=\""
                    << n(shape.y + shape.height / 2) << "\" rx=\"" << n(shape.width / 2)
                    << "\" ry=\"" << n(shape.height / 2) << "\" fill=\"" << Hex(shape.fill)
                    << "\" stroke=\"" << Hex(shape.line) << "\" stroke-width=\"1\"/>\n";
                break;
        }
    }
    svg << "</svg>\n";
    svg.flush();
    return text.toUtf8();
}

}  // namespace valdorinka
