#include "app/MainWindow.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "app/Application.h"
#include "app/ColumnWidths.h"
#include "app/Pictures.h"
#include "app/RegisterModel.h"
#include "app/StringGrid.h"
#include "app/SystemColors.h"
#include "app/WindowGrid.h"
#include "register/Calendar.h"
#include "register/Recalculation.h"
#include "register/RowOperations.h"
#include "register/Sorting.h"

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

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Courier New" at 13 pixels, where it is missing a face with the same
// metrics (Liberation Mono), else any fixed-pitch face.
QFont GridFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("Cousine")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    return font;
}

std::filesystem::path DefaultSettingsPath() {
    const QString executable = QCoreApplication::applicationFilePath();
#ifdef _WIN32
    return SettingsPathFor(std::filesystem::path(executable.toStdWString()));
#else
    return SettingsPathFor(std::filesystem::path(QFile::encodeName(executable).toStdString()));
#endif
}

// A strip across the window: the command toolbar (with a border line along
// its top edge) or the column-header strip (without).
class ToolStrip : public QWidget {
  public:
    ToolStrip(const QString& name, int height, bool topEdge, QWidget* parent)
        : QWidget(parent), topEdge_(topEdge) {
        setObjectName(name);
        setFixedHeight(height);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!topEdge_) {
            return;
        }
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, 0, width(), 0);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, 1, width(), 1);
    }

  private:
    bool topEdge_;
};

}  // namespace

