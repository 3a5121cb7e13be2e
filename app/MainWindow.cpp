// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>
#include <exception>
#include <optional>

#include "app/Application.h"
#include "app/ColumnWidths.h"
#include "app/MenuAccessKeys.h"
#include "app/PathNames.h"
#include "app/Pictures.h"
#include "app/RegisterModel.h"
#include "app/RegisterPrinting.h"
#include "app/StringGrid.h"
#include "app/SystemColors.h"
#include "app/WindowGrid.h"
#include "calendar/MaturityCalendar.h"
#include "datafile/DataFile.h"
#include "datafile/RegisterFile.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/DialogLook.h"
#include "dialogs/Utf8Text.h"
#include "files/FileAccessError.h"
#include "files/FileNames.h"
#include "register/Calendar.h"
#include "register/CellFormat.h"
#include "register/Details.h"
#include "register/Recalculation.h"
#include "register/RowOperations.h"
#include "register/Sorting.h"
#include "settings/SettingsCommands.h"
#include "settings/SettingsLocation.h"
#include "spreadsheet/RegisterCsv.h"
#include "spreadsheet/RegisterExchange.h"

namespace valdorinka {
namespace {

constexpr int kToolBar1Height = 24;
constexpr int kToolBar2Height = 20;
constexpr int kToolButtonWidth = 23;
constexpr int kToolButtonHeight = 22;
constexpr int kSeparatorWidth = 8;
constexpr int kStripIndent = 2;
constexpr int kHeaderButtonHeight = 19;
constexpr int kHeaderButtonWidth0 = 31;
constexpr int kHeaderButtonWidth9 = 16;

// The window's client area has no frame of its own, while the column
// arithmetic counts 4 pixels of frame on each side: that margin stands in
// for it, so that the columns fill the grid exactly.
constexpr int kFrameMargin = 4;

const char* const kTagProperty = "Tag";
const QString kRefusedCellMessage = QStringLiteral("A cella tartalma nem módosítható!");
const QString kEmptyImportQuestion =
    FromUtf8(kNoHolding) + QStringLiteral(" Kiüríti a nyilvántartást?");
// The lines of an import's notes that one message shows; the rest are counted.
constexpr qsizetype kShownNoteLines = 20;

std::filesystem::path DefaultSettingsPath() {
    return SettingsPathForProgram(ToPath(QCoreApplication::applicationFilePath()));
}

// A strip across the window: the command toolbar (with a border line along
// its top edge) or the column-header strip (without).
class ToolStrip : public QWidget {
  public:
    ToolStrip(const QString& name, int height, bool topEdge, QWidget* parent)
        : QWidget(parent), m_topEdge(topEdge) {
        setObjectName(name);
        setFixedHeight(height);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_topEdge) {
            return;
        }
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, 0, width(), 0);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, 1, width(), 1);
    }

  private:
    bool m_topEdge;
};

}  // namespace

TForm1::TForm1(TForm1Options options, QWidget* parent)
    : QMainWindow(parent),
      m_prompts(std::move(options.prompts)),
      m_settingsPath(std::move(options.settingsPath)),
      m_today(std::move(options.today)) {
    if (!m_today) {
        m_today = [] { return LocalToday(); };
    }
    if (!m_prompts) {
        m_prompts = std::make_unique<WidgetPrompts>(this);
    }
    if (m_settingsPath.empty()) {
        m_settingsPath = DefaultSettingsPath();
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kApplicationTitle);
    setWindowIcon(ApplicationIcon());
    resize(kInitialWidth, kInitialHeight);
    setMinimumWidth(kInitialWidth);
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - rect().center());
    }

    m_model = std::make_unique<RegisterModel>(m_register);
    m_client = std::make_unique<QWidget>();
    m_client->setBackgroundRole(QPalette::Button);
    m_client->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(m_client.get());
    layout->setContentsMargins(kFrameMargin, 0, kFrameMargin, kFrameMargin);
    layout->setSpacing(0);

    auto* toolBar1 =
        new ToolStrip(QStringLiteral("ToolBar1"), kToolBar1Height, true, m_client.get());
    m_toolBar2 = new ToolStrip(QStringLiteral("ToolBar2"), kToolBar2Height, false, m_client.get());
    m_toolBar2->setFont(CourierFont());

    m_stringGrid1 = new TStringGrid(m_client.get());
    m_stringGrid1->setFont(CourierFont());
    m_stringGrid1->SetRegisterModel(m_model.get());
    m_stringGrid1->SetColWidth(ColRowNumber, kRowNumberColumnWidth);
    m_grid = std::make_unique<WindowGrid>(*m_model, *m_stringGrid1);

    layout->addWidget(toolBar1);
    layout->addWidget(m_toolBar2);
    layout->addWidget(m_stringGrid1, 1);
    BuildFindBarAndKeys(*layout);
    setCentralWidget(m_client.get());

    BuildMenu();
    BuildToolBar1(toolBar1);

    m_stringGrid1->OnKeyDown = [this](int key) { StringGrid1KeyDown(key); };
    m_stringGrid1->OnGetEditMask = [this](int column, int row, QString& mask) {
        StringGrid1GetEditMask(column, row, mask);
    };
    m_stringGrid1->OnGetEditText = [this](int column, int row, QString& text) {
        StringGrid1GetEditText(column, row, text);
    };
    m_stringGrid1->OnSetEditText = [this](int column, int row, const QString& text) {
        StringGrid1SetEditText(column, row, text);
    };
    m_stringGrid1->OnClick = [this] { StringGrid1Click(); };
    m_stringGrid1->OnGetPickList = [](int column) {
        QStringList kinds;
        if (column == ColKind) {
            for (const std::string_view kind : kHoldingKindTexts) {
                kinds << FromUtf8(kind);
            }
        }
        return kinds;
    };

    FormCreate();
    ResetHistory();
    StartUnsavedWork(options);
    StartKeptState(options);
    setAcceptDrops(true);

    m_stringGrid1->setCurrentIndex(m_model->index(0, ColName));
    m_stringGrid1->setFocus();
}

TForm1::~TForm1() {
    FinishUnsavedWork();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Nothing is asked: unsaved work stays for the next start.
    FinishUnsavedWork();
    KeepWindowPlace();
    m_lock.Release();
    QMainWindow::closeEvent(event);
}

int TForm1::CurrentYear() const {
    return static_cast<int>(ToYmd(m_today()).year());
}

// One entry of the menu bar, in menu order: a menu of the bar, a submenu and
// its end, an item or a separator. An item runs its command; one whose
// command changes cells names the undo step it makes.
struct TForm1::MenuEntry {
    enum Kind { Menu, Submenu, EndSubmenu, Item, Separator };
    enum Check { Plain, Checkable, Radio };

