// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DialogCommands.h"

#include <QPageLayout>
#include <QPrinter>
#include <memory>
#include <optional>
#include <type_traits>

#include "dialogs/ChangelogDialog.h"
#include "dialogs/GuaranteeDialog.h"
#include "dialogs/MaturingDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/PayoutsDialog.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/TaxYearDialog.h"
#include "dialogs/TodaysYieldDialog.h"
#include "dialogs/TotalsDialog.h"
#include "dialogs/UnsavedWorkDialog.h"
#include "dialogs/UsageHelpDialog.h"
#include "dialogs/Utf8Text.h"
#include "dialogs/ValueDialog.h"
#include "register/ConversionError.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/Totals.h"

namespace valdorinka {
namespace {

// What a window does when a cell can't be read while its content is
// computed.
enum class AfterError {
    // The error is reported, and the window opens without the content.
    ReportAndOpen,
    // The error is reported, and nothing opens.
    ReportAndStayClosed,
    // Nothing is reported and nothing opens.
    StayClosed,
};

// Computes a window's content with `compute`, then hands it to `show`, which
// builds the window over it and shows it. A cell that can't be read is
// reported through `prompts` (first, before anything is built) as `after`
// says, and `show` then gets nullopt or is not called.
template <typename Compute, typename Show>
void OpenWindow(Prompts* prompts, AfterError after, Compute compute, Show show) {
    std::optional<std::invoke_result_t<Compute>> content;
    try {
        content = compute();
    } catch (const ConversionError& error) {
        if (after != AfterError::StayClosed) {
            prompts->ShowError(error);
        }
        if (after != AfterError::ReportAndOpen) {
            return;
        }
    }
    show(content);
}

void OpenTotals(QWidget* parent, const Grid& grid, const std::string& payoutDateFilter,
                Prompts& prompts, const QString& caption, const QString& heading) {
    OpenWindow(
        &prompts, AfterError::ReportAndOpen,
        [&] { return FormatTotals(ComputeTotals(grid, payoutDateFilter)); },
        [&](const std::optional<TotalsTexts>& totals) {
            TForm2 form(totals, parent);
            form.setWindowTitle(caption);
            form.setHeading(heading);
            form.exec();
        });
}

}  // namespace

void sszests1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter, Prompts& prompts) {
    if (ShowRefusal(prompts, CheckRowsComplete(grid)) == RowsCheck::Refused) {
        return;
    }
    payoutDateFilter.clear();
    OpenTotals(parent, grid, payoutDateFilter, prompts, QStringLiteral("Összesítés"),
               QStringLiteral("Mindegyik bejegyzés"));
}

void Adottnapikifizets1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter,
                             Prompts& prompts) {
    if (ShowRefusal(prompts, CheckRowsComplete(grid)) == RowsCheck::Refused) {
        return;
    }
    const std::optional<std::string> payoutDay = CursorPayoutDay(grid);
    payoutDateFilter = payoutDay.value_or(std::string());
    if (!payoutDay) {
        prompts.ShowMessage(FromUtf8(kNoMaturityMessage));
        return;
    }
    OpenTotals(parent, grid, payoutDateFilter, prompts, QStringLiteral("Adott napi kifizetés"),
               FromUtf8(payoutDateFilter) + QStringLiteral(" napi kifizetés"));
}

void Maihozam1Click(QWidget* parent, Grid& grid, Prompts& prompts, DayNumber today) {
    if (ShowRefusal(prompts, CheckRowsComplete(grid)) == RowsCheck::Refused) {
        return;
    }
    OpenWindow(
        &prompts, AfterError::ReportAndOpen, [&] { return ComputeTodaysYield(grid, today); },
        [&](std::optional<std::int64_t> amount) {
            TForm7 form(amount, parent);
            form.exec();
        });
}

