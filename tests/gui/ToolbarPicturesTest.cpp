// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar's pictures read on their buttons on a light and on a dark
// palette: the edge of each picture, as the button draws it, stands apart
// from the button's background by a contrast of 3 to 1 at the least.

#include <QToolButton>
#include <cmath>
#include <map>

#include "GuiTestSupport.h"
#include "app/Pictures.h"

using namespace valdorinka;
using namespace valdorinka::test;

namespace {

// The relative luminance of a colour as WCAG 2 defines it.
double Luminance(const QColor& color) {
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The colour that most of `image`'s pixels have.
QColor MostCommon(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

// The least contrast with `background` among the picture's edge pixels:
// those that differ from the background and have a neighbour that does not.
// How many edge pixels there are goes to `edge`.
double LeastEdgeContrast(const QImage& image, const QColor& background, int& edge) {
    const QRgb plain = background.rgb();
    const auto ink = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
               image.pixel(x, y) != plain;
    };
    double least = 21;
    edge = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (ink(x, y) &&
                (!ink(x - 1, y) || !ink(x + 1, y) || !ink(x, y - 1) || !ink(x, y + 1))) {
                ++edge;
                least = std::min(least, Contrast(image.pixelColor(x, y), background));
            }
        }
    }
    return least;
}

QPalette DarkPalette() {
    QPalette palette;
    const QColor window(0x2b, 0x2b, 0x2b);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
    palette.setColor(QPalette::Mid, QColor(0x24, 0x24, 0x24));
    palette.setColor(QPalette::Dark, QColor(0x1a, 0x1a, 0x1a));
    palette.setColor(QPalette::Shadow, Qt::black);
    return palette;
}

}  // namespace

class ToolbarPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void picturesReadOnTheirButtons_data();
    void picturesReadOnTheirButtons();
};

void ToolbarPicturesTest::picturesReadOnTheirButtons_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light palette") << false;
    QTest::newRow("dark palette") << true;
}

void ToolbarPicturesTest::picturesReadOnTheirButtons() {
    QFETCH(bool, dark);
    const QPalette before = QApplication::palette();
    {
        WindowFixture window;
        QVERIFY(window.Ready());
        // A dark theme chosen while the window is open.
        if (dark) {
            QApplication::setPalette(DarkPalette());
            QApplication::processEvents();
        }
        int pictures = 0;
        for (QToolButton* button : window.Form().findChildren<QToolButton*>()) {
            QAction* action = button->defaultAction();
            if (action == nullptr || !action->property("ImageIndex").isValid()) {
                continue;
            }
            ++pictures;
            action->setEnabled(true);
            const QImage image = button->grab().toImage();
            const QColor background = MostCommon(image);
            QCOMPARE(background.lightness() < 128, dark);
            int edge = 0;
            const double least = LeastEdgeContrast(image, background, edge);
            const QString name = button->objectName();
            QVERIFY2(edge >= 16, qPrintable(name));
            QVERIFY2(least >= 3.0, qPrintable(QStringLiteral("%1: %2").arg(name).arg(least)));
        }
        QCOMPARE(pictures, kToolbarPictureCount);
    }
    QApplication::setPalette(before);
}

QTEST_MAIN(ToolbarPicturesTest)
#include "ToolbarPicturesTest.moc"
