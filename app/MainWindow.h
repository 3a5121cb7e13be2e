// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `TForm1`, the main window: the menu, the command toolbar, the column-header
// strip and the register's grid, and the state that lives as long as the
// program. Every command runs through one boundary that turns an exception
// into the default error report.

#include <QMainWindow>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/FileState.h"
#include "datafile/LockFile.h"
#include "datafile/UnsavedWork.h"
#include "dialogs/Prompts.h"
#include "files/RecentFiles.h"
#include "register/Calendar.h"
#include "register/CellCheck.h"
#include "register/Find.h"
#include "register/History.h"
#include "register/Register.h"
#include "register/Totals.h"
#include "settings/Settings.h"

class QAction;
class QBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace valdorinka {

class FindBar;
class RegisterModel;
class TStringGrid;
class WindowGrid;

struct TForm1Options {
    // The modal prompts of the window and of every window it opens; the
    // program's dialogs over the window when not given.
    std::unique_ptr<Prompts> prompts;
    // The settings file read at start and written by "Beállítások mentése";
    // the one beside the executable when empty.
    std::filesystem::path settingsPath;
    // The day that "Mai hozam" counts; the local date when not given.
    std::function<DayNumber()> today;
    // The folder where the window keeps its unsaved work; none when empty.
    std::filesystem::path unsavedWorkFolder;
    // How long after a change the unsaved work is written at the latest.
    std::chrono::milliseconds unsavedWorkDelay{2000};
    // Told on the writer's thread after each record of unsaved work written.
    std::function<void(const UnsavedState&)> unsavedWorkWritten;
    // The program's own state folder, where the window keeps its recent files
    // and its place from one run to the next; when empty, the list lasts as
    // long as the window, and the place is the first start's.
    std::filesystem::path stateFolder;
};

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr int kInitialWidth = 812;
    static constexpr int kInitialHeight = 568;
    static constexpr int kHeaderButtonCount = 10;

