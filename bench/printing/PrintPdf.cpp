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
#include <vector>

#include "FullRegister.h"
#include "app/RegisterPrinting.h"

namespace {

using namespace valdorinka;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const RegisterGrid grid = bench::FullRegister();
    const PrintHeading heading{QStringLiteral("befektetések.dat"), QStringLiteral("2026.12.23")};
    QTemporaryDir folder;
    const std::filesystem::path file =
        std::filesystem::path(folder.path().toStdString()) / "lista.pdf";

    std::vector<double> rendered;
    std::vector<double> written;
    qsizetype bytes = 0;
    double first = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        bytes = RegisterPrintout(grid, heading).Pdf().size();
        rendered.push_back(Milliseconds(timer));
        if (run == 0) {
            first = rendered.back();
        }
        timer.restart();
        WriteRegisterPdf(file, RegisterPrintout(grid, heading));
        written.push_back(Milliseconds(timer));
    }
    std::printf("999 holdings, %d runs; PDF %lld bytes\n", runs, static_cast<long long>(bytes));
    std::printf("first rendering:           %8.1f ms\n", first);
    std::printf("rendering in memory:       median %8.1f ms, slowest %8.1f ms\n", Median(rendered),
                *std::max_element(rendered.begin(), rendered.end()));
    std::printf("export to a file:          median %8.1f ms, slowest %8.1f ms\n", Median(written),
                *std::max_element(written.begin(), written.end()));
    return 0;
}