    Kind kind = Item;
    const char* name = nullptr;
    std::string_view caption = {};
    QList<QKeySequence> shortcuts = {};
    // The command: a handler of the window, or one that takes the item's Tag.
    void (TForm1::*handler)() = nullptr;
    void (TForm1::*byTag)(int) = nullptr;
    int tag = 0;
    // The name of the undo step of the command, and what it holds besides the
    // cells; none for a command that changes no cell, or that begins a fresh
    // history itself (New, Open).
    std::string_view step = {};
    StepSides sides = StepSides::None;
    // A radio item belongs to the one exclusive group, of "Biztonsági másolat".
    Check check = Plain;
    bool enabled = true;
    // The window's member that keeps the item.
    QAction* TForm1::*keep = nullptr;
    // Shown only with the details of the holdings (a register of our own
    // file form).
    bool detail = false;
};

const std::vector<TForm1::MenuEntry>& TForm1::MenuTable() {
    using E = MenuEntry;
    const auto key = [](QKeyCombination combination) { return QKeySequence(combination); };
    static const std::vector<MenuEntry> table = {
        {.kind = E::Menu, .name = "Fjl1", .caption = "Fájl"},
        {.name = "j1",
         .caption = "Új",
         .shortcuts = {key(Qt::CTRL | Qt::Key_N)},
         .handler = &TForm1::j1Click},
        {.name = "Megnyits1",
         .caption = "Megnyitás...",
         .shortcuts = {key(Qt::CTRL | Qt::Key_O)},
         .handler = &TForm1::Megnyits1Click},
        {.kind = E::Separator, .name = "N1"},
        // ToolButton2 shows this item, so the two are enabled together.
        {.name = "Ments1",
         .caption = "Mentés",
         .shortcuts = {key(Qt::CTRL | Qt::Key_S)},
         .handler = &TForm1::Ments1Click,
         .enabled = false,
         .keep = &TForm1::m_ments1},
        {.name = "Mentsmsknt1",
         .caption = "Mentés másként...",
         .shortcuts = {key(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
         .handler = &TForm1::Mentsmsknt1Click},
        {.kind = E::Separator, .name = "N6"},
        // The export's recalculation is a step like "Újraszámolás", and so
        // are those of the printout and the PDF.
        {.name = "Exportls1",
         .caption = "Exportálás...",
         .handler = &TForm1::Exportls1Click,
         .step = "Újraszámolás"},
        {.name = "Importls1",
         .caption = "Importálás...",
         .handler = &TForm1::Importls1Click,
         .step = "Importálás",
         .sides = StepSides::File},
        {.kind = E::Separator, .name = "N8"},
        {.name = "Nyomtats1",
         .caption = "Nyomtatás...",
         .shortcuts = {key(Qt::CTRL | Qt::Key_P)},
         .handler = &TForm1::Nyomtats1Click,
         .step = "Újraszámolás"},
        {.name = "ExportlsPDFbe1",
         .caption = "Exportálás PDF-be...",
         .handler = &TForm1::ExportlsPDFbe1Click,
         .step = "Újraszámolás"},
        {.kind = E::Separator, .name = "N11"},
        {.name = "Nemmentettmunkk1",
         .caption = "Nem mentett munkák...",
         .handler = &TForm1::Nemmentettmunkk1Click},
        // The maturities as a calendar: its own group, recalculated first
        // as the other outputs are.
        {.kind = E::Separator, .name = "N15"},
        {.name = "Exportlsnaptrba1",
         .caption = "Exportálás naptárba...",
         .handler = &TForm1::Exportlsnaptrba1Click,
         .step = "Újraszámolás"},
        // The files opened and saved last, which the window lists in it.
        {.kind = E::Separator, .name = "N18"},
        {.kind = E::Submenu, .name = "Legutbbifjlok1", .caption = "Legutóbbi fájlok"},
        {.kind = E::EndSubmenu},
        {.kind = E::Separator, .name = "N2"},
        {.name = "Kilps1",
         .caption = "Kilépés",
         .shortcuts = {key(Qt::ALT | Qt::Key_F4), key(Qt::CTRL | Qt::Key_Q)},
         .handler = &TForm1::Kilps1Click},

        {.kind = E::Menu, .name = "Szerkeszts1", .caption = "Szerkesztés"},
        {.name = "Sorduplzsa1",
         .caption = "Sor duplázása",
         .handler = &TForm1::Sorduplzsa1Click,
         .step = "Sor duplázása"},
        {.name = "Sorbeszrsa1",
         .caption = "Sor beszúrása",
         .handler = &TForm1::Sorbeszrsa1Click,
         .step = "Sor beszúrása"},
        {.name = "Sortartalmnaktrlse1",
         .caption = "Sor tartalmának törlése",
         .handler = &TForm1::Sortartalmnaktrlse1Click,
         .step = "Sor tartalmának törlése"},
        {.name = "Sortrlse1",
         .caption = "Sor törlése",
         .handler = &TForm1::Sortrlse1Click,
         .step = "Sor törlése"},
        {.kind = E::Separator, .name = "N3"},
        {.name = "jraszmols1",
         .caption = "Újraszámolás",
         .handler = &TForm1::jraszmols1Click,
         .step = "Újraszámolás"},
        {.kind = E::Separator, .name = "N7"},
        {.name = "Visszavons1",
         .caption = "Visszavonás",
         .shortcuts = {key(Qt::CTRL | Qt::Key_Z)},
         .handler = &TForm1::Visszavons1Click,
         .keep = &TForm1::m_visszavons1},
        {.name = "Mgis1",
         .caption = "Mégis",
         .shortcuts = {key(Qt::CTRL | Qt::Key_Y), key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         .handler = &TForm1::Mgis1Click,
         .keep = &TForm1::m_mgis1},
        // Maturity: a renewal, and (in our own form) the archive of matured
        // holdings.
        {.kind = E::Separator, .name = "N16"},
        {.name = "Megjts1",
         .caption = "Megújítás...",
         .handler = &TForm1::Megjts1Click,
         .step = "Megújítás",
         .sides = StepSides::Archive},
        {.name = "Lejrtakarchivlsa1",
         .caption = "Lejártak archiválása",
         .handler = &TForm1::Lejrtakarchivlsa1Click,
         .step = "Lejártak archiválása",
         .sides = StepSides::Archive,
         .detail = true},

        {.kind = E::Menu, .name = "Belltsok1", .caption = "Beállítások"},
        {.name = "Httrszn1", .caption = "Háttérszín...", .handler = &TForm1::Httrszn1Click},
        {.name = "Betszn1", .caption = "Betűszín...", .handler = &TForm1::Betszn1Click},
        // Its undo brings back the rate with the cells, so that the yields
        // shown agree with the tax in force.
        {.name = "Kamatad1",
         .caption = "Kamatadó...",
         .handler = &TForm1::Kamatad1Click,
         .step = "Kamatadó",
         .sides = StepSides::Tax},
        {.kind = E::Submenu, .name = "Biztonsgimsolat1", .caption = "Biztonsági másolat"},
        {.name = "Igen1",
         .caption = "Igen",
         .handler = &TForm1::Igen1Click,
         .check = E::Radio,
         .keep = &TForm1::m_igen1},
        {.name = "Nem1",
         .caption = "Nem",
         .handler = &TForm1::Nem1Click,
         .check = E::Radio,
         .keep = &TForm1::m_nem1},
        {.kind = E::EndSubmenu},
        {.name = "Jelsz1", .caption = "Jelszó...", .handler = &TForm1::Jelsz1Click},
        {.kind = E::Separator, .name = "N4"},
        {.name = "Belltsokmentse1",
         .caption = "Beállítások mentése",
         .handler = &TForm1::Belltsokmentse1Click},
        {.kind = E::Separator, .name = "N10"},
        {.name = "Lejrttelek1",
         .caption = "Lejáró tételek megnyitáskor",
         .handler = &TForm1::Lejrttelek1Click,
         .check = E::Checkable,
         .keep = &TForm1::m_lejrttelek1},

        {.kind = E::Menu, .name = "Adatok1", .caption = "Adatok"},
        {.kind = E::Submenu, .name = "Rendezs1", .caption = "Rendezés"},
        {.name = "Megnevezs1",
         .caption = ColumnTitle(ColName),
         .byTag = &TForm1::Rendez,
         .tag = ColName,
         .step = "Rendezés"},
        {.name = "Nvrtk1",
         .caption = ColumnTitle(ColFaceValue),
         .byTag = &TForm1::Rendez,
         .tag = ColFaceValue,
         .step = "Rendezés"},
        {.name = "Kamat1",
         .caption = ColumnTitle(ColInterest),
         .byTag = &TForm1::Rendez,
         .tag = ColInterest,
         .step = "Rendezés"},
        {.name = "H1",
         .caption = ColumnTitle(ColMonths),
         .byTag = &TForm1::Rendez,
         .tag = ColMonths,
         .step = "Rendezés"},
        {.name = "Indul1",
         .caption = ColumnTitle(ColStart),
         .byTag = &TForm1::Rendez,
         .tag = ColStart,
         .step = "Rendezés"},
        {.name = "Lejr1",
         .caption = ColumnTitle(ColMaturity),
         .byTag = &TForm1::Rendez,
         .tag = ColMaturity,
         .step = "Rendezés"},
        {.name = "Hozam1",
         .caption = ColumnTitle(ColYield),
         .byTag = &TForm1::Rendez,
         .tag = ColYield,
         .step = "Rendezés"},
        {.name = "Kifizets1",
         .caption = ColumnTitle(ColPayout),
         .byTag = &TForm1::Rendez,
         .tag = ColPayout,
         .step = "Rendezés"},
        // The details' sorts, shown with the details' columns.
        {.kind = E::Separator, .name = "N12", .detail = true},
        {.name = "Fajta1",
         .caption = ColumnTitle(ColKind),
         .byTag = &TForm1::Rendez,
         .tag = ColKind,
         .step = "Rendezés",
         .detail = true},
        {.name = "Bank1",
         .caption = ColumnTitle(ColBank),
         .byTag = &TForm1::Rendez,
         .tag = ColBank,
         .step = "Rendezés",
         .detail = true},
        {.name = "Tulajdonos1",
         .caption = ColumnTitle(ColOwner),
         .byTag = &TForm1::Rendez,
         .tag = ColOwner,
         .step = "Rendezés",
         .detail = true},
        {.name = "Ad1",
         .caption = ColumnTitle(ColTax),
         .byTag = &TForm1::Rendez,
         .tag = ColTax,
         .step = "Rendezés",
         .detail = true},
        {.name = "Megjegyzs1",
         .caption = ColumnTitle(ColNote),
         .byTag = &TForm1::Rendez,
         .tag = ColNote,
         .step = "Rendezés",
         .detail = true},
        {.kind = E::EndSubmenu},
        {.name = "sszests1", .caption = "Összesítés", .handler = &TForm1::sszests1Click},
        {.name = "Adottnapikifizets1",
         .caption = "Adott napi kifizetés",
         .handler = &TForm1::Adottnapikifizets1Click},
        {.name = "Maihozam1", .caption = "Mai hozam", .handler = &TForm1::Maihozam1Click},
        {.kind = E::Separator, .name = "N9"},
        {.name = "Vrhatkifizetsek1",
         .caption = "Várható kifizetések...",
         .handler = &TForm1::Vrhatkifizetsek1Click},
        // The value of the holdings on a day and their interest by year: a
        // group of their own.
        {.kind = E::Separator, .name = "N14"},
        {.name = "rtkadottnapon1",
         .caption = "Érték adott napon...",
         .handler = &TForm1::rtkadottnapon1Click,
         .step = "Újraszámolás"},
        {.name = "Advt1",
         .caption = "Adóév...",
         .handler = &TForm1::Advt1Click,
         .step = "Újraszámolás"},
        // The deposit guarantee: its own group.
        {.kind = E::Separator, .name = "N13"},
        {.name = "Bankstulajdonosszerint1",
         .caption = "Bank és tulajdonos szerint",
         .handler = &TForm1::Bankstulajdonosszerint1Click,
         .step = "Újraszámolás"},
        // The archive of matured holdings, in our own form: its own group.
        {.kind = E::Separator, .name = "N17", .detail = true},
        {.name = "Archvum1",
         .caption = "Archívum...",
         .handler = &TForm1::Archvum1Click,
         .detail = true},

        {.kind = E::Menu, .name = "Sg1", .caption = "Súgó"},
        {.name = "Hasznlat1",
         .caption = "Használat",
         .shortcuts = {key(Qt::Key_F1)},
         .handler = &TForm1::Hasznlat1Click},
        {.name = "Napl1", .caption = "Napló", .handler = &TForm1::Napl1Click},
        {.kind = E::Separator, .name = "N5"},
        {.name = "Nvjegy1", .caption = "Névjegy", .handler = &TForm1::Nvjegy1Click},
    };
    return table;
}

void TForm1::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto* radioGroup = new QActionGroup(this);
    radioGroup->setObjectName(QStringLiteral("GroupIndex1"));
    radioGroup->setExclusive(true);

    QMenu* menu = nullptr;
    QMenu* outer = nullptr;  // the menu of the bar while a submenu is built
    for (const MenuEntry& entry : MenuTable()) {
        const QString name = QString::fromLatin1(entry.name);
        switch (entry.kind) {
            case MenuEntry::Menu:
            case MenuEntry::Submenu: {
                const QString caption = FromUtf8(entry.caption);
                QMenu* created =
                    entry.kind == MenuEntry::Menu ? bar->addMenu(caption) : menu->addMenu(caption);
                created->setObjectName(name);
                created->menuAction()->setObjectName(name);
                if (entry.kind == MenuEntry::Submenu) {
                    outer = menu;
                }
                menu = created;
                break;
            }
            case MenuEntry::EndSubmenu:
                menu = outer;
                break;
            case MenuEntry::Separator: {
                QAction* separator = menu->addSeparator();
                separator->setObjectName(name);
                if (entry.detail) {
                    separator->setVisible(false);
                    m_detailItems.push_back(separator);
                }
                break;
            }
            case MenuEntry::Item: {
                auto* action = new QAction(FromUtf8(entry.caption), this);
                action->setObjectName(name);
                action->setShortcuts(entry.shortcuts);
                action->setIconVisibleInMenu(false);
                action->setProperty(kTagProperty, entry.tag);
                action->setEnabled(entry.enabled);
                if (entry.check != MenuEntry::Plain) {
                    action->setCheckable(true);
                }
                if (entry.check == MenuEntry::Radio) {
                    radioGroup->addAction(action);
                }
                connect(action, &QAction::triggered, this, [this, &entry] { RunMenuEntry(entry); });
                menu->addAction(action);
                if (entry.keep) {
                    this->*entry.keep = action;
                }
                if (entry.detail) {
                    action->setVisible(false);
                    m_detailItems.push_back(action);
                }
                break;
            }
        }
    }
    m_igen1->setChecked(true);
    GiveAccessKeys(*bar);
}

void TForm1::RunMenuEntry(const MenuEntry& entry) {
    const auto command = [this, &entry] {
        if (entry.byTag) {
            (this->*entry.byTag)(entry.tag);
        } else {
            (this->*entry.handler)();
        }
    };
    if (entry.step.empty()) {
        command();
    } else {
        RunStep(entry.step, entry.sides, command);
    }
}

void TForm1::BuildToolBar1(QWidget* strip) {
    struct Button {
        const char* name;
        const char* action;  // nullptr: a separator
        std::string_view hint;
        int picture;
    };
    static constexpr std::array<Button, 12> kButtons = {{
        {"ToolButton1", "Megnyits1", "Megnyitás", 0},
        {"ToolButton2", "Ments1", "Mentés", 1},
        {"ToolButton3", nullptr, {}, -1},
        {"ToolButton12", "Sorduplzsa1", "Sor duplázása", 8},
        {"ToolButton4", "Sorbeszrsa1", "Sor beszúrása", 2},
        {"ToolButton5", "Sortartalmnaktrlse1", "Sor tartalmának törlése", 3},
        {"ToolButton6", "Sortrlse1", "Sor törlése", 4},
        {"ToolButton7", "jraszmols1", "Újraszámolás", 5},
        {"ToolButton8", nullptr, {}, -1},
        {"ToolButton10", "sszests1", "Összesítés", 6},
        {"ToolButton11", "Adottnapikifizets1", "Adott napi kifizetés", 9},
        {"ToolButton13", "Maihozam1", "Mai hozam", 7},
    }};
    auto* row = new QHBoxLayout(strip);
    // The buttons stand below the 2-pixel border line, after the indent.
    row->setContentsMargins(kStripIndent, kToolBar1Height - kToolButtonHeight, 0, 0);
    row->setSpacing(0);
    for (const Button& button : kButtons) {
        if (!button.action) {
            auto* separator = new QFrame(strip);
            separator->setObjectName(QString::fromLatin1(button.name));
            separator->setFrameShape(QFrame::VLine);
            separator->setFrameShadow(QFrame::Sunken);
            separator->setFixedSize(kSeparatorWidth, kToolButtonHeight);
            row->addWidget(separator);
            continue;
        }
        // The button shows its action's picture and hint; the menu item the
        // same action's caption.
        QAction* action = findChild<QAction*>(QString::fromLatin1(button.action));
        action->setToolTip(FromUtf8(button.hint));
        action->setIcon(ToolbarPicture(button.picture));
        action->setProperty("ImageIndex", button.picture);
        auto* toolButton = new QToolButton(strip);
        toolButton->setObjectName(QString::fromLatin1(button.name));
        toolButton->setDefaultAction(action);
        toolButton->setAutoRaise(true);
        toolButton->setFocusPolicy(Qt::NoFocus);
        toolButton->setIconSize(QSize(16, 16));
        toolButton->setFixedSize(kToolButtonWidth, kToolButtonHeight);
        toolButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        toolButton->setAccessibleName(action->toolTip());
        row->addWidget(toolButton);
    }
    row->addStretch(1);
    // The sign of unsaved work, at the strip's far end; the caption stays
    // what it is.
    m_unsavedSign = new QLabel(strip);
    m_unsavedSign->setObjectName(QStringLiteral("UnsavedSign"));
    m_unsavedSign->setFixedHeight(kToolButtonHeight);
    m_unsavedSign->setForegroundRole(QPalette::PlaceholderText);
    m_unsavedSign->hide();
    row->addWidget(m_unsavedSign);
    row->addSpacing(kFrameMargin);
}

void TForm1::FormCreate() {
    // FitColumnWidths places the buttons side by side, none over another.
    // Made from 0 to 9, they are the strip's children in screen order, the
    // order in which the accessibility tree lists them.
    for (int index = 0; index < kHeaderButtonCount; ++index) {
        auto* button = new QPushButton(m_toolBar2);
        button->setObjectName(QStringLiteral("HeaderButton%1").arg(index));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setFixedHeight(kHeaderButtonHeight);
        QPalette buttonPalette = button->palette();
        buttonPalette.setColor(QPalette::ButtonText,
                               ToQColor(kSystemWindowTextColor, button->palette()));
        button->setPalette(buttonPalette);
        button->setProperty(kTagProperty, 0);
        m_headerButtons[static_cast<std::size_t>(index)] = button;
    }
    const QList<QAction*> sortItems = findChild<QMenu*>(QStringLiteral("Rendezs1"))->actions();
    // The details' buttons stand between the payout's and the last blank,
    // each sorting by its column as its item of "Rendezés" does.
    for (int column = FirstDetailColumn; column <= LastDetailColumn; ++column) {
        auto* button = new QPushButton(m_toolBar2);
        button->setObjectName(QStringLiteral("DetailButton%1").arg(column));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setFixedHeight(kHeaderButtonHeight);
        const QString title = FromUtf8(ColumnTitle(column));
        button->setText(title);
        button->setProperty(kTagProperty, column);
        button->setToolTip(QStringLiteral("Rendezés \"") + title + QStringLiteral("\" szerint"));
        button->setAccessibleName(title);
        button->setAccessibleDescription(button->toolTip());
        button->hide();
        for (QAction* item : sortItems) {
            if (item->property(kTagProperty).toInt() == column) {
                connect(button, &QPushButton::clicked, item, &QAction::trigger);
            }
        }
        m_detailButtons[static_cast<std::size_t>(column - FirstDetailColumn)] = button;
    }
    // The two blanks, above the row numbers and above the scroll bar, are
    // named for a screen reader, which says that they are unavailable.
    m_headerButtons[0]->setFixedWidth(kHeaderButtonWidth0);
    m_headerButtons[0]->setEnabled(false);
    m_headerButtons[0]->setAccessibleName(QStringLiteral("Sorszám"));
    m_headerButtons[kHeaderButtonCount - 1]->setFixedWidth(kHeaderButtonWidth9);
    m_headerButtons[kHeaderButtonCount - 1]->setEnabled(false);
    m_headerButtons[kHeaderButtonCount - 1]->setAccessibleName(QStringLiteral("Üres"));
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
        QPushButton* button = m_headerButtons[static_cast<std::size_t>(column)];
        const QString title = FromUtf8(ColumnTitle(column));
        button->setText(title);
        button->setProperty(kTagProperty, column);
        // The button sorts as the menu's item of its column does, in one step.
        for (QAction* item : sortItems) {
            if (item->property(kTagProperty).toInt() == column) {
                connect(button, &QPushButton::clicked, item, &QAction::trigger);
            }
        }
        button->setToolTip(QStringLiteral("Rendezés \"") + title + QStringLiteral("\" szerint"));
        button->setAccessibleName(title);
        button->setAccessibleDescription(button->toolTip());
    }

    FitColumnWidths();

    std::string settingsMessage;
    m_settings = ReadSettings(m_settingsPath, &settingsMessage);
    if (!settingsMessage.empty()) {
        m_prompts->ShowMessage(FromUtf8(settingsMessage));
    }
    ApplyGridColors();
    if (!m_settings.BackupEnabled) {
        m_nem1->setChecked(true);
    }
    m_lejrttelek1->setChecked(m_settings.ShowMaturingAfterOpen);
}

void TForm1::ApplyGridColors() {
    m_stringGrid1->SetColors(m_settings.BackgroundColor, m_settings.FontColor);
}

void TForm1::FitColumnWidths() {
    if (!m_stringGrid1) {
        return;
    }
    const bool details = m_model && m_model->DetailsShown();
    std::array<int, LastDetailColumn + 1> widths{};
    if (details) {
        widths = DetailedColumnWidthsFor(width());
    } else {
        const std::array<int, GridColCount> grid = ColumnWidthsFor(width());
        std::copy(grid.begin(), grid.end(), widths.begin());
    }
    const int lastColumn = details ? int{LastDetailColumn} : int{LastDataColumn};
    for (int column = FirstDataColumn; column <= lastColumn; ++column) {
        const int width = widths[static_cast<std::size_t>(column)];
        m_stringGrid1->SetColWidth(column, width);
        QPushButton* button =
            column <= LastDataColumn
                ? m_headerButtons[static_cast<std::size_t>(column)]
                : m_detailButtons[static_cast<std::size_t>(column - FirstDetailColumn)];
        if (button) {
            button->setFixedWidth(width + 1);
        }
    }
    // Side by side in column order: the row numbers' blank, columns 1 to 8,
    // the details where shown, the blank above the scroll bar.
    int x = kStripIndent;
    const auto place = [&x](QPushButton* button) {
        if (button) {
            button->move(x, 0);
            x += button->width();
        }
    };
    for (int index = 0; index < kHeaderButtonCount - 1; ++index) {
        place(m_headerButtons[static_cast<std::size_t>(index)]);
    }
    if (details) {
        for (QPushButton* button : m_detailButtons) {
            place(button);
        }
    }
    place(m_headerButtons[kHeaderButtonCount - 1]);
}

void TForm1::ShowDetails(bool shown) {
    if (shown == m_model->DetailsShown()) {
        return;
    }
    const CellPos cursor = m_grid->Cursor();
    m_model->ShowDetails(shown);
    for (QPushButton* button : m_detailButtons) {
        button->setVisible(shown);
    }
    for (QAction* item : m_detailItems) {
        item->setVisible(shown);
    }
    int minimum = kInitialWidth;
    if (shown) {
        minimum = kDetailedWindowWidth;
        if (const QScreen* screen = this->screen()) {
            minimum =
                std::max(kInitialWidth, std::min(minimum, screen->availableGeometry().width()));
        }
    }
    setMinimumWidth(minimum);
    if (width() < minimum) {
        resize(minimum, height());
    }
    // Widened, the window stays on its screen.
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        const int right = x() + frameGeometry().width();
        if (right > available.right() + 1) {
            move(std::max(available.left(), x() - (right - available.right() - 1)), y());
        }
    }
    FitColumnWidths();
    m_grid->SetCursor(CellPos{std::min(cursor.column, m_model->ShownColumns() - 1), cursor.row});
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm1::FormResize() {
    FitColumnWidths();
}

void TForm1::RunCommand(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& error) {
        m_prompts->ShowError(error);
    }
    // A command may have changed the file state without a cell.
    NoteChange();
}

