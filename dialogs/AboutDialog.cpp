// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/AboutDialog.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "dialogs/DialogLook.h"

namespace valdorinka {
namespace {

constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignTop;

// A rule along the bottom edge of its place: a shadow line over a highlight
// line, so that it looks cut into the panel.
class BottomRule : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int bottom = height() - 1;
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, bottom - 1, width() - 1, bottom - 1);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, bottom, width() - 1, bottom);
    }
};

// The 16 colours of the classic VGA palette.
const QList<QRgb>& Palette16() {
    static const QList<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return colours;
}

// Our own picture, 100 x 100 in 16 colours: a certificate with a percent sign
// and a stack of coins in front of it. Drawn without antialiasing, so that
// every pixel keeps one of the 16 colours.
QPixmap AboutPicture() {
    const QColor navy(0, 0, 128), teal(0, 128, 128), white(255, 255, 255), grey(128, 128, 128),
        silver(192, 192, 192), yellow(255, 255, 0), olive(128, 128, 0), red(255, 0, 0),
        maroon(128, 0, 0), black(0, 0, 0);
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(teal);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The certificate, with a shadow and a double border.
    painter.fillRect(QRect(13, 9, 64, 76), black);
    painter.fillRect(QRect(10, 6, 64, 76), white);
    painter.setPen(navy);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(12, 8, 59, 71));
    painter.drawRect(QRect(14, 10, 55, 67));
    painter.fillRect(QRect(16, 12, 52, 9), navy);
    // The percent sign.
    painter.setPen(QPen(navy, 3));
    painter.drawLine(QPoint(50, 27), QPoint(32, 51));
    painter.setPen(navy);
    painter.setBrush(navy);
    painter.drawEllipse(QRect(29, 27, 8, 8));
    painter.drawEllipse(QRect(45, 43, 8, 8));
    painter.setBrush(white);
    painter.drawEllipse(QRect(31, 29, 4, 4));
    painter.drawEllipse(QRect(47, 45, 4, 4));
    // The printed lines.
    for (int y = 58; y <= 70; y += 4) {
        painter.fillRect(QRect(19, y, y == 70 ? 20 : 46, 2), grey);
    }
    // The seal.
    painter.setPen(maroon);
    painter.setBrush(red);
    painter.drawEllipse(QRect(18, 66, 12, 12));

    // The coins, from the bottom of the stack up.
    painter.setPen(olive);
    for (int i = 0; i < 5; ++i) {
        const int top = 82 - 6 * i;
        painter.setBrush(olive);
        painter.drawEllipse(QRect(52, top + 3, 40, 14));
        painter.setBrush(yellow);
        painter.drawEllipse(QRect(52, top, 40, 14));
    }
    painter.setPen(silver);
    painter.drawLine(QPoint(62, 59), QPoint(72, 57));
    painter.end();

    return QPixmap::fromImage(image.convertToFormat(QImage::Format_Indexed8, Palette16()));
}

}  // namespace

TForm4::TForm4(Prompts& prompts, const AboutDetails& details, QWidget* parent)
    : QDialog(parent), m_details(details), m_prompts(prompts) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Névjegy"));
    SetUpFixedDialog(*this, QSize(241, 152));

    // Outer bevel lowered, inner raised: a groove around the whole box.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);
    panel->setGeometry(0, 0, 241, 152);

    QLabel* title = PlaceLabel(panel, "Label1", QRect(8, 5, 225, 17), kCentred,
                               QStringLiteral("Valdorinka V1.01"));
    QFont titleFont = DialogFont();
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* rule = new BottomRule(panel);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setGeometry(5, 33, 229, 9);

    QLabel* picture = PlaceLabel(panel, "Image1", QRect(5, 46, 100, 100), Qt::AlignCenter);
    picture->setPixmap(AboutPicture());
    picture->setAccessibleName(QStringLiteral("Valdorinka-jelkép: értékpapír és pénzérmék"));

    QLabel* maker =
        PlaceLabel(panel, "Label3", QRect(112, 48, 121, 17), kCentred, m_details.makerName);
    QFont makerFont = DialogFont();
    makerFont.setBold(true);
    maker->setFont(makerFont);

    m_webAddress =
        PlaceLabel(panel, "Label4", QRect(112, 72, 121, 17), kCentred, m_details.webAddress);
    QFont linkFont = DialogFont();
    linkFont.setUnderline(true);
    m_webAddress->setFont(linkFont);
    QPalette linkPalette = m_webAddress->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_webAddress->setPalette(linkPalette);
    m_webAddress->setCursor(Qt::PointingHandCursor);
    m_webAddress->installEventFilter(this);

    m_email = PlaceLabel(panel, "Label5", QRect(112, 96, 121, 17), kCentred, m_details.email);
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* copy = m_popupMenu->addAction(QStringLiteral("Másol"));
    copy->setObjectName(QStringLiteral("Msol1"));
    connect(copy, &QAction::triggered, this, &TForm4::Msol1Click);
    m_email->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_email, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_popupMenu->popup(m_email->mapToGlobal(pos)); });

    m_close = PlaceButton(panel, "Button1", QRect(136, 120, 75, 25), QStringLiteral("Bezár"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm4::Label4Click() {
    m_prompts.OpenUrl(m_details.homePage);
}

void TForm4::Msol1Click() {
    QGuiApplication::clipboard()->setText(m_email->text(), QClipboard::Clipboard);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_webAddress && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            m_webAddress->rect().contains(mouse->position().toPoint())) {
            Label4Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm4::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