void Vrhatkifizetsek1Click(QWidget* parent, Grid& grid, Prompts& prompts, DayNumber today) {
    if (ShowRefusal(prompts, CheckRowsComplete(grid)) == RowsCheck::Refused) {
        return;
    }
    OpenWindow(
        &prompts, AfterError::ReportAndStayClosed, [&] { return ComputePayouts(grid, today); },
        [&](std::optional<Payouts>& payouts) {
            PayoutsDialog form(std::move(*payouts), grid, parent);
            form.exec();
        });
}

void ShowMaturingAfterOpen(QWidget* parent, Grid& grid, DayNumber today) {
    OpenWindow(
        nullptr, AfterError::StayClosed, [&] { return ComputeMaturingSoon(grid, today); },
        [&](std::optional<std::vector<MaturingHolding>>& maturing) {
            if (maturing->empty()) {
                return;
            }
            MaturingDialog form(std::move(*maturing), grid, parent);
            form.exec();
        });
}

bool ShowPrintPreview(QWidget* parent, Prompts& prompts, const QPageLayout& layout,
                      const PagedDocument& document) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    PrintPreviewDialog* kept = parent != nullptr ? parent->findChild<PrintPreviewDialog*>(
                                                       QString(), Qt::FindDirectChildrenOnly)
                                                 : nullptr;
    if (kept != nullptr && &kept->PromptsAsked() != &prompts) {
        delete kept;
        kept = nullptr;
    }
    // Over `parent`, which deletes it; over nothing, for this preview alone.
    std::unique_ptr<PrintPreviewDialog> alone;
    if (kept == nullptr) {
        kept = new PrintPreviewDialog(prompts, parent);
        if (parent == nullptr) {
            alone.reset(kept);
        }
    }
    return kept->Open(printer, document) == QDialog::Accepted;
}

void Hasznlat1Click(QWidget* parent) {
    TForm3 form(parent);
    form.exec();
}

void Napl1Click(QWidget* parent) {
    TForm8 form(parent);
    form.exec();
}

void Nvjegy1Click(QWidget* parent, Prompts& prompts, const AboutDetails& details) {
    TForm4 form(prompts, details, parent);
    form.exec();
}

EuroRate Bankstulajdonosszerint1Click(QWidget* parent, const Grid& grid, Prompts& prompts,
                                      EuroRate rate, DayNumber today, int currentYear) {
    OpenWindow(
        &prompts, AfterError::ReportAndStayClosed,
        [&] { return DepositTotalsByBankAndOwner(grid); },
        [&](std::optional<std::vector<DepositorGroup>>& groups) {
            GuaranteeDialog form(std::move(*groups), rate, today, currentYear, parent);
            form.exec();
            rate = form.Rate();
        });
    return rate;
}

void rtkadottnapon1Click(QWidget* parent, const Grid& grid, DayNumber today, int currentYear) {
    ValueDialog form([&grid](DayNumber day) { return ValueHoldings(grid, day); },
                     [&grid](int row) { return FromUtf8(grid.Cell(ColName, row)); }, today,
                     currentYear, parent);
    form.exec();
}

void Advt1Click(QWidget* parent, const Grid& grid, const Archive& archive,
                std::uint8_t interestTaxPercent, bool withRates, int currentYear) {
    TaxYearDialog form(
        [&grid, &archive, interestTaxPercent, currentYear] {
            return TaxYears(grid, archive, interestTaxPercent, currentYear);
        },
        withRates, parent);
    form.exec();
}

std::optional<std::string> Nemmentettmunkk1Click(QWidget* parent, const UnsavedWorkFolder* folder) {
    std::vector<UnsavedEntry> entries;
    if (folder) {
        entries = folder->List();
    }
    UnsavedWorkDialog form(
        std::move(entries),
        [folder](const std::string& id) {
            return folder ? folder->Remove(id)
                          : std::make_error_code(std::errc::no_such_file_or_directory);
        },
        parent);
    form.exec();
    return form.Chosen();
}

void Jelsz1Click(QWidget* parent, FileState& state, Prompts& prompts) {
    TForm6 form(state, prompts, parent);
    form.exec();
}

}  // namespace valdorinka