void TForm1::ShowCurrentFile() {
    setWindowTitle(kApplicationTitle + QStringLiteral(" - ") +
                   FromPath(m_files.CurrentFileName.filename()));
    SetSaveEnabled(true);
    UpdateDetailsShown();
}

void TForm1::UpdateDetailsShown() {
    // A register of our own file form, or one that holds details (an import
    // of them), shows them; one of the data file form its nine columns.
    ShowDetails(m_files.Form == FileForm::RegisterFile || HasDetails(*m_grid));
}

void TForm1::SetSaveEnabled(bool enabled) {
    m_ments1->setEnabled(enabled);
}

void TForm1::j1Click() {
    SetAsideUnsavedWork();
    RunCommand([this] {
        ClearRegister(*m_grid);
        ShowNoFile();
        // The register is closed: the key of its file goes, wiped, and so do
        // its settings.
        DropKey(m_files);
        m_files.GuaranteeRate = {};
        m_files.KeptRegisterFields.clear();
        m_files.Archived = {};
    });
    ResetHistory();
}

void TForm1::Megnyits1Click() {
    std::optional<FileChoice> chosen;
    RunCommand([this, &chosen] { chosen = m_prompts->AskFile(kOpenFileQuestion); });
    // The dialog chooses existing files only; a name typed into it that
    // names none is passed over in silence.
    if (chosen && FileExists(ToPath(chosen->name))) {
        OpenFile(chosen->name);
    }
}