    explicit TForm1(TForm1Options options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    TStringGrid* StringGrid1() const { return m_stringGrid1; }
    RegisterModel* Model() const { return m_model.get(); }
    const std::array<QPushButton*, kHeaderButtonCount>& HeaderButtons() const {
        return m_headerButtons;
    }

    // Sets the widths of columns 1 to 8 and of header buttons 1 to 8 from the
    // window's width, and those of the details where they are shown.
    void FitColumnWidths();

    // Shows the details of the holdings (columns 9 to 13, with their header
    // buttons) after "Kifizetés", for a register of our own file form, or
    // the nine columns of the data file form. With the details the window is
    // at least kDetailedWindowWidth wide, as far as its screen allows.
    void ShowDetails(bool shown);
    const std::array<QPushButton*, 5>& DetailButtons() const { return m_detailButtons; }

    // The year of today's date, which one- and two-digit years of a typed
    // date are placed by.
    int CurrentYear() const;

    // Opens `name` as "Megnyitás..." does with the file its dialog chose; a
    // name that is not an existing file is reported, as nothing else would
    // say why the register stays empty.
    void OpenFile(const QString& name);

    // At start: the unsaved work of each window that no longer runs, not
    // offered before, newest first, is offered once; "Igen" restores it
    // (and ends the offers), "Nem" keeps it in the list.
    void OfferUnsavedWork();
    // Whether the register differs from its file, or holds text without one.
    bool HasUnsavedWork() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    // A closed window lets its file go: its lock file is removed.
    void closeEvent(QCloseEvent* event) override;
    // A file dropped on the window opens as "Megnyitás..." opens it, or, a
    // CSV or a workbook, is imported as "Importálás..." imports it; of
    // several files the first only.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // The commands of the menu, each run by its item (MainWindow.cpp's menu
    // table names the item, its caption, keys and undo step). A command with
    // a step runs inside RunStep; the others change no cell, or begin a fresh
    // history themselves.
    //
    // "Fájl". Open adopts a file only when it was read whole; the caption
    // shows the current file and Save is enabled while there is one. The
    // export to a workbook or a CSV leaves the current file as it is; the
    // import of a CSV replaces the register like Open but takes no file name:
    // the imported register is new until Save As.
    void j1Click();
    void Megnyits1Click();
    void Ments1Click();
    void Mentsmsknt1Click();
    void Exportls1Click();
    void Importls1Click();
    // The register on paper: a print preview with Qt's print dialog, and the
    // same pages as a PDF file.
    void Nyomtats1Click();
    void ExportlsPDFbe1Click();
    // The unsaved work kept of windows that have gone, or that a New or an
    // Open replaced: restore one, or delete one.
    void Nemmentettmunkk1Click();
    // The holdings' maturities as an iCalendar file, with an alarm a week
    // before each.
    void Exportlsnaptrba1Click();
    void Kilps1Click();
    // "Szerkesztés". Undo and redo take a step of the history; a typed text
    // that no step holds yet becomes a step of its own first. Neither touches
    // a file.
    void Sorduplzsa1Click();
    void Sorbeszrsa1Click();
    void Sortartalmnaktrlse1Click();
    void Sortrlse1Click();
    void jraszmols1Click();
    void Visszavons1Click();
    void Mgis1Click();
    // "Beállítások": the grid repaints at once in new colours; the settings
    // file is written only by "Beállítások mentése".
    void Httrszn1Click();
    void Betszn1Click();
    void Kamatad1Click();
    void Igen1Click();
    void Nem1Click();
    void Jelsz1Click();
    void Belltsokmentse1Click();
    // Whether an open shows the holdings maturing soon by itself.
    void Lejrttelek1Click();
    // "Adatok": the eight sort items and header buttons 1 to 8, each of which
    // carries its column (also as its "Tag").
    void Rendez(int column);
    // The totals and the "Súgó" windows, modal over the main window, and the
    // payouts by month with the holdings maturing soon.
    void sszests1Click();
    void Adottnapikifizets1Click();
    void Maihozam1Click();
    void Vrhatkifizetsek1Click();
    // What every holding is worth on a day, and the interest and its tax by
    // the year of payout.
    void rtkadottnapon1Click();
    void Advt1Click();
    // The deposits per bank and owner against the deposit guarantee, at the
    // register's euro rate, which the window lets the user change.
    void Bankstulajdonosszerint1Click();
    // The archive of matured holdings (a register of our own form): listed,
    // exported, and a holding put back into the grid.
    void Archvum1Click();
    // "Szerkesztés": a holding renewed on its maturity day (the old one into
    // the archive in our own form), and the matured holdings archived.
    void Megjts1Click();
    void Lejrtakarchivlsa1Click();
    // The holdings are shown as a register of our own form: its details, and
    // the archive's commands.
    bool KeepsArchive() const;
    void Hasznlat1Click();
    void Napl1Click();
    void Nvjegy1Click();

    // Runs a command; an exception that ends it becomes the default error report.
    void RunCommand(const std::function<void()>& command);
    // What a step holds besides the cells: nothing, the interest tax rate,
    // the file (with the archive, which goes with it), or the archive.
    enum class StepSides { None, Tax, File, Archive };
    // Runs a command that may change the register's cells, at the command
    // boundary, as the step `label`: a typed text still pending becomes its
    // own step first, then whatever `command` changed (also when it ends with
    // an exception) becomes the step, with the side state that `sides` names.
    void RunStep(std::string_view label, StepSides sides, const std::function<void()>& command);
    SideState SideNow(StepSides sides) const;
    // The menu bar as a table, and the run of one of its items.
    struct MenuEntry;
    static const std::vector<MenuEntry>& MenuTable();
    void BuildMenu();
    void RunMenuEntry(const MenuEntry& entry);
    void BuildToolBar1(QWidget* strip);
    void FormCreate();
    void FormResize();
    void ApplyGridColors();
    // The caption with the current file's name, and Save enabled.
    void ShowCurrentFile();
    // The details shown for a register of our own file form or one that holds
    // any; the nine columns otherwise.
    void UpdateDetailsShown();
    void SetSaveEnabled(bool enabled);

    void StringGrid1KeyDown(int key);
    void StringGrid1GetEditMask(int column, int row, QString& mask);
    void StringGrid1GetEditText(int column, int row, QString& text);
    void StringGrid1SetEditText(int column, int row, const QString& text);
    void StringGrid1Click();
    void ValidateEditedCell();
    // Delete with the editor closed: the current typed cell (columns 1 to 5,
    // the details) emptied as typing over it would, in a step of typed text;
    // a computed cell stays as it is.
    void EmptyCurrentCell();
    // The find bar under the grid and the window's keys beyond the menu's
    // (app/MainWindowKeys.cpp): Ctrl+F opens the bar, F3 and Shift+F3 find
    // the next and previous match, F10 opens the menu bar. A match moves the
    // cursor and scrolls to it; no cell changes.
    void BuildFindBarAndKeys(QBoxLayout& layout);
    // The place of the cell found ("2. sor, Tulajdonos"); nullopt for none.
    std::optional<QString> FindText(const QString& text, FindFrom from);
    // After a kind typed or chosen: the rate that the kind proposes, into the
    // holding's empty tax cell.
    void ProposeTaxForKind(int row);

    // The file state and what the caption and Save show of it: an import
    // changes them, and its undo brings them back. The caption names the
    // file while Save is enabled.
    void ShowFile(const FileSide& file);
    // A register without a file, as New leaves it: the plain caption, Save
    // disabled, password protection off.
    void ShowNoFile();
    // The lock of CurrentFileName taken, or dropped where the register has
    // no file; a live lock of another holder stays theirs, and with
    // `tellHolder` a message names that holder.
    void HoldFileLock(bool tellHolder);

    // The import of "Importálás..." from the file `name`.
    void ImportFile(const QString& name);

    // The recent files and the window's place, in the state folder. At start
    // the list is read and the place restored; the list is written after
    // each change, the place when the window closes.
    void StartKeptState(TForm1Options& options);
    void NoteRecentFile(const std::filesystem::path& file);
    // The list as `change` leaves the one in the state folder, written back.
    void ChangeRecentFiles(const std::function<RecentFileList(RecentFileList)>& change);
    void ShowRecentFiles();
    void OpenRecentFile(const std::filesystem::path& file);
    void RestoreWindowPlace();
    void KeepWindowPlace();

    // Unsaved work. A change of the register or of its file starts the
    // write delay, and a check of the sign; the state is written once the
    // delay is over, or at once where the window closes or the work is set
    // aside. The file's cells are what the last open or save left.
    struct FileCells {
        std::filesystem::path file;
        bool passwordSet = false;
        std::string password;
        EuroRate guaranteeRate;
        Register cells;
        Archive archive;
    };
    void StartUnsavedWork(TForm1Options& options);
    void NoteChange();
    void CheckUnsavedWork();
    void KeepUnsavedWork();
    UnsavedState UnsavedStateNow();
    // Before a save: the writes begun are done, so that none ends after the
    // saved file is in place.
    void FinishUnsavedWrites();
    // After an open or a save: the register equals its file.
    void RememberFileCells();
    // Before a New, an Open, an import or a restore replaces the register:
    // unsaved work becomes kept work in the list.
    void SetAsideUnsavedWork();
    // Unsaved work written now, and left for the next start; the window
    // no longer keeps any.
    void FinishUnsavedWork();
    // Restores the orphan or kept work `id` into the window; false when it
    // could not be read (told to the user) or the password was cancelled.
    bool RestoreUnsavedWork(const std::string& id);
    void ShowUnsavedSign(bool unsaved);

    // The computed columns brought up to date, after the completeness check,
    // before the register is written out; false when the check refused.
    bool RecalculateForOutput();
    // Writes the export of `grid` to the file chosen, in its form.
    void ExportTo(const FileChoice& chosen, const Grid& grid);

    // A fresh history from the register as it stands.
    void ResetHistory();
    void UpdateUndoItems();
    // Undo or redo one step: the open editor hands back first, and pending
    // text is recorded, so that the step is taken from the register as shown.
    void UndoOrRedo(Direction direction);

    // The GUI tests read and set the window's state through this; only they
    // define it.
    friend struct TForm1TestAccess;

    // Members are destroyed in the reverse order of these lines, before the
    // window's Qt children: whatever reads the register is declared after it.
    Register m_register;
    std::unique_ptr<RegisterModel> m_model;
    std::unique_ptr<Prompts> m_prompts;
    std::filesystem::path m_settingsPath;
    std::function<DayNumber()> m_today;

    // The program-wide state.
    FileState m_files;  // CurrentFileName, Password, PasswordSet
    // The lock file beside CurrentFileName while the register has that file;
    // removed when the window is destroyed.
    HeldLock m_lock;
    Settings m_settings;
    CellEditorState m_cellEditor;
    bool m_enterPressed = false;
    std::string m_payoutDateFilter;

    // The window's client area (the strips and the grid), owned here rather
    // than by the window, so that it goes before the model and the register.
    std::unique_ptr<QWidget> m_client;
    TStringGrid* m_stringGrid1 = nullptr;
    QWidget* m_toolBar2 = nullptr;
    std::array<QPushButton*, kHeaderButtonCount> m_headerButtons{};
    std::array<QPushButton*, 5> m_detailButtons{};
    // The menu items (and their separator) that go with the details.
    std::vector<QAction*> m_detailItems;
    QAction* m_ments1 = nullptr;
    QAction* m_igen1 = nullptr;
    QAction* m_nem1 = nullptr;
    QAction* m_lejrttelek1 = nullptr;
    QAction* m_visszavons1 = nullptr;
    QAction* m_mgis1 = nullptr;
    std::unique_ptr<WindowGrid> m_grid;
    History m_history;

    FindBar* m_findBar = nullptr;
    QLabel* m_unsavedSign = nullptr;
    std::optional<FileCells> m_fileCells;
    std::unique_ptr<UnsavedWorkFolder> m_unsavedFolder;
    // Declared after what its writer's callback and the window use, so that
    // it is destroyed (its thread joined) first.
    std::unique_ptr<UnsavedWorkRecord> m_unsaved;
    QTimer* m_unsavedWrite = nullptr;
    QTimer* m_unsavedCheck = nullptr;

    std::filesystem::path m_stateFolder;
    RecentFileList m_recentFiles;
    QMenu* m_recentMenu = nullptr;
};

}  // namespace valdorinka
