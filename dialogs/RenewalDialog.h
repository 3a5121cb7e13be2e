// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Megújítás": the renewal of a holding that proposes the new one: the name
// and the term kept, the start on the old maturity day, the face value of the
// old payout ("kamatostul") or of the old face value ("csak a tőke"), and the
// interest rate to type, the old one proposed. Enter renews, Esc cancels; a
// renewal that can't be made says why in the dialog, which stays open.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "register/Archive.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace valdorinka {

struct RenewalOffer {
    QString name;
    QString start;  // the old maturity day
    QString months;
    QString payout;     // the old payout, as a money cell shows it
    QString faceValue;  // the old face value
    QString interest;   // the old rate, proposed
    bool archivesOld = false;
};

// What the dialog shows of holding `row` of `grid` (recalculated).
[[nodiscard]] RenewalOffer RenewalOfferFor(const Grid& grid, int row, bool archivesOld);

class RenewalDialog : public QDialog {
    Q_OBJECT

  public:
    // `propose` makes the renewal of a base and a typed rate (its refusal is
    // shown in the dialog).
    RenewalDialog(const RenewalOffer& offer,
                  std::function<RenewalProposal(RenewalBase, const std::string&)> propose,
                  QWidget* parent = nullptr);

    // The renewal accepted; nullopt when cancelled.
    const std::optional<RenewalProposal>& Accepted() const { return m_accepted; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Renew();

    std::function<RenewalProposal(RenewalBase, const std::string&)> m_propose;
    QComboBox* m_base = nullptr;  // "kamatostul" or "csak a tőke"
    QLineEdit* m_interestEdit = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_renew = nullptr;
    QPushButton* m_cancel = nullptr;
    std::optional<RenewalProposal> m_accepted;
};

}  // namespace valdorinka