void TForm1::OpenFile(const QString& name) {
    bool opened = false;
    // What the open replaces, if it completes: the work before it is kept.
    std::optional<UnsavedState> before;
    std::string beforePassword;
    if (m_unsaved && HasUnsavedWork()) {
        before = UnsavedStateNow();
        beforePassword = m_files.PasswordSet ? m_files.Password : std::string();
    }
    RunCommand([this, &name, &opened] {
        const std::filesystem::path path = ToPath(name);
        if (!FileExists(path)) {
            throw FileAccessError(kReadFailed, path, "nincs ilyen fájl.");
        }
        // Refused or failed, the reader has changed nothing: neither the
        // register nor the file state. A refusal is shown once the reader
        // has returned, after its password prompt.
        try {
            // A register file of our own takes a password of any length.
            std::vector<unsigned char> head;
            const bool ours = !SystemFileSystem().ReadFile(path, kRegisterFileMagic.size(), head) &&
                              IsRegisterFile(head);
            const PasswordPrompt askPassword = [this, ours] {
                return ours ? m_prompts->AskLongPassword() : m_prompts->AskPassword();
            };
            if (ShowRefusal(*m_prompts, OpenRegister(path, m_files, *m_grid, askPassword,
                                                     m_settings.InterestTaxPercent,
                                                     CurrentYear())) == OpenOutcome::Refused) {
                return;
            }
        } catch (const RecalculationAfterOpenError&) {
            // The open completed before the recalculation failed: the window
            // shows the file like any opened one, then the error is reported.
            opened = true;
            ShowCurrentFile();
            throw;
        }
        opened = true;
        ShowCurrentFile();
    });
    if (opened) {
        if (before) {
            m_unsaved->Keep(std::move(*before), std::move(beforePassword));
            m_unsaved->SetAside();
        }
        RememberFileCells();
        ResetHistory();
        HoldFileLock(true);
        NoteRecentFile(ToPath(name));
        if (m_settings.ShowMaturingAfterOpen) {
            ShowMaturingAfterOpen(this, *m_grid, m_today());
        }
    }
}