TForm1::TForm1(TForm1Options options, QWidget* parent)
    : QMainWindow(parent),
      prompts_(std::move(options.prompts)),
      settingsPath_(std::move(options.settingsPath)) {
    if (!prompts_) {
        prompts_ = std::make_unique<WidgetPrompts>(this);
    }
    if (settingsPath_.empty()) {
        settingsPath_ = DefaultSettingsPath();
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

    auto* client = new QWidget(this);
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(kFrameMargin, 0, kFrameMargin, kFrameMargin);
    layout->setSpacing(0);

    auto* toolBar1 = new ToolStrip(QStringLiteral("ToolBar1"), kToolBar1Height, true, client);
    toolBar2_ = new ToolStrip(QStringLiteral("ToolBar2"), kToolBar2Height, false, client);
    toolBar2_->setFont(GridFont());

    model_ = new RegisterModel(register_, this);
    stringGrid1_ = new TStringGrid(client);
    stringGrid1_->setFont(GridFont());
    stringGrid1_->SetRegisterModel(model_);
    stringGrid1_->SetColWidth(ColRowNumber, kRowNumberColumnWidth);
    grid_ = std::make_unique<WindowGrid>(*model_, *stringGrid1_, *prompts_);

    layout->addWidget(toolBar1);
    layout->addWidget(toolBar2_);
    layout->addWidget(stringGrid1_, 1);
    setCentralWidget(client);

    BuildMenu();
    BuildToolBar1(toolBar1);

    stringGrid1_->OnDrawCell = [this](QPainter& canvas, int column, int row, const QRect& rect,
                                      QStyle::State state) {
        StringGrid1DrawCell(canvas, column, row, rect, state);
    };
    stringGrid1_->OnKeyDown = [this](int key) { StringGrid1KeyDown(key); };
    stringGrid1_->OnGetEditMask = [this](int column, int row, QString& mask) {
        StringGrid1GetEditMask(column, row, mask);
    };
    stringGrid1_->OnGetEditText = [this](int column, int row, QString& text) {
        StringGrid1GetEditText(column, row, text);
    };
    stringGrid1_->OnSetEditText = [this](int column, int row, const QString& text) {
        StringGrid1SetEditText(column, row, text);
    };
    stringGrid1_->OnClick = [this] { StringGrid1Click(); };

    FormCreate();

    stringGrid1_->setCurrentIndex(model_->index(0, ColName));
    stringGrid1_->setFocus();
}

TForm1::~TForm1() {
    // The grid and its model read register_, a member that is gone before
    // the base class deletes the child widgets: they go first.
    grid_.reset();
    delete takeCentralWidget();
    delete model_;
}

Grid& TForm1::CoreGrid() {
    return *grid_;
}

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
    const auto item = [this](QMenu* parentMenu, const char* name, std::string_view caption,
                             QKeySequence shortcut, void (TForm1::*handler)()) {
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
    item(file, "Ments1", "Mentés", QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::Ments1Click)
        ->setEnabled(false);
    item(file, "Mentsmsknt1", "Mentés másként...", {}, &TForm1::Mentsmsknt1Click);
    separator(file, "N2");
    item(file, "Kilps1", "Kilépés", QKeySequence(Qt::ALT | Qt::Key_F4), &TForm1::Kilps1Click);

    QMenu* edit = menu(nullptr, "Szerkeszts1", "Szerkesztés");
    item(edit, "Sorduplzsa1", "Sor duplázása", {}, &TForm1::Sorduplzsa1Click);
    item(edit, "Sorbeszrsa1", "Sor beszúrása", {}, &TForm1::Sorbeszrsa1Click);
    item(edit, "Sortartalmnaktrlse1", "Sor tartalmának törlése", {},
         &TForm1::Sortartalmnaktrlse1Click);
    item(edit, "Sortrlse1", "Sor törlése", {}, &TForm1::Sortrlse1Click);
    separator(edit, "N3");
    item(edit, "jraszmols1", "Újraszámolás", {}, &TForm1::jraszmols1Click);

    QMenu* settings = menu(nullptr, "Belltsok1", "Beállítások");
    item(settings, "Httrszn1", "Háttérszín...", {}, &TForm1::Httrszn1Click);
    item(settings, "Betszn1", "Betűszín...", {}, &TForm1::Betszn1Click);
    item(settings, "Kamatad1", "Kamatadó...", {}, &TForm1::Kamatad1Click);
    QMenu* backup = menu(settings, "Biztonsgimsolat1", "Biztonsági másolat");
    auto* group1 = new QActionGroup(this);
    group1->setObjectName(QStringLiteral("GroupIndex1"));
    group1->setExclusive(true);
    for (QAction* radio : {item(backup, "Igen1", "Igen", {}, &TForm1::Igen1Click),
                           item(backup, "Nem1", "Nem", {}, &TForm1::Nem1Click)}) {
        radio->setCheckable(true);
        group1->addAction(radio);
    }
    findChild<QAction*>(QStringLiteral("Igen1"))->setChecked(true);
    item(settings, "Jelsz1", "Jelszó...", {}, &TForm1::Jelsz1Click);
    separator(settings, "N4");
    item(settings, "Belltsokmentse1", "Beállítások mentése", {}, &TForm1::Belltsokmentse1Click);

    QMenu* data = menu(nullptr, "Adatok1", "Adatok");
    QMenu* sort = menu(data, "Rendezs1", "Rendezés");
    static constexpr std::array<const char*, 8> kSortItems = {
        "Megnevezs1", "Nvrtk1", "Kamat1", "H1", "Indul1", "Lejr1", "Hozam1", "Kifizets1",
    };
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
        item(sort, kSortItems[static_cast<std::size_t>(column - 1)], ColumnTitle(column), {},
             &TForm1::Rendez)
            ->setProperty(kTagProperty, column);
    }
    item(data, "sszests1", "Összesítés", {}, &TForm1::sszests1Click);
    item(data, "Adottnapikifizets1", "Adott napi kifizetés", {}, &TForm1::Adottnapikifizets1Click);
    item(data, "Maihozam1", "Mai hozam", {}, &TForm1::Maihozam1Click);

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
    // The strip puts each new button in front of those it holds: created
    // from 9 down to 0 they stand as 0 to 9; FitColumnWidths places them.
    for (int index = kHeaderButtonCount - 1; index >= 0; --index) {
        auto* button = new QPushButton(toolBar2_);
        button->setObjectName(QStringLiteral("HeaderButton%1").arg(index));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setFixedHeight(kHeaderButtonHeight);
        QPalette buttonPalette = button->palette();
        buttonPalette.setColor(QPalette::ButtonText,
                               ToQColor(kSystemWindowTextColor, button->palette()));
        button->setPalette(buttonPalette);
        button->setProperty(kTagProperty, 0);
        headerButtons_[static_cast<std::size_t>(index)] = button;
    }
    headerButtons_[0]->setFixedWidth(kHeaderButtonWidth0);
    headerButtons_[0]->setEnabled(false);
    headerButtons_[kHeaderButtonCount - 1]->setFixedWidth(kHeaderButtonWidth9);
    headerButtons_[kHeaderButtonCount - 1]->setEnabled(false);
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
        QPushButton* button = headerButtons_[static_cast<std::size_t>(column)];
        const QString title = FromUtf8(ColumnTitle(column));
        button->setText(title);
        button->setProperty(kTagProperty, column);
        connect(button, &QPushButton::clicked, this, &TForm1::Rendez);
        button->setToolTip(QStringLiteral("Rendezés \"") + title + QStringLiteral("\" szerint"));
    }

    FitColumnWidths();

    // The row numbers "1" to "999" are the register's own column 0.

    settings_ = ReadSettings(settingsPath_);
    ApplyGridColors();
    if (!settings_.BackupEnabled) {
        findChild<QAction*>(QStringLiteral("Nem1"))->setChecked(true);
    }

    cellEditor_.CellEdited = false;
    files_.PasswordSet = false;
}

void TForm1::ApplyGridColors() {
    stringGrid1_->SetColors(settings_.BackgroundColor, settings_.FontColor);
}

