// SPDX-License-Identifier: GPL-3.0-or-later
// The icon that the desktop shows for the installed program is the window's
// own: the icon theme's PNGs have the pixels of the window's icon at every
// size that it offers, and the SVG describes the same drawing.

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QTest>
#include <QXmlStreamReader>

#include "app/ApplicationIcon.h"
#include "app/Pictures.h"

namespace {

// "0 pixels differ" when the images are alike; the count otherwise.
QString Difference(const QImage& expected, const QImage& actual) {
    // Compared first, because the loop below runs over the expected image's size and would read
    // outside a smaller actual one.
    if (expected.size() != actual.size()) {
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(expected.width())
            .arg(expected.height())
            .arg(actual.width())
            .arg(actual.height());
    }
    // One common format makes the pixels comparable. Premultiplied, a fully transparent pixel is
    // zero in every channel, so a colour hidden under zero alpha is no difference.
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    // The callers compare this text literally with "0 pixels differ", so a change of wording has
    // to be made in both tests too.
    return QStringLiteral("%1 pixels differ").arg(differing);
}

double Number(const QXmlStreamAttributes& attributes, const char* name) {
    bool ok = false;
    const double value = attributes.value(QLatin1String(name)).toDouble(&ok);
    if (!ok) {
        qWarning("attribute %s is not a number", name);
    }
    return value;
}

// The SVG painted by the rules of SVG for the elements and attributes that
// the icon uses: rect, line and ellipse with fill, stroke, stroke-width,
// stroke-linecap and stroke-linejoin. An element or attribute outside these
// fails, so that the SVG can't say more than is checked here.
bool PaintSvg(const QByteArray& svg, int size, QImage& image, QString& problem) {
    // Each shape is painted as soon as its start tag is read, so document order is painting order.
    // On false, problem holds the reason and the image may be painted in part.
    image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // At 16 pixels one unit of the view box is one pixel and the edges stay hard; larger sizes are
    // smoothed. The comparison is exact, so this threshold affects the result.
    painter.setRenderHint(QPainter::Antialiasing, size > 16);
    QXmlStreamReader xml(svg);
    // Attributes are listed per element: stroke-linejoin passes on a rect but fails on a line.
    const QHash<QString, QStringList> known = {
        {QStringLiteral("svg"), {"xmlns", "width", "height", "viewBox"}},
        {QStringLiteral("rect"),
         {"x", "y", "width", "height", "fill", "stroke", "stroke-width", "stroke-linejoin"}},
        {QStringLiteral("line"),
         {"x1", "y1", "x2", "y2", "stroke", "stroke-width", "stroke-linecap"}},
        {QStringLiteral("ellipse"), {"cx", "cy", "rx", "ry", "fill", "stroke", "stroke-width"}},
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QString name = xml.name().toString();
        const QXmlStreamAttributes a = xml.attributes();
        if (!known.contains(name)) {
            problem = QStringLiteral("element %1").arg(name);
            return false;
        }
        for (const QXmlStreamAttribute& attribute : a) {
            // The qualified name keeps a prefix, so a prefixed attribute doesn't pass as its plain
            // namesake.
            if (!known[name].contains(attribute.qualifiedName().toString())) {
                problem = QStringLiteral("attribute %1 of %2").arg(attribute.qualifiedName(), name);
                return false;
            }
        }
        if (name == QLatin1String("svg")) {
            // The scale below divides by 16, which is right for this view box alone.
            if (a.value(QLatin1String("viewBox")) != QLatin1String("0 0 16 16")) {
                problem = QStringLiteral("view box %1").arg(a.value(QLatin1String("viewBox")));
                return false;
            }
            // Holds for all shapes that follow: at size 48 the factor is 3, so a stroke of width 1
            // becomes 3 pixels wide.
            painter.scale(size / 16.0, size / 16.0);
            continue;
        }
        // SVG's defaults: a black fill, no stroke, width 1, butt caps, mitred corners.
        const QString fill = a.hasAttribute(QLatin1String("fill"))
                                 ? a.value(QLatin1String("fill")).toString()
                                 : QStringLiteral("#000000");
        // Without a stroke attribute the pen stays off, even if a stroke-width is given.
        QPen pen(Qt::NoPen);
        if (a.hasAttribute(QLatin1String("stroke"))) {
            pen = QPen(
                QColor(a.value(QLatin1String("stroke")).toString()),
                a.hasAttribute(QLatin1String("stroke-width")) ? Number(a, "stroke-width") : 1.0);
            // A missing attribute reads as empty and ends in the last branch, SVG's default. Cap
            // and join must both be set, because QPen itself starts with square caps and bevelled
            // joins.
            const auto cap = a.value(QLatin1String("stroke-linecap"));
            pen.setCapStyle(cap == QLatin1String("square")  ? Qt::SquareCap
                            : cap == QLatin1String("round") ? Qt::RoundCap
                                                            : Qt::FlatCap);
            const auto join = a.value(QLatin1String("stroke-linejoin"));
            pen.setJoinStyle(join == QLatin1String("bevel")   ? Qt::BevelJoin
                             : join == QLatin1String("round") ? Qt::RoundJoin
                                                              : Qt::SvgMiterJoin);
        }
        painter.setPen(pen);
        // "none" is not a colour name, so it has to be caught before QColor parses it.
        painter.setBrush(fill == QLatin1String("none") ? QBrush(Qt::NoBrush)
                                                       : QBrush(QColor(fill)));
        if (name == QLatin1String("rect")) {
            const QRectF rect(Number(a, "x"), Number(a, "y"), Number(a, "width"),
                              Number(a, "height"));
            // Without an outline just the area is filled. Otherwise the stroke is centred on the
            // edge: with width 1 at x = 2.5 it covers 2 to 3.
            if (pen.style() == Qt::NoPen) {
                painter.fillRect(rect, painter.brush());
            } else {
                painter.drawRect(rect);
            }
        } else if (name == QLatin1String("line")) {
            painter.drawLine(QPointF(Number(a, "x1"), Number(a, "y1")),
                             QPointF(Number(a, "x2"), Number(a, "y2")));
        } else {
            // What remains here is an ellipse, since the table has turned away every other name.
            // Qt's overload takes a centre and two radii, just as SVG does.
            painter.drawEllipse(QPointF(Number(a, "cx"), Number(a, "cy")), Number(a, "rx"),
                                Number(a, "ry"));
        }
    }
    // A syntax error also ends the loop, as atEnd is then true, so broken XML shows up only here.
    if (xml.hasError()) {
        problem = xml.errorString();
        return false;
    }
    return true;
}

}  // namespace