void TForm1::Ments1Click() {
    if (m_files.CurrentFileName.empty()) {
        return;  // disabled; a shortcut can't reach it either
    }
    RunCommand([this] {
        FinishUnsavedWrites();
        if (ShowRefusal(*m_prompts, SaveRegister(m_files, *m_grid, m_settings.BackupEnabled,
                                                 CurrentYear())) == SaveOutcome::Saved) {
            RememberFileCells();
            NoteRecentFile(m_files.CurrentFileName);
        }
    });
}

void TForm1::Mentsmsknt1Click() {
    RunCommand([this] {
        const std::optional<FileChoice> chosen = m_prompts->AskFile(kSaveFileQuestion);
        if (!chosen) {
            return;
        }
        const std::filesystem::path previous = m_files.CurrentFileName;
        m_files.CurrentFileName = ReplaceExtension(
            ToPath(chosen->name),
            chosen->filter == kRegisterFileSaveFilter ? kRegisterFileExtension : kDataFileExtension,
            LeadingDot::StartsExtension);
        FinishUnsavedWrites();
        try {
            // A refusal of the completeness check writes nothing, yet the
            // register takes the new name: a later Save writes there.
            if (ShowRefusal(*m_prompts, SaveRegister(m_files, *m_grid, m_settings.BackupEnabled,
                                                     CurrentYear())) == SaveOutcome::Saved) {
                RememberFileCells();
                NoteRecentFile(m_files.CurrentFileName);
            }
        } catch (...) {
            // A failed save keeps the previous name, the one that the caption
            // still shows, so that Save never writes to a file the caption
            // does not name.
            m_files.CurrentFileName = previous;
            throw;
        }
        ShowCurrentFile();
        HoldFileLock(false);
    });
}

