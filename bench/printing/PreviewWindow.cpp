// SPDX-License-Identifier: GPL-3.0-or-later
// The time from "Fájl" -> "Nyomtatás..." to the print preview's first frame,
// in the main window holding 999 holdings (23 pages), through the program's
// own preview dialog. The clock starts at the menu item's trigger; it stops
// when the preview's page view has painted for the first time ("painted")
// and when the event that painted it, with the frame's flush to the window
// system, has returned ("on screen"), with the process's processor time up to
// then ("processor", the rest being waits for the window system). The dialog
// is then closed from the event loop, after whatever work the first frame
// queued, timed as "closed" with the preview's page count then. Also timed:
// RegisterPrintout::Print of all pages into a preview's printer, and the
// preview's whole generation of its pages, outside the dialog.
//
//     QT_QPA_PLATFORM=offscreen valdorinka_print_preview_bench [runs]
//
// Prints the first run alone (fonts and the print support loaded then), then
// the median and the slowest of the other runs, in milliseconds.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "FullRegister.h"
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/RegisterPrinting.h"
#include "bench/OpenedWindow.h"
#include "datafile/DataFile.h"

namespace {

using namespace valdorinka;

double Milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

// The processor time of the whole process, in nanoseconds.
qint64 ProcessorTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Times {
    std::vector<double> values;
    void Print(const char* what) const {
        if (values.empty()) {
            std::printf("%-40s none\n", what);
            return;
        }
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-40s median %7.2f ms, max %7.2f ms (%zu)\n", what, sorted[sorted.size() / 2],
                    sorted.back(), sorted.size());
    }
};

// The page view of a print preview: the viewport of the graphics view inside
// a QPrintPreviewWidget.
QGraphicsView* PreviewViewOf(QObject* viewport) {
    auto* view = qobject_cast<QGraphicsView*>(viewport->parent());
    if (view == nullptr || view->viewport() != viewport ||
        qobject_cast<QPrintPreviewWidget*>(view->parent()) == nullptr) {
        return nullptr;
    }
    return view;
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
        m_pagesAtClose = 0;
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
    int PagesAtClose() const { return m_pagesAtClose; }
    qint64 BehindPainting() const { return m_behindPainting; }
    void SetBehind(QWidget* window) { m_behind = window; }

    bool notify(QObject* receiver, QEvent* event) override {
        QGraphicsView* view = nullptr;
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
            m_pagesInView = static_cast<int>(view->items(view->viewport()->rect()).size());
            m_pageCount = qobject_cast<QPrintPreviewWidget*>(view->parent())->pageCount();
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
                        if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
                            m_pagesAtClose = preview->pageCount();
                        }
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
    int m_pagesAtClose = 0;
    qint64 m_processor = 0;
    qint64 m_processorAtStart = 0;
    qint64 m_closed = -1;
    qint64 m_behindPainting = 0;
    QWidget* m_behind = nullptr;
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

    Times painted;
    Times shown;
    Times processor;
    Times behind;
    Times closed;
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
            std::printf(
                "999 holdings; in the first frame the preview holds %d page(s), %d in "
                "view; %d pages when closed; %d runs\n",
                application.PageCount(), application.PagesInView(), application.PagesAtClose(),
                runs);
        } else {
            painted.values.push_back(Milliseconds(application.Painted()));
            shown.values.push_back(Milliseconds(application.Shown()));
            processor.values.push_back(Milliseconds(application.Processor()));
            closed.values.push_back(Milliseconds(application.Closed()));
            behind.values.push_back(Milliseconds(application.BehindPainting()));
        }
        QApplication::processEvents();
    }
    std::printf("%-40s %7.2f ms, on screen %7.2f ms\n", "first run: preview painted", firstPainted,
                firstShown);
    painted.Print("preview painted");
    shown.Print("preview on screen");
    processor.Print("processor time up to the screen");
    behind.Print("of it, the main window's painting");
    closed.Print("closed, every page drawn");

    // The pages alone, outside the dialog.
    const RegisterPrintout printout(holdings,
                                    HeadingFor("befektetések.dat", EncodeDate(2026, 12, 23)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(RegisterPageLayout());
    QPrintPreviewWidget preview(&printer);
    Times printing;
    Times generation;
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, &preview,
                     [&](QPrinter* target) {
                         QElapsedTimer timer;
                         timer.start();
                         printout.Print(*target);
                         printing.values.push_back(Milliseconds(timer.nsecsElapsed()));
                     });
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        preview.updatePreview();
        generation.values.push_back(Milliseconds(timer.nsecsElapsed()));
    }
    printing.Print("RegisterPrintout::Print, all pages");
    generation.Print("the preview's generation of the pages");
    return 0;
}
