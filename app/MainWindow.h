// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// `TForm1`, the main window: the menu, the command toolbar, the column-header
// strip and the register's grid, and the state that lives as long as the
// program. Every command runs through one boundary that turns an exception
// into the default error report.

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "datafile/FileState.h"
#include "dialogs/Prompts.h"
#include "register/Calendar.h"
#include "register/CellCheck.h"
#include "register/History.h"
#include "register/Register.h"
#include "settings/Settings.h"

class QAction;
class QPushButton;
class QUndoStack;

namespace valdorinka {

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
    // window's width.
    void FitColumnWidths();

    // The year that one- and two-digit years of a typed date are placed by.
    static int CurrentYear();

    // Opens `name` as "Megnyitás..." does with the file its dialog chose; a
    // name that is not an existing file is reported, as nothing else would
    // say why the register stays empty.
    void OpenFile(const QString& name);

    // The register's changes since the last open, new register or import.
    QUndoStack* UndoStack() const { return m_undoStack.get(); }

  public slots:
    // "Fájl". Open adopts a file only when it was read whole; the caption
    // shows the current file and Save is enabled while there is one.
    void j1Click();
    void Megnyits1Click();
    void Ments1Click();
    void Mentsmsknt1Click();
    void Kilps1Click();
    // After them, behind a separator: the export of the register to a
    // workbook or a CSV, which leaves the current file as it is, and the
    // import of a CSV, which replaces the register like Open but takes no
    // file name: the imported register is new until Save As.
    void Exportls1Click();
    void Importls1Click();
    // Then the register on paper: a print preview with Qt's print dialog,
    // and the same pages as a PDF file.
    void Nyomtats1Click();
    void ExportlsPDFbe1Click();
    // "Szerkesztés"
    void Sorduplzsa1Click();
    void Sorbeszrsa1Click();
    void Sortartalmnaktrlse1Click();
    void Sortrlse1Click();
    void jraszmols1Click();
    // After them, behind a separator: the undo and redo of the steps of the
    // history, each a change of the register's cells. A typed text that no
    // step holds yet becomes a step of its own first. Neither touches a file.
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
    // "Adatok": the eight sort items and header buttons 1 to 8, each of which
    // carries its column (also as its "Tag").
    void Rendez(int column);
    // The totals and the "Súgó" windows, modal over the main window.
    void sszests1Click();
    void Adottnapikifizets1Click();
    void Maihozam1Click();
    // After them, behind a separator: the payouts by month and the holdings
    // maturing soon.
    void Vrhatkifizetsek1Click();
    // "Beállítások", after its own items: whether an open shows the
    // holdings maturing soon by itself.
    void Lejrttelek1Click();
    void Hasznlat1Click();
    void Napl1Click();
    void Nvjegy1Click();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Runs a command; an exception that ends it becomes the default error report.
    void RunCommand(const std::function<void()>& command);
    void BuildMenu();
    void BuildToolBar1(QWidget* strip);
    void FormCreate();
    void FormResize();
    void ApplyGridColors();
    // The caption with the current file's name, and Save enabled.
    void ShowCurrentFile();
    void SetSaveEnabled(bool enabled);

    void StringGrid1KeyDown(int key);
    void StringGrid1GetEditMask(int column, int row, QString& mask);
    void StringGrid1GetEditText(int column, int row, QString& text);
    void StringGrid1SetEditText(int column, int row, const QString& text);
    void StringGrid1Click();
    void ValidateEditedCell();

    // What the caption, Save and the file state show: an import changes them,
    // and its undo brings them back.
    struct FileView {
        std::filesystem::path currentFileName;
        bool passwordSet = false;
        QString caption;
        bool saveEnabled = false;
    };
    FileView CurrentFileView() const;
    void ShowFileView(const FileView& view);
    // A register without a file, as New leaves it: the plain caption, Save
    // disabled, password protection off.
    void ShowNoFile();

    // Runs a command that may change the register's cells: a typed text still
    // pending becomes its own step first, then whatever `command` changed
    // (also when it ends with an exception) becomes the step named `step`.
    void RunRecorded(std::string_view step, const std::function<void()>& command);
    // A typed text that no step holds yet becomes a "Cella módosítása" step.
    void RecordPendingEdit();
    // Pushes the change since the last record, when there is one. `files`,
    // the file state before and after, makes an import's step.
    // `alsoApply`, when given, restores (true) or repeats (false) what the
    // step changed besides the cells.
    void PushStep(std::string_view step, RegisterChange change,
                  std::optional<std::pair<FileView, FileView>> files = std::nullopt,
                  std::function<void(bool undo)> alsoApply = {});
    // A fresh history from the register as it stands.
    void ResetHistory();
    void UpdateUndoItems();
    // Undo or redo one step: the open editor hands back first, and pending
    // text is recorded, so that the step is taken from the register as shown.
    void UndoOrRedo(bool undo);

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
    QAction* m_ments1 = nullptr;
    QAction* m_igen1 = nullptr;
    QAction* m_nem1 = nullptr;
    QAction* m_lejrttelek1 = nullptr;
    QAction* m_visszavons1 = nullptr;
    QAction* m_mgis1 = nullptr;
    std::unique_ptr<WindowGrid> m_grid;
    // The history's steps write through m_grid, so they go before it.
    ChangeRecorder m_recorded;
    std::unique_ptr<QUndoStack> m_undoStack;
};

}  // namespace valdorinka