void TForm1::Kilps1Click() {
    // Nothing is saved and nothing is asked; the application ends with its
    // last window.
    close();
}

bool TForm1::RecalculateForOutput() {
    // The computed columns are brought up to date as a sort does.
    return ShowRefusal(*m_prompts, CheckAndRecalculate(*m_grid, m_settings.InterestTaxPercent,
                                                       CurrentYear())) == RowsCheck::Complete;
}

void TForm1::Exportls1Click() {
    const std::optional<FileChoice> chosen = m_prompts->AskFile(kExportFileQuestion);
    if (!chosen || !RecalculateForOutput()) {
        return;
    }
    ExportTo(*chosen, *m_grid);
}

void TForm1::ExportTo(const FileChoice& chosen, const Grid& grid) {
    const ExportForm type = ExportFormOfFilter(chosen.filter);
    WriteExportFile(WithExportExtension(ToPath(chosen.name), type), grid, type, CurrentYear(),
                    OutputRulesFor(m_files));
}

void TForm1::Nyomtats1Click() {
    // The check comes first: the preview is the printout's question.
    if (!RecalculateForOutput()) {
        return;
    }
    const RegisterPrintout printout(*m_grid, HeadingFor(m_files.CurrentFileName, m_today()));
    ShowPrintPreview(this, *m_prompts, RegisterPageLayout(), printout);
}

void TForm1::ExportlsPDFbe1Click() {
    const std::optional<FileChoice> chosen = m_prompts->AskFile(kPdfFileQuestion);
    if (!chosen || !RecalculateForOutput()) {
        return;
    }
    WriteRegisterPdf(WithPdfExtension(ToPath(chosen->name)),
                     RegisterPrintout(*m_grid, HeadingFor(m_files.CurrentFileName, m_today())),
                     OutputRulesFor(m_files));
}

void TForm1::Exportlsnaptrba1Click() {
    const std::optional<FileChoice> chosen = m_prompts->AskFile(kCalendarFileQuestion);
    if (!chosen || !RecalculateForOutput()) {
        return;
    }
    const CalendarOptions options{
        .alarmDays = kDefaultAlarmDays,
        .stamp = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
        .currentYear = CurrentYear()};
    WriteCalendarFile(AddExtension(ToPath(chosen->name), kCalendarExtension), *m_grid, options,
                      OutputRulesFor(m_files));
}

void TForm1::Importls1Click() {
    const std::optional<FileChoice> chosen = m_prompts->AskFile(kImportFileQuestion);
    if (chosen) {
        ImportFile(chosen->name);
    }
}

