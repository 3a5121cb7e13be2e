// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <exception>

#include "app/Application.h"
#include "app/ColumnWidths.h"
#include "app/Pictures.h"
#include "app/RegisterModel.h"
#include "app/RegisterPrinting.h"
#include "app/StringGrid.h"
#include "app/SystemColors.h"
#include "app/WindowGrid.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileError.h"
#include "datafile/FileNames.h"
#include "dialogs/DialogCommands.h"
#include "dialogs/DialogLook.h"
#include "dialogs/Utf8Text.h"
#include "register/Calendar.h"
#include "register/Recalculation.h"
#include "register/RowOperations.h"
#include "register/Sorting.h"
#include "settings/SettingsCommands.h"
#include "settings/SettingsLocation.h"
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

// File names between Qt and the core: the platform's own encoding of names.
std::filesystem::path ToPath(const QString& name) {
#ifdef _WIN32
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

QString FromPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

std::filesystem::path DefaultSettingsPath() {
    return SettingsPathForProgram(ToPath(QCoreApplication::applicationFilePath()));
}

// The name of an existing file; a folder is none.
bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// A step of the history. The change has been made when the step is pushed,
// so the push's redo() writes nothing; every later redo() and undo() writes
// through `apply`.
class RegisterStep : public QUndoCommand {
  public:
    RegisterStep(const QString& text, std::function<void(bool undo)> apply)
        : QUndoCommand(text), m_apply(std::move(apply)) {}

    void undo() override { m_apply(true); }
    void redo() override {
        if (m_pushed) {
            m_apply(false);
        }
        m_pushed = true;
    }

  private:
    std::function<void(bool undo)> m_apply;
    bool m_pushed = false;
};

const char* const kCellEditStep = "Cella módosítása";
constexpr int kUndoLimit = 100;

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
    m_grid = std::make_unique<WindowGrid>(*m_model, *m_stringGrid1, *m_prompts);
    m_undoStack = std::make_unique<QUndoStack>();
    // A step of a sort holds up to two texts of every cell; the oldest steps
    // go beyond this many.
    m_undoStack->setUndoLimit(kUndoLimit);

    layout->addWidget(toolBar1);
    layout->addWidget(m_toolBar2);
    layout->addWidget(m_stringGrid1, 1);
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

    FormCreate();
    ResetHistory();
    for (const auto changed : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged}) {
        connect(m_undoStack.get(), changed, this, [this] { UpdateUndoItems(); });
    }
    for (const auto changed : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged}) {
        connect(m_undoStack.get(), changed, this, [this] { UpdateUndoItems(); });
    }
    UpdateUndoItems();

    m_stringGrid1->setCurrentIndex(m_model->index(0, ColName));
    m_stringGrid1->setFocus();
}

TForm1::~TForm1() = default;

int TForm1::CurrentYear() {
    return static_cast<int>(ToYmd(LocalToday()).year());
}

