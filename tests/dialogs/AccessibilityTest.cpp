// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology sees of the secondary windows, the password
// dialogs and the message boxes: the window's name, a Hungarian name on every
// control that can take the focus, and Tab going through the controls in the
// order of the layout, top to bottom and left to right.

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <functional>

#include "tests/dialogs/OpenWindow.h"

using namespace valdorinka;
using valdorinka::test::OpenAndInspect;
using namespace Qt::StringLiterals;

namespace {

QString NameOf(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

// A node of the accessibility tree by its class and object name; a node
// without an object of its own (a list's cell or header) by its role and its
// place under `parent`.
QString Described(QAccessibleInterface* node, QAccessibleInterface* parent, int index) {
    if (const QObject* object = node->object()) {
        return QString::fromLatin1(object->metaObject()->className()) + u' ' + object->objectName();
    }
    return u"role %1, child %2 of %3"_s.arg(int(node->role()))
        .arg(index)
        .arg(parent->object() != nullptr ? parent->object()->objectName() : QString());
}

// Every control in the accessibility tree below `node` that can take the
// focus, by click or by Tab, in the tree's order; `unnamed` gets those without
// a name, described.
void CollectFocusable(QAccessibleInterface* node, QStringList& unnamed, int depth = 0) {
    QVERIFY2(depth < 20, "the accessibility tree does not end");
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        QVERIFY(child != nullptr);
        if (child->parent() == nullptr || child->parent()->object() != node->object()) {
            QFAIL(qPrintable(
                u"%1 does not lead back to its parent"_s.arg(Described(child, node, i))));
        }
        const QAccessible::State state = child->state();
        if (state.focusable && !state.invisible && child->text(QAccessible::Name).isEmpty()) {
            unnamed << Described(child, node, i);
        }
        CollectFocusable(child, unnamed, depth + 1);
    }
}

// The control that `widget` takes the focus for: a spin box for its text
// field.
QWidget* ControlOf(QWidget* widget) {
    auto* spinBox =
        widget != nullptr ? qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) : nullptr;
    return spinBox != nullptr ? spinBox : widget;
}

// The widgets that Tab reaches, from the first one after the dialog itself,
// in the order of the focus chain.
QList<QWidget*> TabChain(QDialog* dialog) {
    QList<QWidget*> chain;
    for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(dialog) &&
            w->isEnabled() && ControlOf(w) == w && !chain.contains(w)) {
            chain << w;
        }
    }
    return chain;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void dialogs_data();
    void dialogs();
    void labels_data();
    void labels();
};

void AccessibilityTest::dialogs_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("tabOrder");
    const QStringList close = {u"Bezár"_s};
    QTest::newRow("totals of all holdings") << "Form2" << u"Összesítés"_s << close;
    QTest::newRow("totals of one day") << "Form2day" << u"Adott napi kifizetés"_s << close;
    // The text windows' text is reached by a click, never by Tab.
    QTest::newRow("usage help") << "Form3" << u"Használat"_s << QStringList();
    QTest::newRow("about") << "Form4" << u"Névjegy"_s << close;
    QTest::newRow("password of a file") << "Form5" << u"Jelszóval védett fájl"_s
                                        << QStringList{u"Jelszó megadása:"_s, u"Ok"_s, u"Mégse"_s};
    QTest::newRow("password setting") << "Form6" << u"Jelszó"_s
                                      << QStringList{u"Jelszó megadása:"_s, u"Jelszó ismétlése:"_s,
                                                     u"Ok"_s, u"Nincs jelszó"_s, u"Mégse"_s};
    QTest::newRow("today's yield") << "Form7" << u"Mai hozam"_s << close;
    QTest::newRow("changelog") << "Form8" << u"Napló"_s << QStringList();
    QTest::newRow("value on a day")
        << "ValueForm" << u"Érték adott napon"_s
        << QStringList{u"Az értékelés napja"_s, u"A tételek értéke"_s, u"Bezárás"_s};
    QTest::newRow("tax year") << "TaxYearForm" << u"Adóév"_s
                              << QStringList{u"A kifizetés éve (üresen minden év)"_s,
                                             u"Kamat és kamatadó a kifizetés éve szerint"_s,
                                             u"Bezárás"_s};
    QTest::newRow("renewal") << "RenewalForm"
                             << u"Megújítás"_s
                             // On Linux a choice is named by what it shows, and
                             // labelled by its caption.
                             << QStringList{u"kamatostul (1\u00A0031\u00A0110 Ft)"_s,
                                            u"Az új kamat"_s, u"Megújítás"_s, u"Mégse"_s};
    QTest::newRow("archive") << "ArchiveForm" << u"Archívum"_s
                             << QStringList{u"Az archivált tételek"_s, u"Visszahelyezés"_s,
                                            u"Exportálás..."_s, u"Bezárás"_s};
    QTest::newRow("deposit guarantee")
        << "GuaranteeForm" << u"Bank és tulajdonos szerint"_s
        << QStringList{u"Euró árfolyam forintban"_s, u"Az árfolyam napja"_s,
                       u"Betétek bankonként és tulajdonosonként"_s, u"Bezárás"_s};
    QTest::newRow("print preview")
        << "PrintPreview" << u"Nyomtatási kép"_s
        << QStringList{u"Nyomtatás..."_s,   u"Oldalbeállítás..."_s, u"Álló"_s,
                       u"Fekvő"_s,          u"Teljes szélesség"_s,  u"Teljes oldal"_s,
                       u"Kicsinyítés"_s,    u"Nagyítás mértéke"_s,  u"Nagyítás"_s,
                       u"Bezár"_s,          u"Oldalak"_s,           u"Oldal"_s,
                       u"Következő oldal"_s};
    QTest::newRow("message") << "message" << u"Valdorinka"_s << QStringList{u"OK"_s};
    QTest::newRow("question") << "question" << u"Valdorinka"_s << QStringList{u"Igen"_s, u"Nem"_s};
}