void TForm1::ImportFile(const QString& name) {
    // The file is read whole into a register of its own: a refusal leaves
    // the window's register and file state as they were.
    RegisterGrid imported;
    // Into a register of our own form, names keep every character.
    const CsvImport read = ReadImportFile(
        ToPath(name), QFileInfo(name).fileName().toStdString(), imported, CurrentYear(),
        m_files.Form == FileForm::RegisterFile ? NameCharacters::Unicode
                                               : NameCharacters::CodePage);
    // The notes about the whole file all, and those of its lines up to the
    // message's room, the rest counted.
    QStringList lines;
    const auto aboutTheFile = [&read](std::size_t note) {
        return note < read.aboutTheFile.size() && read.aboutTheFile[note];
    };
    const qsizetype fileNotes =
        std::count(read.aboutTheFile.begin(), read.aboutTheFile.end(), true);
    const qsizetype room = std::max<qsizetype>(kShownNoteLines - fileNotes, 0);
    qsizetype lineNotes = 0;
    qsizetype more = 0;
    for (std::size_t note = 0; note < read.notes.size(); ++note) {
        if (aboutTheFile(note) || lineNotes++ < room) {
            lines << FromUtf8(read.notes[note]);
        } else {
            ++more;
        }
    }
    if (more > 0) {
        lines << QStringLiteral("(és még %1 megjegyzés)").arg(more);
    }
    if (read.refusal) {
        lines << FromUtf8(*read.refusal);
        m_prompts->ShowMessage(lines.join(QLatin1Char('\n')));
        return;
    }
    if (!read.holdsAHolding && !m_prompts->AskYesNo(kEmptyImportQuestion)) {
        return;
    }
    // Unsaved work that the import replaces is kept in the list as well: a
    // New after the import would leave it in no step of the history.
    SetAsideUnsavedWork();
    // A fresh history whose one step takes the user back to the register
    // and the file as they were before the import.
    AdoptRegister(*m_grid, imported);
    m_history.BeginAfresh();
    ShowNoFile();
    // The archive is the replaced register's; the step brings it back.
    m_files.Archived = {};
    if (!lines.isEmpty()) {
        m_prompts->ShowMessage(lines.join(QLatin1Char('\n')));
    }
    Recalculate(*m_grid, m_settings.InterestTaxPercent, CurrentYear());
}

void TForm1::Httrszn1Click() {
    RunCommand([this] {
        const std::optional<QColor> chosen = m_prompts->AskColor(m_stringGrid1->BackgroundColor());
        valdorinka::Httrszn1Click(
            m_settings, chosen ? std::optional<Color>(FromQColor(*chosen)) : std::nullopt);
        ApplyGridColors();
    });
}

void TForm1::Betszn1Click() {
    RunCommand([this] {
        const std::optional<QColor> chosen = m_prompts->AskColor(m_stringGrid1->FontColor());
        valdorinka::Betszn1Click(m_settings,
                                 chosen ? std::optional<Color>(FromQColor(*chosen)) : std::nullopt);
        ApplyGridColors();
    });
}

void TForm1::Kamatad1Click() {
    const std::optional<QString> answer =
        m_prompts->AskText(FromUtf8(kKamatadoCaption), FromUtf8(kKamatadoPrompt),
                           FromUtf8(KamatadoInputText(m_settings)));
    const std::string text = answer ? answer->toStdString() : std::string();
    ShowRefusal(*m_prompts,
                valdorinka::Kamatad1Click(
                    *m_grid, m_settings,
                    answer ? std::optional<std::string_view>(text) : std::nullopt, CurrentYear()));
}

void TForm1::Igen1Click() {
    valdorinka::Igen1Click(m_settings);
    m_igen1->setChecked(true);
}

void TForm1::Nem1Click() {
    valdorinka::Nem1Click(m_settings);
    m_nem1->setChecked(true);
}

void TForm1::Jelsz1Click() {
    RunCommand([this] { valdorinka::Jelsz1Click(this, m_files, *m_prompts); });
}

void TForm1::Belltsokmentse1Click() {
    RunCommand([this] { valdorinka::Belltsokmentse1Click(m_settings, m_settingsPath); });
}

void TForm1::sszests1Click() {
    RunCommand(
        [this] { valdorinka::sszests1Click(this, *m_grid, m_payoutDateFilter, *m_prompts); });
}

void TForm1::Adottnapikifizets1Click() {
    RunCommand([this] {
        valdorinka::Adottnapikifizets1Click(this, *m_grid, m_payoutDateFilter, *m_prompts);
    });
}

void TForm1::Maihozam1Click() {
    RunCommand([this] { valdorinka::Maihozam1Click(this, *m_grid, *m_prompts, m_today()); });
}

void TForm1::Vrhatkifizetsek1Click() {
    RunCommand([this] { valdorinka::Vrhatkifizetsek1Click(this, *m_grid, *m_prompts, m_today()); });
}

void TForm1::Lejrttelek1Click() {
    // Kept like the other settings: written by "Beállítások mentése".
    m_settings.ShowMaturingAfterOpen = m_lejrttelek1->isChecked();
}

void TForm1::rtkadottnapon1Click() {
    if (!RecalculateForOutput()) {
        return;
    }
    valdorinka::rtkadottnapon1Click(this, *m_grid, m_today(), CurrentYear());
}

void TForm1::Advt1Click() {
    if (!RecalculateForOutput()) {
        return;
    }
    // Only a register of our own form holds the holdings' own rates.
    valdorinka::Advt1Click(this, *m_grid, m_files.Archived, m_settings.InterestTaxPercent,
                           m_files.Form == FileForm::RegisterFile, CurrentYear());
}

void TForm1::Bankstulajdonosszerint1Click() {
    if (!RecalculateForOutput()) {
        return;
    }
    // A setting of the register, saved with a register file of our own.
    m_files.GuaranteeRate = valdorinka::Bankstulajdonosszerint1Click(
        this, *m_grid, *m_prompts, m_files.GuaranteeRate, m_today(), CurrentYear());
}

void TForm1::Hasznlat1Click() {
    RunCommand([this] { valdorinka::Hasznlat1Click(this); });
}

void TForm1::Napl1Click() {
    RunCommand([this] { valdorinka::Napl1Click(this); });
}

void TForm1::Nvjegy1Click() {
    RunCommand([this] { valdorinka::Nvjegy1Click(this, *m_prompts); });
}

void TForm1::Sorduplzsa1Click() {
    valdorinka::Sorduplzsa1Click(*m_grid);
}

void TForm1::Sorbeszrsa1Click() {
    valdorinka::Sorbeszrsa1Click(*m_grid);
}

void TForm1::Sortartalmnaktrlse1Click() {
    valdorinka::Sortartalmnaktrlse1Click(*m_grid);
}

void TForm1::Sortrlse1Click() {
    valdorinka::Sortrlse1Click(*m_grid);
}

