// SPDX-License-Identifier: GPL-3.0-or-later
// The model of the payouts window's tables: its shape, texts, alignments and
// grid rows as the view asks for them, checked by QAbstractItemModelTester
// while its lines change.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <vector>

#include "dialogs/PayoutLinesModel.h"

using namespace valdorinka;
using namespace Qt::StringLiterals;

class PayoutLinesModelTest : public QObject {
    Q_OBJECT

  private slots:
    void linesAsAsked();
};

void PayoutLinesModelTest::linesAsAsked() {
    std::vector<int> asked;  // the lines whose texts were made
    PayoutLinesModel model(
        {u"Hónap"_s, u"Kifizetés"_s}, {Qt::AlignLeft, Qt::AlignRight},
        [&](int line, int column) {
            asked.push_back(line);
            return u"%1/%2"_s.arg(line).arg(column);
        },
        [](int line) { return line == 0 ? -1 : 10 + line; });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 2);
    model.SetLineCount(3);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    asked.clear();
    QCOMPARE(model.index(2, 1).data().toString(), u"2/1"_s);
    QCOMPARE(asked, std::vector<int>{2});
    QCOMPARE(model.index(1, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignRight));
    QCOMPARE(model.index(0, 0).data(PayoutLinesModel::kRowRole).toInt(), -1);
    QCOMPARE(model.index(2, 0).data(PayoutLinesModel::kRowRole).toInt(), 12);
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"Kifizetés"_s);
    QVERIFY(!model.headerData(2, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    // A table: nothing under a line.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.columnCount(model.index(0, 0)), 0);

    model.SetLineCount(1);
    QCOMPARE(resets.count(), 2);
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!model.index(1, 0).isValid());
}

QTEST_MAIN(PayoutLinesModelTest)
#include "PayoutLinesModelTest.moc"
