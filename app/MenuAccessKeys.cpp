// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MenuAccessKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <optional>

namespace valdorinka {
namespace {

bool IsPlainLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The position of the caption's access key among the letters not `taken`.
std::optional<qsizetype> AccessKeyAt(const QString& caption, const QSet<QChar>& taken) {
    // Preference 0 is best: a plain letter at a word's start, then a plain
    // letter inside a word, then any other letter in the same order.
    std::optional<qsizetype> best;
    int bestRank = 4;
    for (qsizetype at = 0; at < caption.size(); ++at) {
        const QChar c = caption[at];
        if (!c.isLetter() || taken.contains(c.toLower())) {
            continue;
        }
        const bool wordStart = at == 0 || !caption[at - 1].isLetterOrNumber();
        const int rank = (IsPlainLetter(c) ? 0 : 2) + (wordStart ? 0 : 1);
        if (rank < bestRank) {
            best = at;
            bestRank = rank;
        }
    }
    return best;
}

void GiveMenuAccessKeys(const QList<QAction*>& actions) {
    QList<QAction*> entries;
    QStringList captions;
    for (QAction* action : actions) {
        if (!action->isSeparator()) {
            entries << action;
            captions << action->text();
        }
    }
    const QStringList keyed = WithAccessKeys(captions);
    for (qsizetype index = 0; index < entries.size(); ++index) {
        QAction* action = entries[index];
        action->setText(keyed[index]);
        action->setProperty(kAccessKeyCaption, keyed[index]);
        if (QMenu* menu = action->menu()) {
            menu->setAccessibleName(captions[index]);
            GiveMenuAccessKeys(menu->actions());
        }
    }
}

}  // namespace

QStringList WithAccessKeys(const QStringList& captions) {
    QSet<QChar> taken;
    QStringList keyed;
    for (const QString& caption : captions) {
        QString text = caption;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (const std::optional<qsizetype> at = AccessKeyAt(caption, taken)) {
            taken.insert(caption[*at].toLower());
            // The doubled "&"s before it move the letter along.
            const qsizetype shift = caption.left(*at).count(QLatin1Char('&'));
            text.insert(*at + shift, QLatin1Char('&'));
        }
        keyed << text;
    }
    return keyed;
}

void GiveAccessKeys(QMenuBar& bar) {
    GiveMenuAccessKeys(bar.actions());
}

}  // namespace valdorinka
