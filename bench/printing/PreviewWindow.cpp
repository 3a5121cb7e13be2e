// SPDX-License-Identifier: GPL-3.0-or-later
// The time from "Fájl" -> "Nyomtatás..." to the print preview's first frame,
// in the main window holding 999 holdings (23 pages), through the program's
// own preview dialog. The clock starts at the menu item's trigger; it stops
// when the preview's page view has painted for the first time ("painted")
// and when the event that painted it, with the frame's flush to the window
// system, has returned ("on screen"), with the process's processor time up to
// then ("processor", the rest being waits for the window system). The dialog
// is then closed from the event loop, after whatever work the first frame
// queued, timed as "closed". Also timed, outside the dialog: counting the
// pages on the preview's printer, and drawing page 1 at the size of the
// preview's first view.
//
//     QT_QPA_PLATFORM=offscreen valdorinka_print_preview_bench [runs]
//
// Prints the first run alone (fonts and the print support loaded then), then
// the median and the slowest of the other runs, in milliseconds.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "FullRegister.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/RegisterPrinting.h"
#include "bench/OpenedWindow.h"
#include "bench/Timing.h"
#include "dialogs/PrintPreview.h"

namespace {

using namespace valdorinka;
using bench::Milliseconds;

// The processor time of the whole process, in nanoseconds.
qint64 ProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// A line of figures as this benchmark lays them out.
void Print(const bench::Times& times, const char* what) {
    times.Print(what, 40, 7);
}

// The page view of a print preview whose viewport is `viewport`.
PrintPageView* PreviewViewOf(QObject* viewport) {
    auto* view = qobject_cast<PrintPageView*>(viewport->parent());
    return view != nullptr && view->viewport() == viewport ? view : nullptr;
}

// Watches every event for the first paint of a preview's page view while a
// run is timed, and closes the preview once that frame is out.
class TimingApplication : public QApplication {
  public:
    using QApplication::QApplication;

    void Start() {
        m_painted = -1;
        m_shown = -1;
        m_pagesInView = 0;
        m_pageCount = 0;
        m_closed = -1;
        m_processorAtStart = ProcessorTime();
        m_behindPainting = 0;
        m_timer.start();
    }
    qint64 Painted() const { return m_painted; }
    qint64 Shown() const { return m_shown; }
    int PagesInView() const { return m_pagesInView; }
    int PageCount() const { return m_pageCount; }
    qint64 Processor() const { return m_processor; }
    qint64 Closed() const { return m_closed; }
    qint64 BehindPainting() const { return m_behindPainting; }
    void SetBehind(QWidget* window) { m_behind = window; }
    int ViewWidth() const { return m_viewWidth; }

    bool notify(QObject* receiver, QEvent* event) override {
        PrintPageView* view = nullptr;
        if (m_painted < 0 && event->type() == QEvent::Paint) {
            view = PreviewViewOf(receiver);
        }
        // The main window's own painting while the preview opens, as the
        // window system activates the dialog.
        QElapsedTimer behind;
        const bool painting = m_painted < 0 && event->type() == QEvent::Paint &&
                              receiver->isWidgetType() &&
                              static_cast<QWidget*>(receiver)->window() == m_behind;
        if (painting) {
            behind.start();
        }
        ++m_depth;
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        if (painting) {
            m_behindPainting += behind.nsecsElapsed();
        }
        if (view != nullptr) {
            m_painted = m_timer.nsecsElapsed();
            m_pagesInView = static_cast<int>(view->PagesPainted().size());
            m_pageCount = view->PageCount();
            m_viewWidth = view->viewport()->width();
            m_dialog = qobject_cast<QDialog*>(view->window());
        }
        if (m_painted >= 0 && m_shown < 0 && m_depth == 0) {
            // The outermost event has returned: the window's frame, painted
            // in it, has been flushed.
            m_shown = m_timer.nsecsElapsed();
            m_processor = ProcessorTime() - m_processorAtStart;
            if (m_dialog != nullptr) {
                QMetaObject::invokeMethod(
                    this,
                    [this, dialog = m_dialog] {
                        m_closed = m_timer.nsecsElapsed();
                        dialog->reject();
                    },
                    Qt::QueuedConnection);
            }
        }
        return handled;
    }

