// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed texts: the usage text's structure, the changelog's lines, the
// memo windows being read-only and opening at the top; the About box's link,
// its "Másol" menu and the maker's details a caller gives.

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "dialogs/AboutDialog.h"
#include "dialogs/ChangelogDialog.h"
#include "dialogs/UsageHelpDialog.h"
#include "tests/dialogs/RecordingPrompts.h"

using namespace valdorinka;
using namespace Qt::StringLiterals;

namespace {

bool IsDashLine(const QString& line) {
    return !line.isEmpty() && line == QString(line.size(), u'-');
}

}  // namespace

class TextWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void usageText();
    void changelogText();
    void memoWindows_data();
    void memoWindows();
    void aboutDetails_data();
    void aboutDetails();
    void copyMenu();
};

void TextWindowsTest::usageText() {
    const QString text = UsageText();
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.size(), 82);
    for (const QString& line : lines) {
        QVERIFY2(line.size() <= 80, qPrintable(line));
        QVERIFY2(line == line.trimmed() || line.startsWith(u"  "_s), qPrintable(line));
    }

    // Headings, each underlined by as many "-" as it has characters, with one
    // empty line after the dash line.
    QStringList headings;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        if (IsDashLine(lines[i])) {
            headings.append(lines[i - 1]);
            QCOMPARE(lines[i].size(), lines[i - 1].size());
            QVERIFY(lines[i + 1].isEmpty());
        }
    }
    QCOMPARE(headings, (QStringList{u"Megnevezés"_s, u"Névérték"_s, u"Kamat"_s,
                                    u"Hó (a Futamidő rövidebb megnevezése)"_s, u"Indul"_s,
                                    u"Néhány menüpont magyarázata:"_s, u"Billentyűk"_s}));

    // A two-line introduction, then one empty line.
    QVERIFY(!lines[0].isEmpty() && !lines[1].isEmpty() && lines[2].isEmpty());
    QCOMPARE(lines[3], u"Megnevezés"_s);

    // Never two empty lines in a row; no empty line at the end.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QVERIFY2(!(lines[i].isEmpty() && lines[i - 1].isEmpty()), qPrintable(QString::number(i)));
    }
    QVERIFY(!text.endsWith(u'\n'));

    // The list items in order, continuation lines indented by two spaces, the
    // items of one list without empty lines between them.
    QStringList items;
    bool inList = false;
    for (const QString& line : lines) {
        if (line.startsWith(u"- "_s)) {
            items.append(line.section(u':', 0, 0));
            inList = true;
        } else if (inList && !line.isEmpty()) {
            QVERIFY2(line.startsWith(u"  "_s) && line.at(2) != u' ', qPrintable(line));
        } else {
            inList = false;
        }
    }
    QCOMPARE(items.size(), 14);
    QCOMPARE(items.mid(0, 3), (QStringList{u"- Lejár"_s, u"- Hozam"_s, u"- Kifizetés"_s}));
    QCOMPARE(items.mid(3, 6),
             (QStringList{u"- Szerkesztés -> Sor duplázása"_s, u"- Szerkesztés -> Újraszámolás"_s,
                          u"- Beállítások -> Kamatadó..."_s, u"- Adatok -> Összesítés"_s,
                          u"- Adatok -> Adott napi kifizetés"_s, u"- Adatok -> Mai hozam"_s}));
    QVERIFY(!items[9].contains(u"->"_s));
    // The menus' list ends with the sort by a click on the header; the keys
    // follow, and the text ends with their last item.
    QVERIFY(text.section(u"\nBillentyűk\n"_s, 0, 0)
                .section(u"\n- "_s, -1)
                .contains(u"fejlécére kattintva"_s));
    QCOMPARE(items.mid(10),
             (QStringList{u"- Ctrl+F"_s, u"- Delete"_s, u"- Ctrl+Shift+S"_s, u"- F10"_s}));
    QVERIFY(lines.last().startsWith(u"  "_s));
    // The facts that the reader needs most.
    for (const char16_t* fact : {u"30 karakter", u"0 és 255", u"éééé.hh.nn", u"Ft",
                                 u"két tizedesjegy", u"Beállítások mentése"}) {
        QVERIFY2(text.contains(QString::fromUtf16(fact)), qPrintable(QString::fromUtf16(fact)));
    }
}

