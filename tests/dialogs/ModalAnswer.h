// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answers the next modal dialog of a given class: a zero-delay timer polls
// for the active modal widget and, once it is such a dialog, hands it to the
// answer. When the answer fails a check and leaves the dialog open, the
// dialog is rejected, so a failing test never hangs in exec().

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

namespace valdorinka::test {

template <typename Dialog>
class ModalAnswer {
  public:
    explicit ModalAnswer(std::function<void(Dialog*)> answer) {
        m_try = [this, answer = std::move(answer)] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            m_timer.stop();
            m_answered = true;
            answer(dialog);
            if (QTest::currentTestFailed() && dialog->isVisible()) {
                dialog->reject();
            }
        };
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_try(); });
        m_timer.start(0);
    }

    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // True once the answer has run.
    bool answered() const { return m_answered; }

  private:
    QTimer m_timer;
    std::function<void()> m_try;
    bool m_answered = false;
};

}  // namespace valdorinka::test