void TForm1::FitColumnWidths() {
    if (!stringGrid1_) {
        return;
    }
    const std::array<int, ColCount> widths = ColumnWidthsFor(width());
    for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
        stringGrid1_->SetColWidth(column, widths[static_cast<std::size_t>(column)]);
        if (QPushButton* button = headerButtons_[static_cast<std::size_t>(column)]) {
            button->setFixedWidth(widths[static_cast<std::size_t>(column)] + 1);
        }
    }
    int x = kStripIndent;
    for (QPushButton* button : headerButtons_) {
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
        prompts_->ShowError(ErrorReportText(error.what()));
    }
}

// The file commands, the settings commands and the secondary windows are
// wired with their own dialogs; their items stand in the menu already.
void TForm1::j1Click() {}                  // wired with the file commands
void TForm1::Megnyits1Click() {}           // wired with the file commands
void TForm1::Ments1Click() {}              // wired with the file commands
void TForm1::Mentsmsknt1Click() {}         // wired with the file commands
void TForm1::Kilps1Click() {}              // wired with the file commands
void TForm1::Httrszn1Click() {}            // wired with the settings commands
void TForm1::Betszn1Click() {}             // wired with the settings commands
void TForm1::Kamatad1Click() {}            // wired with the settings commands
void TForm1::Igen1Click() {}               // wired with the settings commands
void TForm1::Nem1Click() {}                // wired with the settings commands
void TForm1::Jelsz1Click() {}              // wired with the password dialogs
void TForm1::Belltsokmentse1Click() {}     // wired with the settings commands
void TForm1::sszests1Click() {}            // wired with the secondary windows
void TForm1::Adottnapikifizets1Click() {}  // wired with the secondary windows
void TForm1::Maihozam1Click() {}           // wired with the secondary windows
void TForm1::Hasznlat1Click() {}           // wired with the secondary windows
void TForm1::Napl1Click() {}               // wired with the secondary windows
void TForm1::Nvjegy1Click() {}             // wired with the secondary windows

void TForm1::Sorduplzsa1Click() {
    RunCommand([this] { valdorinka::Sorduplzsa1Click(*grid_); });
}

void TForm1::Sorbeszrsa1Click() {
    RunCommand([this] { valdorinka::Sorbeszrsa1Click(*grid_); });
}

void TForm1::Sortartalmnaktrlse1Click() {
    RunCommand([this] { valdorinka::Sortartalmnaktrlse1Click(*grid_); });
}

void TForm1::Sortrlse1Click() {
    RunCommand([this] { valdorinka::Sortrlse1Click(*grid_); });
}

void TForm1::jraszmols1Click() {
    RunCommand([this] {
        valdorinka::jraszmols1Click(*grid_, settings_.InterestTaxPercent, CurrentYear());
    });
}

void TForm1::Rendez() {
    const QObject* origin = sender();
    const int column = origin ? origin->property(kTagProperty).toInt() : 0;
    if (column < FirstDataColumn || column > LastDataColumn) {
        return;
    }
    RunCommand([this, column] {
        valdorinka::Rendez(*grid_, column, settings_.InterestTaxPercent, CurrentYear());
    });
}

void TForm1::StringGrid1DrawCell(QPainter& canvas, int column, int row, const QRect& rect,
                                 QStyle::State) {
    const QPalette& colors = stringGrid1_->palette();
    const bool fixed = column == ColRowNumber;
    canvas.fillRect(rect, fixed ? ToQColor(SystemColor(kSystemButtonFace), colors)
                                : stringGrid1_->BackgroundColor());
    canvas.setPen(fixed ? ToQColor(kSystemWindowTextColor, colors) : stringGrid1_->FontColor());
    canvas.setFont(stringGrid1_->font());
    const QFontMetrics metrics(canvas.font());
    const QString text = FromUtf8(register_.Cell(column, row));
    const int left = column == ColName
                         ? rect.left() + 2
                         : rect.left() + (rect.width() - metrics.horizontalAdvance(text)) - 3;
    canvas.setClipRect(rect, Qt::IntersectClip);
    canvas.drawText(QPoint(left, rect.top() + 1 + metrics.ascent()), text);
}

void TForm1::StringGrid1KeyDown(int key) {
    enterPressed_ = key == Qt::Key_Return || key == Qt::Key_Enter;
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
    const std::string text = register_.Cell(column, row);
    stringGrid1_->SetEditingEnabled(false);
    grid_->SetCell(column, row, text);
    prompts_->ShowMessage(kRefusedCellMessage);
}

void TForm1::StringGrid1SetEditText(int column, int row, const QString&) {
    cellEditor_.CellEdited = true;
    cellEditor_.EditedCol = static_cast<std::uint16_t>(column);
    cellEditor_.EditedRow = static_cast<std::uint16_t>(row);
    if (enterPressed_) {
        ValidateEditedCell();
    }
}

void TForm1::StringGrid1Click() {
    stringGrid1_->SetEditingEnabled(true);
    ValidateEditedCell();
}

void TForm1::ValidateEditedCell() {
    RunCommand([this] { valdorinka::ValidateEditedCell(*grid_, cellEditor_, CurrentYear()); });
}

}  // namespace valdorinka