void TextWindowsTest::changelogText() {
    QCOMPARE(ChangelogText().split(u'\n'),
             (QStringList{u"V1.0"_s, u"- Az első hivatalos változat"_s, QString(), u"V1.01"_s,
                          u"- \"Sor beszúrása\" és \"Sor törlése\" javítva"_s}));
}

void TextWindowsTest::memoWindows_data() {
    QTest::addColumn<bool>("usage");
    QTest::newRow("usage help") << true;
    QTest::newRow("changelog") << false;
}

// The text can't be edited, opens at the top, and Tab never reaches it.
void TextWindowsTest::memoWindows() {
    QFETCH(bool, usage);
    std::unique_ptr<TextWindow> window;
    if (usage) {
        window = std::make_unique<TForm3>();
    } else {
        window = std::make_unique<TForm8>();
    }
    const QString text = usage ? UsageText() : ChangelogText();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QPlainTextEdit* memo = window->memo();
    QCOMPARE(memo->toPlainText(), text);
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QCOMPARE(memo->textCursor().position(), 0);
    QCOMPARE(memo->focusPolicy(), Qt::ClickFocus);
    QVERIFY(memo->verticalScrollBar()->isVisible());

    memo->setFocus();
    QTest::keyClicks(memo, u"xyz"_s);
    QTest::keyClick(memo, Qt::Key_Delete);
    QTest::keyClick(memo, Qt::Key_Backspace);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(memo->toPlainText(), text);
    QVERIFY(window->isVisible());
}

void TextWindowsTest::aboutDetails_data() {
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("maker");
    QTest::addColumn<QString>("web");
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("email");
    QTest::newRow("ours") << false << u"A Valdorinka fejlesztői"_s << u"valdorinka.example.net"_s
                          << QUrl(u"https://valdorinka.example.net/"_s)
                          << u"valdorinka@example.net"_s;
    QTest::newRow("given by the caller")
        << true << u"Kiadó Kft."_s << u"kiado.example"_s
        << QUrl(u"https://kiado.example/valdorinka"_s) << u"info@kiado.example"_s;
}

// The labels show the details; a click on the web address opens the home page.
void TextWindowsTest::aboutDetails() {
    QFETCH(bool, custom);
    QFETCH(QString, maker);
    QFETCH(QString, web);
    QFETCH(QUrl, url);
    QFETCH(QString, email);
    AboutDetails details;
    if (custom) {
        details = {maker, web, url, email};
    }
    test::RecordingPrompts prompts;
    const QList<QUrl>& opened = prompts.urlsOpened;
    TForm4 about(prompts, details);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.findChild<QLabel*>(u"Label3"_s)->text(), maker);
    QCOMPARE(about.findChild<QLabel*>(u"Label5"_s)->text(), email);
    auto* link = about.findChild<QLabel*>(u"Label4"_s);
    QCOMPARE(link->text(), web);
    QVERIFY(link->font().underline());
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(about.findChild<QLabel*>(u"Label3"_s), Qt::LeftButton);
    QVERIFY(opened.isEmpty());
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{url});
    QTest::mouseClick(link, Qt::RightButton);
    QCOMPARE(opened.size(), 1);
}

// The e-mail address's context menu has the one item "Másol", which puts
// exactly the shown address on the clipboard.
void TextWindowsTest::copyMenu() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(u"előző tartalom"_s);
    test::RecordingPrompts prompts;
    TForm4 about(prompts);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto* email = about.findChild<QLabel*>(u"Label5"_s);
    auto* menu = about.findChild<QMenu*>(u"PopupMenu1"_s);
    QVERIFY(menu != nullptr);

    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 8),
                              email->mapToGlobal(QPoint(10, 8)));
    QApplication::sendEvent(email, &request);
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 1);
    QCOMPARE(actions.front()->text(), u"Másol"_s);
    QCOMPARE(actions.front()->objectName(), u"Msol1"_s);
    actions.front()->trigger();
    menu->hide();

    QCOMPARE(clipboard->text(), u"valdorinka@example.net"_s);
    QVERIFY(clipboard->mimeData()->hasText());
    QVERIFY(!clipboard->mimeData()->hasHtml());
}

QTEST_MAIN(TextWindowsTest)
#include "TextWindowsTest.moc"