void AccessibilityTest::dialogs() {
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QStringList, tabOrder);
    const bool shown = OpenAndInspect(id, [&](QDialog* dialog) {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog);
        QVERIFY(window != nullptr);
        QCOMPARE(window->text(QAccessible::Name), name);

        QStringList unnamed;
        CollectFocusable(window, unnamed);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(u"without a name: "_s + unnamed.join(u", "_s)));

        const QList<QWidget*> chain = TabChain(dialog);
        QStringList names;
        for (QWidget* widget : chain) {
            names << NameOf(widget);
        }
        QCOMPARE(names, tabOrder);
        // Each control after the previous one: lower down, or on the same
        // row further right.
        for (qsizetype i = 1; i < chain.size(); ++i) {
            const QRect before(chain[i - 1]->mapTo(dialog, QPoint()), chain[i - 1]->size());
            const QRect after(chain[i]->mapTo(dialog, QPoint()), chain[i]->size());
            const bool sameRow = after.top() < before.bottom() && before.top() < after.bottom();
            QVERIFY2(sameRow ? after.left() >= before.right() : after.top() >= before.bottom(),
                     qPrintable(u"%1 comes after %2"_s.arg(names[i], names[i - 1])));
        }

        // Tab itself takes that way, from the control that has the focus
        // when the window is active, round to it again.
        if (chain.isEmpty()) {
            return;
        }
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        const qsizetype start = chain.indexOf(ControlOf(dialog->focusWidget()));
        QVERIFY2(start >= 0, "no control of the Tab order has the focus");
        for (qsizetype i = 1; i <= chain.size(); ++i) {
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
            QCOMPARE(NameOf(ControlOf(dialog->focusWidget())), names[(start + i) % chain.size()]);
        }
    });
    QVERIFY(shown);
}

void AccessibilityTest::labels_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    for (const char* id : {"Form2", "Form2day"}) {
        const QString row = QString::fromLatin1(id) + u' ';
        QTest::newRow(qPrintable(row + u"count"_s)) << id << u"Label3"_s << u"Tételek száma:"_s;
        QTest::newRow(qPrintable(row + u"face value"_s))
            << id << u"Label5"_s << u"Összes alaptőke:"_s;
        QTest::newRow(qPrintable(row + u"yield"_s)) << id << u"Label7"_s << u"Ősszes hozam:"_s;
        QTest::newRow(qPrintable(row + u"payout"_s)) << id << u"Label9"_s << u"Összes kifizetés:"_s;
    }
    QTest::newRow("file password") << "Form5" << u"Edit1"_s << u"Jelszó megadása:"_s;
    QTest::newRow("new password") << "Form6" << u"Edit1"_s << u"Jelszó megadása:"_s;
    QTest::newRow("day of the value") << "ValueForm" << u"ValueDayEdit"_s << u"Nap:"_s;
    QTest::newRow("year of the tax") << "TaxYearForm" << u"TaxYearEdit"_s << u"Év:"_s;
    QTest::newRow("face value of a renewal") << "RenewalForm" << u"RenewalBase"_s << u"Névérték:"_s;
    QTest::newRow("rate of a renewal")
        << "RenewalForm" << u"RenewalInterestEdit"_s << u"Kamat (%):"_s;
    QTest::newRow("password repeated") << "Form6" << u"Edit2"_s << u"Jelszó ismétlése:"_s;
}

// A value or an edit is labelled by the caption beside it, which assistive
// technology reads with it.
void AccessibilityTest::labels() {
    QFETCH(QString, id);
    QFETCH(QString, control);
    QFETCH(QString, label);
    const bool shown = OpenAndInspect(id, [&](QDialog* dialog) {
        auto* widget = dialog->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QStringList labels;
        for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
            labels << other->text(QAccessible::Name);
        }
        QCOMPARE(labels, QStringList{label});
    });
    QVERIFY(shown);
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
