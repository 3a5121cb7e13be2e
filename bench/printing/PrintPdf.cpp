// SPDX-License-Identifier: GPL-3.0-or-later
// The time to make the PDF of a register of 999 holdings, as "Exportálás
// PDF-be..." makes it: the totals computed, the pages drawn into memory, and
// the file written and replaced. Run on the offscreen platform:
//
//     QT_QPA_PLATFORM=offscreen valdorinka_print_pdf [runs]
//
// Prints the median and the slowest run in milliseconds, of the first run
// alone (fonts loaded then), of the rendering in memory and of the whole
// export to a file, and the PDF's size.

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FullRegister.h"
#include "app/RegisterPrinting.h"
#include "bench/Timing.h"
#include "datafile/DataFile.h"

using namespace valdorinka;
using bench::Milliseconds;

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const RegisterGrid grid = bench::FullRegister();
    const PrintHeading heading{QStringLiteral("befektetések.dat"), QStringLiteral("2026.12.23")};
    QTemporaryDir folder;
    const std::filesystem::path file =
        std::filesystem::path(folder.path().toStdString()) / "lista.pdf";

    bench::Times rendered;
    bench::Times written;
    qsizetype bytes = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        bytes = RegisterPrintout(grid, heading).Pdf().size();
        rendered.Add(Milliseconds(timer));
        timer.restart();
        WriteRegisterPdf(file, RegisterPrintout(grid, heading), OutputRulesFor(FileState{}));
        written.Add(Milliseconds(timer));
    }
    std::printf("999 holdings, %d runs; PDF %lld bytes\n", runs, static_cast<long long>(bytes));
    std::printf("first rendering:           %8.1f ms\n", rendered.First());
    std::printf("rendering in memory:       median %8.1f ms, slowest %8.1f ms\n", rendered.Median(),
                rendered.Max());
    std::printf("export to a file:          median %8.1f ms, slowest %8.1f ms\n", written.Median(),
                written.Max());
    return 0;
}
