// SPDX-License-Identifier: GPL-3.0-or-later
// The table model over the register: the core's cells are its only store,
// and every change of many rows is announced once.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <array>

#include "GuiTestSupport.h"
#include "app/WindowGrid.h"
#include "register/Recalculation.h"
#include "register/RowOperations.h"
#include "register/Sorting.h"

using namespace valdorinka;
using namespace valdorinka::test;

// The first three tests put a RegisterModel over a bare Register, and the last one runs the row
// commands on a whole window. A model tester watches the model in all of them and reports a broken
// model rule as a test failure, while signal spies count what is announced.
class RegisterModelTest : public QObject {
    Q_OBJECT

  private slots:
    void readsAndWritesThroughToTheRegister();
    void refusesWhatItDoesNotHold();
    void showsCellsInTheirColoursAndAlignment();
    void commandsAnnounceOneChange_data();
    void commandsAnnounceOneChange();
};

void RegisterModelTest::readsAndWritesThroughToTheRegister() {
    // Declared before the model, and so destroyed after it. The model works on this object and not
    // on a copy, as the checks on "cells" below show.
    Register cells;
    RegisterModel model(cells);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 999);
    QCOMPARE(model.columnCount(), 9);
    // Column 0 holds the row numbers, which count from 1: row 998 shows "999".
    QCOMPARE(model.data(model.index(998, 0)), QVariant(QStringLiteral("999")));
    QCOMPARE(model.headerData(2, Qt::Horizontal), QVariant(QStringLiteral("Névérték")));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The model takes row and then column, the register column and then row. index(4, 1) is
    // therefore the same cell as Cell(1, 4).
    const QModelIndex name = model.index(4, 1);
    QVERIFY(model.setData(name, QStringLiteral("Állampapír")));
    QCOMPARE(cells.Cell(1, 4), std::string("\xC3\x81llampap\xC3\xADr"));  // UTF-8
    QCOMPARE(model.data(name, Qt::EditRole), QVariant(QStringLiteral("Állampapír")));
    QCOMPARE(changed.count(), 1);
    // The range runs from the cell to itself, so views have one cell to refresh and no more.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), name);
    QCOMPARE(changed.at(0).at(1).toModelIndex(), name);

    // A write of the same text is announced too: an open editor reloads on it.
    model.SetCellText(1, 4, cells.Cell(1, 4));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(model.flags(name), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    // The row number column is enabled, but it can be neither selected nor edited.
    QCOMPARE(model.flags(model.index(4, 0)), Qt::ItemIsEnabled);
}

// Covers the ways a write can miss: an invalid index, the row number column, and a role other than
// EditRole. Each must return false, leave the cells as they were and announce nothing.
void RegisterModelTest::refusesWhatItDoesNotHold() {
    Register cells;
    RegisterModel model(cells);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.data(QModelIndex()), QVariant());
    QVERIFY(!model.setData(QModelIndex(), QStringLiteral("x")));
    QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
    // The row numbers can't be written, nor a cell under another role.
    QVERIFY(!model.setData(model.index(3, 0), QStringLiteral("x")));
    QVERIFY(!model.setData(model.index(3, 1), QStringLiteral("x"), Qt::DisplayRole));
    QCOMPARE(cells.Cell(0, 3), std::string("4"));
    QCOMPARE(cells.Cell(1, 3), std::string());
    QCOMPARE(changed.count(), 0);
    // The table is flat, so a valid index used as a parent has no rows. Qt would otherwise treat
    // the cell as the root of a tree.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
}