void TForm1::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    const auto menu = [this](QMenu* parentMenu, const char* name, std::string_view caption) {
        QMenu* created = parentMenu ? parentMenu->addMenu(FromUtf8(caption))
                                    : menuBar()->addMenu(FromUtf8(caption));
        created->setObjectName(QString::fromLatin1(name));
        created->menuAction()->setObjectName(QString::fromLatin1(name));
        return created;
    };
    // `handler`: a slot of the window, or a function that calls one.
    const auto item = [this](QMenu* parentMenu, const char* name, std::string_view caption,
                             QKeySequence shortcut, auto handler) {
        auto* action = new QAction(FromUtf8(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setIconVisibleInMenu(false);
        action->setProperty(kTagProperty, 0);
        connect(action, &QAction::triggered, this, handler);
        parentMenu->addAction(action);
        return action;
    };
    const auto separator = [](QMenu* parentMenu, const char* name) {
        parentMenu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenu* file = menu(nullptr, "Fjl1", "Fájl");
    item(file, "j1", "Új", QKeySequence(Qt::CTRL | Qt::Key_N), &TForm1::j1Click);
    item(file, "Megnyits1", "Megnyitás...", QKeySequence(Qt::CTRL | Qt::Key_O),
         &TForm1::Megnyits1Click);
    separator(file, "N1");
    m_ments1 =
        item(file, "Ments1", "Mentés", QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::Ments1Click);
    // ToolButton2 shows this action, so the two are enabled together.
    m_ments1->setEnabled(false);
    item(file, "Mentsmsknt1", "Mentés másként...", {}, &TForm1::Mentsmsknt1Click);
    separator(file, "N2");
    item(file, "Kilps1", "Kilépés", QKeySequence(Qt::ALT | Qt::Key_F4), &TForm1::Kilps1Click);
    separator(file, "N6");
    item(file, "Exportls1", "Exportálás...", {}, &TForm1::Exportls1Click);
    item(file, "Importls1", "Importálás...", {}, &TForm1::Importls1Click);
    separator(file, "N8");
    item(file, "Nyomtats1", "Nyomtatás...", QKeySequence(Qt::CTRL | Qt::Key_P),
         &TForm1::Nyomtats1Click);
    item(file, "ExportlsPDFbe1", "Exportálás PDF-be...", {}, &TForm1::ExportlsPDFbe1Click);

    QMenu* edit = menu(nullptr, "Szerkeszts1", "Szerkesztés");
    item(edit, "Sorduplzsa1", "Sor duplázása", {}, &TForm1::Sorduplzsa1Click);
    item(edit, "Sorbeszrsa1", "Sor beszúrása", {}, &TForm1::Sorbeszrsa1Click);
    item(edit, "Sortartalmnaktrlse1", "Sor tartalmának törlése", {},
         &TForm1::Sortartalmnaktrlse1Click);
    item(edit, "Sortrlse1", "Sor törlése", {}, &TForm1::Sortrlse1Click);
    separator(edit, "N3");
    item(edit, "jraszmols1", "Újraszámolás", {}, &TForm1::jraszmols1Click);
    separator(edit, "N7");
    m_visszavons1 = item(edit, "Visszavons1", "Visszavonás", QKeySequence(Qt::CTRL | Qt::Key_Z),
                         &TForm1::Visszavons1Click);
    m_mgis1 = item(edit, "Mgis1", "Mégis", QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm1::Mgis1Click);
    m_mgis1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    QMenu* settings = menu(nullptr, "Belltsok1", "Beállítások");
    item(settings, "Httrszn1", "Háttérszín...", {}, &TForm1::Httrszn1Click);
    item(settings, "Betszn1", "Betűszín...", {}, &TForm1::Betszn1Click);
    item(settings, "Kamatad1", "Kamatadó...", {}, &TForm1::Kamatad1Click);
    QMenu* backup = menu(settings, "Biztonsgimsolat1", "Biztonsági másolat");
    auto* group1 = new QActionGroup(this);
    group1->setObjectName(QStringLiteral("GroupIndex1"));
    group1->setExclusive(true);
    m_igen1 = item(backup, "Igen1", "Igen", {}, &TForm1::Igen1Click);
    m_nem1 = item(backup, "Nem1", "Nem", {}, &TForm1::Nem1Click);
    for (QAction* radio : {m_igen1, m_nem1}) {
        radio->setCheckable(true);
        group1->addAction(radio);
    }
    m_igen1->setChecked(true);
    item(settings, "Jelsz1", "Jelszó...", {}, &TForm1::Jelsz1Click);
    separator(settings, "N4");
    item(settings, "Belltsokmentse1", "Beállítások mentése", {}, &TForm1::Belltsokmentse1Click);
    separator(settings, "N10");
    m_lejrttelek1 =
        item(settings, "Lejrttelek1", "Lejáró tételek megnyitáskor", {}, &TForm1::Lejrttelek1Click);
    m_lejrttelek1->setCheckable(true);

    QMenu* data = menu(nullptr, "Adatok1", "Adatok");
    QMenu* sort = menu(data, "Rendezs1", "Rendezés");
    static constexpr std::array<const char*, 8> kSortItems = {
        "Megnevezs1", "Nvrtk1", "Kamat1", "H1", "Indul1", "Lejr1", "Hozam1", "Kifizets1",
    };
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
        item(sort, kSortItems[static_cast<std::size_t>(column - 1)], ColumnTitle(column), {},
             [this, column] { Rendez(column); })
            ->setProperty(kTagProperty, column);
    }
    item(data, "sszests1", "Összesítés", {}, &TForm1::sszests1Click);
    item(data, "Adottnapikifizets1", "Adott napi kifizetés", {}, &TForm1::Adottnapikifizets1Click);
    item(data, "Maihozam1", "Mai hozam", {}, &TForm1::Maihozam1Click);
    separator(data, "N9");
    item(data, "Vrhatkifizetsek1", "Várható kifizetések...", {}, &TForm1::Vrhatkifizetsek1Click);

    QMenu* help = menu(nullptr, "Sg1", "Súgó");
    item(help, "Hasznlat1", "Használat", {}, &TForm1::Hasznlat1Click);
    item(help, "Napl1", "Napló", {}, &TForm1::Napl1Click);
    separator(help, "N5");
    item(help, "Nvjegy1", "Névjegy", {}, &TForm1::Nvjegy1Click);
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
        connect(button, &QPushButton::clicked, this, [this, column] { Rendez(column); });
        button->setToolTip(QStringLiteral("Rendezés \"") + title + QStringLiteral("\" szerint"));
        button->setAccessibleName(title);
        button->setAccessibleDescription(button->toolTip());
    }

    FitColumnWidths();

    // The row numbers "1" to "999" are the register's own column 0.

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
    // CellEdited and PasswordSet start false, as their members are made.
}

