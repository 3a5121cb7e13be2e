// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/PrintPreview.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "dialogs/DialogLook.h"
#include "dialogs/Prompts.h"

namespace valdorinka {
namespace {

// Around the pages and between two of them, in screen pixels.
constexpr qreal kMargin = 12;
constexpr qreal kSpacing = 12;
// The shadow below and right of a sheet.
constexpr qreal kShadow = 3;
// One zoom step: a key press, a button, a notch of the wheel.
constexpr qreal kZoomStep = 1.25;

}  // namespace

PrintPageView::PrintPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("PrintPages"));
    setAccessibleName(QStringLiteral("Oldalak"));
    setFocusPolicy(Qt::StrongFocus);
    // Always there, so that fitting the width never makes it come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PrintPageView::SetDocument(QPrinter* printer, const PagedDocument* document) {
    m_printer = printer;
    m_document = document;
    m_painted.clear();
    m_fit = Fit::Width;
    m_current = 0;
    horizontalScrollBar()->setValue(0);
    Relayout();
}

qreal PrintPageView::Scale() const {
    return m_printer != nullptr ? m_zoom * viewport()->logicalDpiX() / m_printer->resolution() : 0;
}

QSizeF PrintPageView::PaperOnScreen() const {
    return m_printer != nullptr ? m_printer->paperRect(QPrinter::DevicePixel).size() *
                                      (qreal(viewport()->logicalDpiX()) / m_printer->resolution())
                                : QSizeF();
}

QSizeF PrintPageView::SheetOnScreen() const {
    return PaperOnScreen() * m_zoom;
}

qreal PrintPageView::ContentHeight() const {
    const qreal sheet = SheetOnScreen().height();
    return 2 * kMargin + m_pageCount * sheet + (m_pageCount - 1) * kSpacing;
}

QRect PrintPageView::SheetRect(int index) const {
    const QSizeF sheet = SheetOnScreen();
    const qreal room = viewport()->width();
    const qreal left = sheet.width() + 2 * kMargin <= room
                           ? (room - sheet.width()) / 2
                           : kMargin - horizontalScrollBar()->value();
    const qreal top = kMargin + index * (sheet.height() + kSpacing) - verticalScrollBar()->value();
    return {int(std::floor(left)), int(std::floor(top)), int(std::lround(sheet.width())),
            int(std::lround(sheet.height()))};
}

std::pair<int, int> PrintPageView::PagesIn(const QRect& area) const {
    const qreal step = SheetOnScreen().height() + kSpacing;
    if (m_pageCount == 0 || step <= 0) {
        return {0, -1};
    }
    const qreal top = verticalScrollBar()->value() - kMargin - kShadow;
    const int first = std::clamp(int((top + area.top()) / step), 0, m_pageCount - 1);
    const int last = std::clamp(int((top + area.bottom()) / step), 0, m_pageCount - 1);
    return {first, last};
}

void PrintPageView::SetZoomValue(qreal zoom) {
    if (zoom == m_zoom) {
        return;
    }
    m_zoom = zoom;
    m_sheets.clear();
    emit ZoomChanged(m_zoom);
}

void PrintPageView::FitZoom() {
    const QSizeF paper = PaperOnScreen();
    if (m_fit == Fit::None || paper.isEmpty()) {
        return;
    }
    qreal zoom = (viewport()->width() - 2 * kMargin) / paper.width();
    if (m_fit == Fit::Page) {
        zoom = std::min(zoom, (viewport()->height() - 2 * kMargin) / paper.height());
    }
    SetZoomValue(std::clamp(zoom, kMinZoom, kMaxZoom));
}

void PrintPageView::UpdateScrollBars() {
    const QSizeF sheet = SheetOnScreen();
    const int height = viewport()->height();
    const int width = viewport()->width();
    verticalScrollBar()->setPageStep(height);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(ContentHeight())) - height));
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setRange(
        0, std::max(0, int(std::ceil(sheet.width() + 2 * kMargin)) - width));
}

void PrintPageView::NoteCurrentPage() {
    if (m_pageCount == 0) {
        return;
    }
    const QScrollBar* bar = verticalScrollBar();
    int page = 1;
    if (bar->value() >= bar->maximum() && bar->maximum() > 0) {
        page = m_pageCount;
    } else if (bar->value() > 0) {
        const qreal middle = bar->value() + viewport()->height() / 2.0 - kMargin;
        const qreal step = SheetOnScreen().height() + kSpacing;
        page = std::clamp(int(middle / step) + 1, 1, m_pageCount);
    }
    if (page != m_current) {
        m_current = page;
        emit CurrentPageChanged(m_current);
    }
}