void TForm1::jraszmols1Click() {
    ShowRefusal(*m_prompts,
                valdorinka::jraszmols1Click(*m_grid, m_settings.InterestTaxPercent, CurrentYear()));
}

void TForm1::Rendez(int column) {
    ShowRefusal(*m_prompts,
                valdorinka::Rendez(*m_grid, column, m_settings.InterestTaxPercent, CurrentYear()));
}

void TForm1::StringGrid1KeyDown(int key) {
    m_enterPressed = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_Delete && !m_stringGrid1->EditorMode()) {
        EmptyCurrentCell();
    }
}

void TForm1::StringGrid1GetEditMask(int column, int, QString& mask) {
    if (column == ColStart) {
        mask = QStringLiteral("0000.00.00");
    }
}

void TForm1::StringGrid1GetEditText(int column, int row, QString&) {
    if (column < ColMaturity || column > ColPayout) {
        return;
    }
    // A computed cell: editing goes off until the next choice of a cell, so
    // the editor stays closed and nothing typed reaches the cell.
    const std::string text = m_register.Cell(column, row);
    m_stringGrid1->SetEditingEnabled(false);
    m_grid->SetCell(column, row, text);
    m_prompts->ShowMessage(kRefusedCellMessage);
}

void TForm1::StringGrid1SetEditText(int column, int row, const QString&) {
    m_cellEditor.CellEdited = true;
    m_cellEditor.EditedCol = static_cast<std::uint16_t>(column);
    m_cellEditor.EditedRow = static_cast<std::uint16_t>(row);
    if (m_enterPressed) {
        ValidateEditedCell();
    }
}

void TForm1::StringGrid1Click() {
    m_stringGrid1->SetEditingEnabled(true);
    ValidateEditedCell();
}

void TForm1::ValidateEditedCell() {
    // The typed text and what the check made of it are one step. The
    // message comes first: the cell still shows the typed text until the
    // user has closed it.
    RunCommand([this] {
        const std::optional<EditedCellCheck> checked =
            CheckEditedCell(*m_grid, m_cellEditor, CurrentYear(),
                            m_files.Form == FileForm::RegisterFile ? NameCharacters::Unicode
                                                                   : NameCharacters::CodePage);
        if (checked && !checked->result.message.empty()) {
            m_prompts->ShowMessage(FromUtf8(checked->result.message));
        }
        FinishEditedCell(*m_grid, m_cellEditor, checked);
        if (checked && checked->cell.column == ColKind) {
            ProposeTaxForKind(checked->cell.row);
        }
    });
    m_history.RecordTyping(*m_grid);
    UpdateUndoItems();
}

void TForm1::ProposeTaxForKind(int row) {
    // The user's choice of a kind proposes its rate where the holding has
    // none of its own yet; a rate already there is the user's and stays.
    const std::optional<HoldingKind> kind = HoldingKindOf(m_register.Cell(ColKind, row));
    if (!kind || !m_register.Cell(ColTax, row).empty()) {
        return;
    }
    // Without a start date yet, a holding that starts today.
    DayNumber parsed = 0;
    const DayNumber start =
        TryParseDate(m_register.Cell(ColStart, row), CurrentYear(), parsed) ? parsed : m_today();
    m_grid->SetCell(ColTax, row, FormatInterest(ProposedTaxHundredths(*kind, start)));
}

void TForm1::ShowFile(const FileSide& file) {
    m_files.CurrentFileName = file.currentFileName;
    m_files.PasswordSet = file.passwordSet;
    m_files.Form = file.registerFileForm ? FileForm::RegisterFile : FileForm::DataFile;
    if (file.saveEnabled) {
        ShowCurrentFile();
    } else {
        setWindowTitle(kApplicationTitle);
        SetSaveEnabled(false);
        UpdateDetailsShown();
    }
    HoldFileLock(false);
}

void TForm1::ShowNoFile() {
    // The password text stays; it is not used while protection is off.
    ShowFile(FileSide{});
}

void TForm1::HoldFileLock(bool tellHolder) {
    if (m_files.CurrentFileName.empty()) {
        m_lock.Release();
        return;
    }
    const std::optional<LockHolder> holder = m_lock.Take(m_files.CurrentFileName, LockClock::now());
    if (holder && tellHolder) {
        m_prompts->ShowMessage(FromUtf8(HeldFileMessage(*holder)));
    }
}

void TForm1::RunStep(std::string_view label, StepSides sides,
                     const std::function<void()>& command) {
    CommandStep step = m_history.Begin(*m_grid, std::string(label), SideNow(sides));
    RunCommand(command);
    m_history.End(*m_grid, std::move(step), SideNow(sides));
    UpdateUndoItems();
}

SideState TForm1::SideNow(StepSides sides) const {
    SideState side;
    if (sides == StepSides::Tax) {
        side.interestTaxPercent = m_settings.InterestTaxPercent;
    } else if (sides == StepSides::File) {
        side.file = FileSide{m_files.CurrentFileName, m_files.PasswordSet, m_ments1->isEnabled(),
                             m_files.Form == FileForm::RegisterFile};
        side.archive = m_files.Archived;
    } else if (sides == StepSides::Archive) {
        side.archive = m_files.Archived;
    }
    return side;
}

void TForm1::ResetHistory() {
    m_history.Reset(*m_grid);
    UpdateUndoItems();
}

void TForm1::UpdateUndoItems() {
    const auto show = [this](QAction* action, Direction direction) {
        // The caption with its access key, as the menu was built.
        const QString caption = action->property(kAccessKeyCaption).toString();
        const std::optional<std::string_view> step = m_history.Next(direction);
        action->setEnabled(step.has_value());
        action->setText(step && !step->empty() ? caption + QStringLiteral(": ") + FromUtf8(*step)
                                               : caption);
    };
    show(m_visszavons1, Direction::Undo);
    show(m_mgis1, Direction::Redo);
}

void TForm1::Visszavons1Click() {
    UndoOrRedo(Direction::Undo);
}

void TForm1::Mgis1Click() {
    UndoOrRedo(Direction::Redo);
}

void TForm1::UndoOrRedo(Direction direction) {
    RunCommand([this, direction] {
        if (m_stringGrid1->EditorMode()) {
            m_grid->SetCursor(m_grid->Cursor());
        }
        m_history.RecordTyping(*m_grid);
        const std::optional<SideState> side = m_history.Take(*m_grid, direction);
        if (!side) {
            return;
        }
        if (side->interestTaxPercent) {
            m_settings.InterestTaxPercent = *side->interestTaxPercent;
        }
        if (side->archive) {
            m_files.Archived = *side->archive;
        }
        if (side->file) {
            ShowFile(*side->file);
        }
    });
    UpdateUndoItems();
}

}  // namespace valdorinka