// Both tests measure against RenderApplicationIcon, one the window's icon and the other the
// painted SVG, so if both pass, the three agree.
class IconMatchTest : public QObject {
    Q_OBJECT

  private slots:
    void pngsAreTheWindowsIcon();
    void svgIsTheSameDrawing();
};

void IconMatchTest::pngsAreTheWindowsIcon() {
    const QIcon window = valdorinka::ApplicationIcon();
    const QList<QSize> sizes = window.availableSizes();
    // With no sizes the loop would compare nothing and the test would pass.
    QVERIFY(!sizes.isEmpty());
    for (const QSize& size : sizes) {
        // The renderer takes a single edge length, so the comparison makes sense for square sizes
        // only.
        QCOMPARE(size.width(), size.height());
        const QImage theme = valdorinka::RenderApplicationIcon(size.width());
        const QString difference = Difference(window.pixmap(size).toImage(), theme);
        QVERIFY2(difference == QLatin1String("0 pixels differ"),
                 qPrintable(QStringLiteral("at %1 pixels: %2").arg(size.width()).arg(difference)));
    }
}

void IconMatchTest::svgIsTheSameDrawing() {
    const QByteArray svg = valdorinka::ApplicationIconSvg();
    // The factors are whole numbers, 1, 3 and 16, and the sizes cover both the hard-edged and the
    // smoothed painting.
    for (const int size : {16, 48, 256}) {
        QImage painted;
        QString problem;
        // An unknown element or broken XML is reported by its own message, before an incomplete
        // picture could fail as a mere pixel count.
        QVERIFY2(PaintSvg(svg, size, painted, problem), qPrintable(problem));
        const QString difference = Difference(valdorinka::RenderApplicationIcon(size), painted);
        QVERIFY2(difference == QLatin1String("0 pixels differ"),
                 qPrintable(QStringLiteral("at %1 pixels: %2").arg(size).arg(difference)));
    }
}

// QPixmap needs a GUI application object, which the macro's main creates before the slots run.
QTEST_MAIN(IconMatchTest)
#include "IconMatchTest.moc"