void TForm1::ApplyGridColors() {
    m_stringGrid1->SetColors(m_settings.BackgroundColor, m_settings.FontColor);
}

void TForm1::FitColumnWidths() {
    if (!m_stringGrid1) {
        return;
    }
    const std::array<int, ColCount> widths = ColumnWidthsFor(width());
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
        m_stringGrid1->SetColWidth(column, widths[static_cast<std::size_t>(column)]);
        if (QPushButton* button = m_headerButtons[static_cast<std::size_t>(column)]) {
            button->setFixedWidth(widths[static_cast<std::size_t>(column)] + 1);
        }
    }
    int x = kStripIndent;
    for (QPushButton* button : m_headerButtons) {
        if (button) {
            button->move(x, 0);
            x += button->width();
        }
    }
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
}

void TForm1::ShowCurrentFile() {
    setWindowTitle(kApplicationTitle + QStringLiteral(" - ") +
                   FromPath(m_files.CurrentFileName.filename()));
    SetSaveEnabled(true);
}

void TForm1::SetSaveEnabled(bool enabled) {
    m_ments1->setEnabled(enabled);
}

void TForm1::j1Click() {
    RunCommand([this] {
        ClearRegister(*m_grid);
        ShowNoFile();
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
    RunCommand([this, &name, &opened] {
        const std::filesystem::path path = ToPath(name);
        if (!FileExists(path)) {
            throw DataFileError(kReadFailed, path, "nincs ilyen fájl.");
        }
        // A refusal has been shown already. Refused or failed, the reader has
        // changed nothing: neither the register nor the file state.
        try {
            if (ReadDataFile(path, m_files, *m_grid, m_settings.InterestTaxPercent,
                             CurrentYear()) == OpenOutcome::Refused) {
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
        ResetHistory();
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
        static_cast<void>(SaveDataFile(m_files, *m_grid, m_settings.BackupEnabled, CurrentYear()));
    });
}

void TForm1::Mentsmsknt1Click() {
    RunCommand([this] {
        const std::optional<FileChoice> chosen = m_prompts->AskFile(kSaveFileQuestion);
        if (!chosen) {
            return;
        }
        const std::filesystem::path previous = m_files.CurrentFileName;
        m_files.CurrentFileName = ReplaceExtension(ToPath(chosen->name), ".dat");
        try {
            // A refusal of the completeness check writes nothing, yet the
            // register takes the new name: a later Save writes there.
            static_cast<void>(
                SaveDataFile(m_files, *m_grid, m_settings.BackupEnabled, CurrentYear()));
        } catch (...) {
            // A failed save keeps the previous name, the one that the caption
            // still shows, so that Save never writes to a file the caption
            // does not name.
            m_files.CurrentFileName = previous;
            throw;
        }
        ShowCurrentFile();
    });
}

void TForm1::Kilps1Click() {
    // Nothing is saved and nothing is asked; the application ends with its
    // last window.
    close();
}

void TForm1::Exportls1Click() {
    // The export's recalculation is a step like "Újraszámolás".
    RunRecorded("Újraszámolás", [this] {
        const std::optional<FileChoice> chosen = m_prompts->AskFile(kExportFileQuestion);
        if (!chosen) {
            return;
        }
        // The computed columns are brought up to date as a sort does.
        if (CheckAndRecalculate(*m_grid, m_settings.InterestTaxPercent, CurrentYear()) ==
            RowsCheck::Refused) {
            return;
        }
        const ExportForm type = ExportFormOfFilter(chosen->filter);
        WriteExportFile(WithExportExtension(ToPath(chosen->name), type), *m_grid, type);
    });
}

void TForm1::Nyomtats1Click() {
    // The computed columns are brought up to date as for an export.
    RunRecorded("Újraszámolás", [this] {
        if (CheckAndRecalculate(*m_grid, m_settings.InterestTaxPercent, CurrentYear()) ==
            RowsCheck::Refused) {
            return;
        }
        const RegisterPrintout printout(*m_grid, HeadingFor(m_files.CurrentFileName, m_today()));
        ShowPrintPreview(this, *m_prompts, RegisterPageLayout(), printout);
    });
}

void TForm1::ExportlsPDFbe1Click() {
    RunRecorded("Újraszámolás", [this] {
        const std::optional<FileChoice> chosen = m_prompts->AskFile(kPdfFileQuestion);
        if (!chosen) {
            return;
        }
        if (CheckAndRecalculate(*m_grid, m_settings.InterestTaxPercent, CurrentYear()) ==
            RowsCheck::Refused) {
            return;
        }
        WriteRegisterPdf(WithPdfExtension(ToPath(chosen->name)),
                         RegisterPrintout(*m_grid, HeadingFor(m_files.CurrentFileName, m_today())));
    });
}

void TForm1::Importls1Click() {
    RecordPendingEdit();
    const CellPos cursor = m_grid->Cursor();
    const FileView before = CurrentFileView();
    bool adopted = false;
    RunCommand([this, &adopted] {
        const std::optional<FileChoice> chosen = m_prompts->AskFile(kImportFileQuestion);
        if (!chosen) {
            return;
        }
        // The file is read whole into a register of its own: a refusal leaves
        // the window's register and file state as they were.
        RegisterGrid imported;
        const CsvImport read =
            ReadCsvFile(ToPath(chosen->name), QFileInfo(chosen->name).fileName().toStdString(),
                        imported, CurrentYear());
        QStringList lines;
        for (const std::string& note : read.notes) {
            lines << FromUtf8(note);
        }
        if (lines.size() > kShownNoteLines) {
            const qsizetype more = lines.size() - kShownNoteLines;
            lines.resize(kShownNoteLines);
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
        AdoptRegister(*m_grid, imported);
        adopted = true;
        ShowNoFile();
        if (!lines.isEmpty()) {
            m_prompts->ShowMessage(lines.join(QLatin1Char('\n')));
        }
        Recalculate(*m_grid, m_settings.InterestTaxPercent, CurrentYear());
    });
    if (adopted) {
        // A fresh history whose one step takes the user back to the register
        // and the file as they were before the import.
        m_undoStack->clear();
        PushStep("Importálás", m_recorded.Record(*m_grid, cursor),
                 std::pair(before, CurrentFileView()));
    }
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
    // A new tax recalculates the register. Its undo brings back the rate with
    // the cells, so that the yields shown agree with the tax in force; the
    // settings file is written only by "Beállítások mentése".
    RecordPendingEdit();
    const CellPos cursor = m_grid->Cursor();
    const std::uint8_t taxBefore = m_settings.InterestTaxPercent;
    RunCommand([this] {
        const std::optional<QString> answer =
            m_prompts->AskText(FromUtf8(kKamatadoCaption), FromUtf8(kKamatadoPrompt),
                               FromUtf8(KamatadoInputText(m_settings)));
        const std::string text = answer ? answer->toStdString() : std::string();
        valdorinka::Kamatad1Click(*m_grid, m_settings,
                                  answer ? std::optional<std::string_view>(text) : std::nullopt,
                                  CurrentYear());
    });
    const std::uint8_t taxAfter = m_settings.InterestTaxPercent;
    RegisterChange change = m_recorded.Record(*m_grid, cursor);
    if (change.Empty() && taxAfter == taxBefore) {
        return;
    }
    PushStep("Kamatadó", std::move(change), std::nullopt, [this, taxBefore, taxAfter](bool undo) {
        m_settings.InterestTaxPercent = undo ? taxBefore : taxAfter;
    });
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
    RunRecorded("Sor duplázása", [this] { valdorinka::Sorduplzsa1Click(*m_grid); });
}

void TForm1::Sorbeszrsa1Click() {
    RunRecorded("Sor beszúrása", [this] { valdorinka::Sorbeszrsa1Click(*m_grid); });
}

void TForm1::Sortartalmnaktrlse1Click() {
    RunRecorded("Sor tartalmának törlése",
                [this] { valdorinka::Sortartalmnaktrlse1Click(*m_grid); });
}

void TForm1::Sortrlse1Click() {
    RunRecorded("Sor törlése", [this] { valdorinka::Sortrlse1Click(*m_grid); });
}

void TForm1::jraszmols1Click() {
    RunRecorded("Újraszámolás", [this] {
        valdorinka::jraszmols1Click(*m_grid, m_settings.InterestTaxPercent, CurrentYear());
    });
}

void TForm1::Rendez(int column) {
    RunRecorded("Rendezés", [this, column] {
        valdorinka::Rendez(*m_grid, column, m_settings.InterestTaxPercent, CurrentYear());
    });
}

void TForm1::StringGrid1KeyDown(int key) {
    m_enterPressed = key == Qt::Key_Return || key == Qt::Key_Enter;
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
    // The typed text and what the check made of it are one step.
    RunCommand([this] { valdorinka::ValidateEditedCell(*m_grid, m_cellEditor, CurrentYear()); });
    RecordPendingEdit();
}

TForm1::FileView TForm1::CurrentFileView() const {
    return {m_files.CurrentFileName, m_files.PasswordSet, windowTitle(), m_ments1->isEnabled()};
}

void TForm1::ShowFileView(const FileView& view) {
    m_files.CurrentFileName = view.currentFileName;
    m_files.PasswordSet = view.passwordSet;
    setWindowTitle(view.caption);
    SetSaveEnabled(view.saveEnabled);
}

void TForm1::ShowNoFile() {
    // The password text stays; it is not used while protection is off.
    ShowFileView(FileView{{}, false, kApplicationTitle, false});
}

void TForm1::RunRecorded(std::string_view step, const std::function<void()>& command) {
    RecordPendingEdit();
    const CellPos cursor = m_grid->Cursor();
    RunCommand(command);
    PushStep(step, m_recorded.Record(*m_grid, cursor));
}

void TForm1::RecordPendingEdit() {
    RegisterChange change = m_recorded.Record(*m_grid, m_grid->Cursor());
    if (change.Empty()) {
        return;
    }
    // The cursor may have left the cell already; undo and redo go back to it.
    const CellPos edited = change.FirstChanged();
    change.cursorBefore = edited;
    change.cursorAfter = edited;
    PushStep(kCellEditStep, std::move(change));
}

void TForm1::PushStep(std::string_view step, RegisterChange change,
                      std::optional<std::pair<FileView, FileView>> files,
                      std::function<void(bool undo)> alsoApply) {
    if (change.Empty() && !files && !alsoApply) {
        return;
    }
    auto apply = [this, change = std::move(change), files = std::move(files),
                  alsoApply = std::move(alsoApply)](bool undo) {
        if (alsoApply) {
            alsoApply(undo);
        }
        if (undo) {
            m_recorded.Undo(*m_grid, change);
        } else {
            m_recorded.Redo(*m_grid, change);
        }
        if (files) {
            ShowFileView(undo ? files->first : files->second);
        }
    };
    m_undoStack->push(new RegisterStep(FromUtf8(step), std::move(apply)));
}

void TForm1::ResetHistory() {
    m_recorded.Reset(*m_grid);
    m_undoStack->clear();
}

void TForm1::UpdateUndoItems() {
    const auto show = [](QAction* action, const QString& caption, bool can, const QString& step) {
        action->setEnabled(can);
        action->setText(can && !step.isEmpty() ? caption + QStringLiteral(": ") + step : caption);
    };
    show(m_visszavons1, QStringLiteral("Visszavonás"), m_undoStack->canUndo(),
         m_undoStack->undoText());
    show(m_mgis1, QStringLiteral("Mégis"), m_undoStack->canRedo(), m_undoStack->redoText());
}

void TForm1::Visszavons1Click() {
    UndoOrRedo(true);
}

void TForm1::Mgis1Click() {
    UndoOrRedo(false);
}

void TForm1::UndoOrRedo(bool undo) {
    RunCommand([this, undo] {
        if (m_stringGrid1->EditorMode()) {
            m_grid->SetCursor(m_grid->Cursor());
        }
        RecordPendingEdit();
        if (undo) {
            m_undoStack->undo();
        } else {
            m_undoStack->redo();
        }
    });
}

}  // namespace valdorinka
