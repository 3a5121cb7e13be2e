// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Nyomtatási kép": the pages of a printout as the printer will have them,
// laid out on the printer's paper, drawn straight onto the screen one page at
// a time and only where they are in view, so that the window shows its first
// page as soon as it opens whatever the number of pages. From it the user
// prints through the print dialog, changes the paper and its orientation,
// zooms and goes from page to page.

#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <QRect>
#include <vector>

class QLabel;
class QPainter;
class QPaintDevice;
class QPrinter;
class QSpinBox;
class QToolButton;

namespace valdorinka {

class Prompts;

// A printout that draws its pages one at a time.
class PagedDocument {
  public:
    virtual ~PagedDocument() = default;

    // The number of pages when laid out on `device`'s paint area, measured
    // with its fonts.
    [[nodiscard]] virtual int PageCount(const QPaintDevice& device) const = 0;
    // Draws page `number` (from 1) as laid out on `layout`, with `painter`,
    // whose coordinates are `layout`'s paint area in its pixels (the painter
    // may be on another device, scaled to it).
    virtual void PaintPage(QPainter& painter, const QPaintDevice& layout, int number) const = 0;
    // Prints on `printer` the pages of its page ranges, all when it has none.
    virtual void Print(QPrinter& printer) const = 0;
};

// The pages one below the other on a grey ground, each its sheet of paper
// with the printer's margins. The last sheets drawn are kept as pictures at
// the view's zoom, so that scrolling over them only copies them; those in
// view when the window is shown are drawn while the window system maps it.
class PrintPageView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    // How the zoom follows the view's size.
    enum class Fit { Width, Page, None };

    explicit PrintPageView(QWidget* parent = nullptr);

    // Shows `document` as laid out on `printer` from its first page, fitted
    // to the width; both must stay until another is set (none: nullptr).
    void SetDocument(QPrinter* printer, const PagedDocument* document);

    [[nodiscard]] QPrinter* Printer() const { return m_printer; }
    [[nodiscard]] const PagedDocument* Document() const { return m_document; }
    [[nodiscard]] int PageCount() const { return m_pageCount; }
    // The page at the middle of the view, from 1.
    [[nodiscard]] int CurrentPage() const { return m_current; }
    // Scrolls page `number` (kept within the pages) to the top of the view.
    void ShowPage(int number);
    [[nodiscard]] Fit FitMode() const { return m_fit; }
    void SetFit(Fit fit);
    // The zoom, 1 being the paper's own size on the screen; a zoom set by
    // hand ends fitting.
    [[nodiscard]] qreal Zoom() const { return m_zoom; }
    void SetZoom(qreal zoom);
    // Lays the pages out again after the printer's paper or margins changed.
    void Relayout();
    // The pages drawn by the last paint, from 1.
    [[nodiscard]] const std::vector<int>& PagesPainted() const { return m_painted; }

    static constexpr qreal kMinZoom = 0.1;
    static constexpr qreal kMaxZoom = 4;

  signals:
    void CurrentPageChanged(int number);
    void ZoomChanged(qreal zoom);
    void LayoutChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Screen pixels per printer pixel.
    [[nodiscard]] qreal Scale() const;
    // The paper on the screen at its own size, and at the zoom.
    [[nodiscard]] QSizeF PaperOnScreen() const;
    [[nodiscard]] QSizeF SheetOnScreen() const;
    // Page `index` (from 0) on the viewport, scrolled, on whole pixels.
    [[nodiscard]] QRect SheetRect(int index) const;
    // The indexes of the pages that meet `area` of the viewport.
    [[nodiscard]] std::pair<int, int> PagesIn(const QRect& area) const;
    // Page `index` drawn at the view's zoom, from those kept when it is
    // there.
    const QImage& SheetPicture(int index);
    void DrawPagesInView();
    void SetZoomValue(qreal zoom);
    [[nodiscard]] qreal ContentHeight() const;
    void FitZoom();
    // FitZoom and the scroll bars for the view's size, the current page kept
    // in view while the zoom fits.
    void Refit();
    void UpdateScrollBars();
    void NoteCurrentPage();

    QPrinter* m_printer = nullptr;
    const PagedDocument* m_document = nullptr;
    int m_pageCount = 0;
    Fit m_fit = Fit::Width;
    qreal m_zoom = 1;
    int m_current = 1;
    std::vector<int> m_painted;
    struct Sheet {
        int index;
        QImage picture;
    };
    // The most recently used first.
    std::vector<Sheet> m_sheets;
    static constexpr std::size_t kSheetsKept = 4;
};

// The window is kept from one preview to the next, hidden in between: a new
// window's first frame costs several times what showing it again does.
class PrintPreviewDialog : public QDialog {
    Q_OBJECT

  public:
    // The print and page setup dialogs are asked through `prompts`.
    explicit PrintPreviewDialog(Prompts& prompts, QWidget* parent = nullptr);

    // Shows `document` on `printer` from its first page, modal; Accepted when
    // it was printed.
    int Open(QPrinter& printer, const PagedDocument& document);

    [[nodiscard]] PrintPageView& Pages() { return *m_pages; }
    [[nodiscard]] Prompts& PromptsAsked() const { return m_prompts; }
    // While open.
    [[nodiscard]] QPrinter& Printer() { return *m_pages->Printer(); }
    // Prints the document on the printer as it is set up, then closes with
    // Accepted.
    void PrintPages();

  private:
    // "Nyomtatás...": the print dialog, then the print.
    void AskAndPrint();
    void AskPageSetup();
    void SetLandscape(bool landscape);
    void ShowControls();

    Prompts& m_prompts;
    // Shows the document on the printer while the dialog is open.
    PrintPageView* m_pages = nullptr;
    QToolButton* m_portrait = nullptr;
    QToolButton* m_landscape = nullptr;
    QToolButton* m_fitWidth = nullptr;
    QToolButton* m_fitPage = nullptr;
    QSpinBox* m_zoom = nullptr;
    QSpinBox* m_page = nullptr;
    QLabel* m_pageCount = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
};

}  // namespace valdorinka
