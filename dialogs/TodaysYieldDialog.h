// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TForm7, today's yield dialog: "Mai hozam", what the running holdings earn
// on the given day.

#include <QDialog>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;

namespace valdorinka {

class TForm7 : public QDialog {
    Q_OBJECT

  public:
    // Shows today's yield, `amount` forints (FormCreate); nullopt, when it
    // could not be computed, leaves the text line empty.
    explicit TForm7(std::optional<std::int64_t> amount, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FormCreate(std::optional<std::int64_t> amount);

    QLabel* m_text = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace valdorinka
