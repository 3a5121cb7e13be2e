// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The find bar under the grid: "Keresés:" and the text looked for, and a
// note of the cell found, or that no cell holds it. The search runs as the text is typed, from the
// current cell onwards; Enter and F3 go to the next cell that holds it,
// Shift+Enter and Shift+F3 to the previous one. Esc closes the bar. The bar
// only asks: the window searches and moves its cursor.

#include <QWidget>
#include <functional>
#include <optional>

#include "register/Find.h"

class QLabel;
class QLineEdit;

namespace valdorinka {

class FindBar : public QWidget {
  public:
    // The note shown while no cell holds the text.
    static inline const QString kNoMatch = QStringLiteral("Nincs találat");

    explicit FindBar(QWidget* parent = nullptr);

    // Searches for `text` from the current cell as `from` says; the place of
    // the cell found, for the note (the current cell's frame is not drawn
    // while the bar has the focus), or nullopt when no cell holds it.
    std::function<std::optional<QString>(const QString& text, FindFrom from)> OnFind;
    // After the bar has closed.
    std::function<void()> OnClose;

    // Shows the bar with the focus in its edit, the text kept and selected.
    void Open();
    // The next or previous match of the text; with no text yet, the bar opens
    // for one.
    void FindAgain(FindFrom from);
    void Close();

    QLineEdit* Edit() const { return m_edit; }
    QLabel* Note() const { return m_note; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Search(FindFrom from);

    QLineEdit* m_edit = nullptr;
    QLabel* m_note = nullptr;
};

}  // namespace valdorinka