// What the delegate paints a cell with; a change of colours is one
// announcement over every cell, and setting the same colours again none.
void RegisterModelTest::showsCellsInTheirColoursAndAlignment() {
    Register cells;
    RegisterModel model(cells);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Three cells of the same row that differ in treatment: the row number, the name, which is
    // aligned left, and the last column, aligned right like the number.
    const QModelIndex number = model.index(7, 0);
    const QModelIndex name = model.index(7, 1);
    const QModelIndex payout = model.index(7, 8);
    QCOMPARE(model.data(number, Qt::BackgroundRole), QVariant());  // no colours yet
    QCOMPARE(model.data(name, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignLeft | Qt::AlignTop);
    for (const QModelIndex& right : {number, payout}) {
        QCOMPARE(model.data(right, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignTop);
    }

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const CellColors colors{.fixedBackground = QColor(192, 192, 192),
                            .fixedText = QColor(0, 0, 0),
                            .background = QColor(255, 255, 0),
                            .text = QColor(255, 0, 0)};
    model.SetColors(colors);
    QCOMPARE(changed.count(), 1);
    // The range spans the whole table, from row 0, column 0 to row 998, column 8.
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(998, 8));
    // Naming the two roles tells views that the texts are unchanged.
    QCOMPARE(changed.at(0).at(2).value<QList<int>>(),
             (QList<int>{Qt::BackgroundRole, Qt::ForegroundRole}));
    model.SetColors(colors);
    QCOMPARE(changed.count(), 1);

    // Column 0 takes the "fixed" pair of colours, the data columns the other pair.
    QCOMPARE(model.data(number, Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    QCOMPARE(model.data(number, Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    QCOMPARE(model.data(name, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
    QCOMPARE(model.data(payout, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));

    // All roles in one call, as the delegate asks, give what each alone gives.
    cells.SetCell(8, 7, "105" + kNbsp + "250");
    std::array<QModelRoleData, 4> roles = {
        {QModelRoleData(Qt::DisplayRole), QModelRoleData(Qt::BackgroundRole),
         QModelRoleData(Qt::ForegroundRole), QModelRoleData(Qt::TextAlignmentRole)}};
    // Fills the data of the four entries in place. Each is then compared with a separate data()
    // call for its role.
    payout.multiData(roles);
    for (const QModelRoleData& role : roles) {
        QCOMPARE(role.data(), model.data(payout, role.role()));
    }
    QCOMPARE(roles[0].data(), QVariant(QStringLiteral("105\u00A0250")));
}

// The rows expected follow from the cursor on row 1 and three filled rows. Duplicating changes
// everything from the copy in row 2 down to the end, deleting starts at row 1 itself, and sorting
// and recalculating stay within rows 0 to 2.
void RegisterModelTest::commandsAnnounceOneChange_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::newRow("sort") << "sort" << 0 << 2;
    QTest::newRow("recalculation") << "recalculate" << 0 << 2;
    QTest::newRow("duplicate row") << "duplicate" << 2 << 998;
    QTest::newRow("delete row") << "delete" << 1 << 998;
    QTest::newRow("clear register") << "clear" << 0 << 998;
}

void RegisterModelTest::commandsAnnounceOneChange() {
    QFETCH(QString, command);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    WindowFixture window;
    RegisterModel& model = *window.Form().Model();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The face values 5, 7, 6 are in neither ascending nor descending order, so the sort has rows
    // to move.
    window.PutHolding(0, "b", "5", "1,00", "1", "2024.03.01");
    window.PutHolding(1, "c", "7", "1,00", "1", "2024.01.15");
    window.PutHolding(2, "a", "6", "1,00", "1", "2023.06.01");
    window.PlaceCursor(1, 1);
    // The spies are made after the rows are filled and the cursor is placed, so those changes
    // aren't counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    Grid& grid = CoreGrid(window.Form());
    if (command == "sort") {
        ExchangeSort(grid, ColFaceValue);
    } else if (command == "recalculate") {
        // The year is passed in as a fixed value, which keeps the result independent of the day
        // the test runs.
        Recalculate(grid, 0, 2024);
    } else if (command == "duplicate") {
        Sorduplzsa1Click(grid);
    } else if (command == "delete") {
        Sortrlse1Click(grid);
    } else {
        ClearRegister(grid);
    }

    QCOMPARE(changed.count(), 1);
    // A reset would make views drop their selection and current cell, so a changed range has to
    // do.
    QCOMPARE(reset.count(), 0);
    const QModelIndex topLeft = changed.at(0).at(0).toModelIndex();
    const QModelIndex bottomRight = changed.at(0).at(1).toModelIndex();
    QCOMPARE(topLeft.row(), firstRow);
    QCOMPARE(bottomRight.row(), lastRow);
    // Column 0 must stay out of the range, because the row numbers don't move with the rows.
    QVERIFY(topLeft.column() >= 1 && bottomRight.column() <= 8);
    // Rows shifted up or down must leave the last row number as it was.
    QCOMPARE(window.Cell(0, 998), std::string("999"));
}

QTEST_MAIN(RegisterModelTest)
#include "RegisterModelTest.moc"