  private:
    QElapsedTimer m_timer;
    qint64 m_painted = -1;
    qint64 m_shown = -1;
    int m_pagesInView = 0;
    int m_pageCount = 0;
    qint64 m_processor = 0;
    qint64 m_processorAtStart = 0;
    qint64 m_closed = -1;
    qint64 m_behindPainting = 0;
    QWidget* m_behind = nullptr;
    int m_viewWidth = 0;
    int m_depth = 0;
    QDialog* m_dialog = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    TimingApplication application(argc, argv);
    InitApplication(application);
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 21;
    const RegisterGrid holdings = bench::FullRegister();
    bench::OpenedWindow opened(holdings, QStringLiteral("befektetések.dat"));
    if (!opened.Ready()) {
        std::fprintf(stderr, "the data file was not written\n");
        return 1;
    }
    TForm1& window = opened.Window();
    application.SetBehind(&window);
    auto* print = window.findChild<QAction*>(QStringLiteral("Nyomtats1"));
    if (print == nullptr) {
        std::fprintf(stderr, "no Nyomtatás... item\n");
        return 1;
    }

    bench::Times painted;
    bench::Times shown;
    bench::Times processor;
    bench::Times behind;
    bench::Times closed;
    double firstPainted = 0;
    double firstShown = 0;
    for (int run = 0; run < runs; ++run) {
        application.Start();
        print->trigger();  // returns when the preview has been closed
        if (application.Shown() < 0 || application.PagesInView() == 0) {
            std::fprintf(stderr, "run %d: the preview showed no page\n", run + 1);
            return 1;
        }
        if (run == 0) {
            firstPainted = Milliseconds(application.Painted());
            firstShown = Milliseconds(application.Shown());
            std::printf("999 holdings, %d pages; the first frame draws %d page(s); %d runs\n",
                        application.PageCount(), application.PagesInView(), runs);
        } else {
            painted.Add(Milliseconds(application.Painted()));
            shown.Add(Milliseconds(application.Shown()));
            processor.Add(Milliseconds(application.Processor()));
            closed.Add(Milliseconds(application.Closed()));
            behind.Add(Milliseconds(application.BehindPainting()));
        }
        QApplication::processEvents();
    }
    std::printf("%-40s %7.2f ms, on screen %7.2f ms\n", "first run: preview painted", firstPainted,
                firstShown);
    Print(painted, "preview painted");
    Print(shown, "preview on screen");
    Print(processor, "processor time up to the screen");
    Print(behind, "of it, the main window's painting");
    Print(closed, "closed");

    // The pages alone, outside the dialog: on the preview's printer, page 1
    // drawn as the first view shows it, its width that of the view.
    const RegisterPrintout printout(holdings,
                                    HeadingFor("befektetések.dat", EncodeDate(2026, 12, 23)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(RegisterPageLayout());
    const QSizeF paper = printer.paperRect(QPrinter::DevicePixel).size();
    const int width = application.ViewWidth() > 0 ? application.ViewWidth() : 960;
    const qreal scale = width / paper.width();
    QImage sheet(QSizeF(paper * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    bench::Times counting;
    bench::Times drawing;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const int pages = printout.PageCount(printer);
        counting.Add(Milliseconds(timer));
        if (pages < 1) {
            return 1;
        }
        sheet.fill(Qt::white);
        timer.restart();
        QPainter painter(&sheet);
        painter.translate(printer.pageRect(QPrinter::DevicePixel).topLeft() * scale);
        painter.scale(scale, scale);
        printout.PaintPage(painter, printer, 1);
        painter.end();
        drawing.Add(Milliseconds(timer));
    }
    Print(counting, "counting the pages");
    Print(drawing, "drawing page 1 at the view's size");
    return 0;
}