void PrintPageView::ShowPage(int number) {
    if (m_pageCount == 0) {
        return;
    }
    number = std::clamp(number, 1, m_pageCount);
    const qreal step = SheetOnScreen().height() + kSpacing;
    // Rounded up, so that no sliver of the page before is left to draw.
    verticalScrollBar()->setValue(int(std::ceil((number - 1) * step)));
    if (number != m_current) {
        m_current = number;
        emit CurrentPageChanged(m_current);
    }
}

void PrintPageView::Refit() {
    const int page = m_current;
    FitZoom();
    UpdateScrollBars();
    viewport()->update();
    if (m_fit != Fit::None) {
        ShowPage(page);
    }
}

void PrintPageView::SetFit(Fit fit) {
    m_fit = fit;
    Refit();
}

void PrintPageView::SetZoom(qreal zoom) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    m_fit = Fit::None;
    if (zoom == m_zoom) {
        return;
    }
    // The point at the middle of the view stays where it is on its page.
    QScrollBar* bar = verticalScrollBar();
    const qreal middle = (bar->value() + viewport()->height() / 2.0) / ContentHeight();
    SetZoomValue(zoom);
    UpdateScrollBars();
    bar->setValue(int(std::lround(middle * ContentHeight() - viewport()->height() / 2.0)));
    viewport()->update();
}

void PrintPageView::Relayout() {
    const int page = std::max(1, m_current);
    m_sheets.clear();
    m_pageCount = m_document != nullptr ? std::max(1, m_document->PageCount(*m_printer)) : 0;
    FitZoom();
    UpdateScrollBars();
    ShowPage(page);
    viewport()->update();
    emit LayoutChanged();
}

const QImage& PrintPageView::SheetPicture(int index) {
    const qreal ratio = viewport()->devicePixelRatio();
    const QSize size = SheetRect(index).size() * ratio;
    const auto kept = std::find_if(m_sheets.begin(), m_sheets.end(), [&](const Sheet& sheet) {
        return sheet.index == index && sheet.picture.size() == size;
    });
    if (kept != m_sheets.end()) {
        std::rotate(m_sheets.begin(), kept, kept + 1);
        return m_sheets.front().picture;
    }
    // Opaque, as the window is: copied to it without blending.
    QImage picture(size, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        const qreal scale = Scale();
        painter.translate(m_printer->pageRect(QPrinter::DevicePixel).topLeft() * scale);
        painter.scale(scale, scale);
        m_document->PaintPage(painter, *m_printer, index + 1);
    }
    if (m_sheets.size() >= kSheetsKept) {
        m_sheets.pop_back();
    }
    m_sheets.insert(m_sheets.begin(), Sheet{index, std::move(picture)});
    return m_sheets.front().picture;
}

void PrintPageView::DrawPagesInView() {
    if (m_document == nullptr) {
        return;
    }
    const auto [first, last] = PagesIn(viewport()->rect());
    for (int index = first; index <= last; ++index) {
        if (SheetRect(index).intersects(viewport()->rect())) {
            SheetPicture(index);
        }
    }
}

void PrintPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().color(QPalette::Dark));
    m_painted.clear();
    if (m_document == nullptr) {
        return;
    }
    const auto [first, last] = PagesIn(exposed);
    for (int index = first; index <= last; ++index) {
        const QRect sheet = SheetRect(index);
        if (!sheet.adjusted(0, 0, int(kShadow), int(kShadow)).intersects(exposed)) {
            continue;
        }
        painter.fillRect(sheet.translated(int(kShadow), int(kShadow)),
                         palette().color(QPalette::Shadow));
        if (!sheet.intersects(exposed)) {
            continue;
        }
        painter.drawImage(sheet.topLeft(), SheetPicture(index));
        m_painted.push_back(index + 1);
    }
}

void PrintPageView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // Queued: it runs once the window has been handed to the window system,
    // while that maps it, so the first frame only copies the pages.
    QMetaObject::invokeMethod(this, &PrintPageView::DrawPagesInView, Qt::QueuedConnection);
}

void PrintPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Refit();
}

void PrintPageView::scrollContentsBy(int, int) {
    viewport()->update();
    NoteCurrentPage();
}

void PrintPageView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Home:
            ShowPage(1);
            return;
        case Qt::Key_End:
            ShowPage(m_pageCount);
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

void PrintPageView::wheelEvent(QWheelEvent* event) {
    if ((event->modifiers() & Qt::ControlModifier) == 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0) {
        SetZoom(m_zoom * std::pow(kZoomStep, notches));
    }
    event->accept();
}

namespace {

QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text,
                        const QString& accessibleName = {}) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    // Without a text it shows its arrow.
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // Reached by Tab; a click leaves the focus on the pages.
    button->setFocusPolicy(Qt::TabFocus);
    if (!accessibleName.isEmpty()) {
        button->setAccessibleName(accessibleName);
        button->setToolTip(accessibleName);
    }
    return button;
}

QFrame* Separator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

PrintPreviewDialog::PrintPreviewDialog(Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts) {
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("Nyomtatási kép"));
    setFont(DialogFont());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // Created in screen order, which is the order of Tab.
    auto* print = ToolButton(this, "Print", QStringLiteral("Nyomtatás..."));
    print->setShortcut(QKeySequence::Print);
    auto* setup = ToolButton(this, "PageSetup", QStringLiteral("Oldalbeállítás..."));
    m_portrait = ToolButton(this, "Portrait", QStringLiteral("Álló"));
    m_landscape = ToolButton(this, "Landscape", QStringLiteral("Fekvő"));
    // Checked as the printer stands; each is a stop of Tab of its own.
    m_portrait->setCheckable(true);
    m_landscape->setCheckable(true);
    m_fitWidth = ToolButton(this, "FitWidth", QStringLiteral("Teljes szélesség"));
    m_fitPage = ToolButton(this, "FitPage", QStringLiteral("Teljes oldal"));
    m_fitWidth->setCheckable(true);
    m_fitPage->setCheckable(true);
    auto* zoomOut = ToolButton(this, "ZoomOut", QStringLiteral("−"), QStringLiteral("Kicsinyítés"));
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    m_zoom = new QSpinBox(this);
    m_zoom->setObjectName(QStringLiteral("Zoom"));
    m_zoom->setAccessibleName(QStringLiteral("Nagyítás mértéke"));
    m_zoom->setRange(int(PrintPageView::kMinZoom * 100), int(PrintPageView::kMaxZoom * 100));
    m_zoom->setSingleStep(10);
    m_zoom->setSuffix(QStringLiteral("%"));
    m_zoom->setKeyboardTracking(false);
    auto* zoomIn = ToolButton(this, "ZoomIn", QStringLiteral("+"), QStringLiteral("Nagyítás"));
    zoomIn->setShortcut(QKeySequence::ZoomIn);
    auto* close = new QPushButton(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("Close"));
    close->setAutoDefault(false);

    m_pages = new PrintPageView(this);

    m_previous = ToolButton(this, "Previous", QString(), QStringLiteral("Előző oldal"));
    m_previous->setArrowType(Qt::LeftArrow);
    auto* pageLabel = new QLabel(QStringLiteral("&Oldal:"), this);
    m_page = new QSpinBox(this);
    m_page->setObjectName(QStringLiteral("Page"));
    m_page->setAccessibleName(QStringLiteral("Oldal"));
    m_page->setKeyboardTracking(false);
    pageLabel->setBuddy(m_page);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName(QStringLiteral("PageCount"));
    m_next = ToolButton(this, "Next", QString(), QStringLiteral("Következő oldal"));
    m_next->setArrowType(Qt::RightArrow);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    tools->addWidget(print);
    tools->addWidget(setup);
    tools->addWidget(Separator(this));
    tools->addWidget(m_portrait);
    tools->addWidget(m_landscape);
    tools->addWidget(Separator(this));
    tools->addWidget(m_fitWidth);
    tools->addWidget(m_fitPage);
    tools->addWidget(zoomOut);
    tools->addWidget(m_zoom);
    tools->addWidget(zoomIn);
    tools->addStretch();
    tools->addWidget(close);

    auto* navigation = new QHBoxLayout;
    navigation->addStretch();
    navigation->addWidget(m_previous);
    navigation->addWidget(pageLabel);
    navigation->addWidget(m_page);
    navigation->addWidget(m_pageCount);
    navigation->addWidget(m_next);
    navigation->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(tools);
    layout->addWidget(m_pages, 1);
    layout->addLayout(navigation);

    connect(print, &QToolButton::clicked, this, &PrintPreviewDialog::AskAndPrint);
    connect(setup, &QToolButton::clicked, this, &PrintPreviewDialog::AskPageSetup);
    connect(m_portrait, &QToolButton::clicked, this, [this] { SetLandscape(false); });
    connect(m_landscape, &QToolButton::clicked, this, [this] { SetLandscape(true); });
    connect(m_fitWidth, &QToolButton::clicked, this, [this] {
        m_pages->SetFit(PrintPageView::Fit::Width);
        ShowControls();
    });
    connect(m_fitPage, &QToolButton::clicked, this, [this] {
        m_pages->SetFit(PrintPageView::Fit::Page);
        ShowControls();
    });
    connect(zoomOut, &QToolButton::clicked, this, [this] {
        m_pages->SetZoom(m_pages->Zoom() / kZoomStep);
        ShowControls();
    });
    connect(zoomIn, &QToolButton::clicked, this, [this] {
        m_pages->SetZoom(m_pages->Zoom() * kZoomStep);
        ShowControls();
    });
    connect(m_zoom, &QSpinBox::valueChanged, this, [this](int percent) {
        m_pages->SetZoom(percent / 100.0);
        ShowControls();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_previous, &QToolButton::clicked, this,
            [this] { m_pages->ShowPage(m_pages->CurrentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this,
            [this] { m_pages->ShowPage(m_pages->CurrentPage() + 1); });
    connect(m_page, &QSpinBox::valueChanged, this, [this](int number) {
        if (number != m_pages->CurrentPage()) {
            m_pages->ShowPage(number);
        }
    });
    connect(m_pages, &PrintPageView::CurrentPageChanged, this, &PrintPreviewDialog::ShowControls);
    connect(m_pages, &PrintPageView::ZoomChanged, this, &PrintPreviewDialog::ShowControls);
    connect(m_pages, &PrintPageView::LayoutChanged, this, &PrintPreviewDialog::ShowControls);

    // A large window, within the screen it opens on.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    QSize size(1000, 760);
    if (screen != nullptr) {
        const QSize room = screen->availableGeometry().size() - QSize(40, 80);
        size = size.boundedTo(room);
    }
    resize(size);
}

int PrintPreviewDialog::Open(QPrinter& printer, const PagedDocument& document) {
    m_pages->SetDocument(&printer, &document);
    ShowControls();
    m_pages->setFocus();
    const int result = exec();
    m_pages->SetDocument(nullptr, nullptr);
    return result;
}

void PrintPreviewDialog::ShowControls() {
    const QSignalBlocker zoomBlocker(m_zoom);
    const QSignalBlocker pageBlocker(m_page);
    const QPrinter* printer = m_pages->Printer();
    const bool landscape =
        printer != nullptr && printer->pageLayout().orientation() == QPageLayout::Landscape;
    m_landscape->setChecked(landscape);
    m_portrait->setChecked(!landscape);
    m_fitWidth->setChecked(m_pages->FitMode() == PrintPageView::Fit::Width);
    m_fitPage->setChecked(m_pages->FitMode() == PrintPageView::Fit::Page);
    m_zoom->setValue(int(std::lround(m_pages->Zoom() * 100)));
    const int count = m_pages->PageCount();
    const int current = m_pages->CurrentPage();
    m_page->setRange(1, count);
    m_page->setValue(current);
    m_pageCount->setText(QStringLiteral("/ %1").arg(count));
    m_previous->setEnabled(current > 1);
    m_next->setEnabled(current < count);
}

void PrintPreviewDialog::AskAndPrint() {
    if (m_prompts.AskPrint(*m_pages->Printer(), m_pages->PageCount())) {
        PrintPages();
    }
}

void PrintPreviewDialog::PrintPages() {
    m_pages->Document()->Print(*m_pages->Printer());
    accept();
}

void PrintPreviewDialog::AskPageSetup() {
    if (m_prompts.AskPageSetup(*m_pages->Printer())) {
        m_pages->Relayout();
        ShowControls();
    }
}

void PrintPreviewDialog::SetLandscape(bool landscape) {
    m_pages->Printer()->setPageOrientation(landscape ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
    m_pages->Relayout();
    ShowControls();
}

}  // namespace valdorinka
