// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Prompts for tests: each answers from its queue, in order, and a prompt
// whose queue is empty counts as cancelled; every question and message is
// kept, with how often it was asked.

#include <QColor>
#include <QDebug>
#include <QList>
#include <QPrinter>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/Prompts.h"
#include "register/ErrorReport.h"

namespace valdorinka::test {

// A name chosen in the export's dialog, and the form of the file type chosen.
struct ExportFileChoice {
    QString name;
    ExportForm type = ExportForm::Workbook;
};

class RecordingPrompts : public Prompts {
  public:
    void ShowMessage(const QString& text) override {
        if (onMessage) {
            onMessage(text);
        }
        messages.push_back(text);
    }
    void ShowError(const std::exception& error) override {
        if (onError) {
            onError(error);
        }
        errors.push_back(QString::fromStdString(ErrorReportText(error)));
    }
    std::optional<std::string> AskPassword() override {
        ++passwordPrompts;
        if (askPassword) {
            return askPassword();
        }
        return Next(passwords);
    }
    // Answered from the queue of the dialog that `question` names.
    std::optional<FileChoice> AskFile(const FileQuestion& question) override {
        if (question.objectName == kExportFileQuestion.objectName) {
            ++exportDialogs;
            const std::optional<ExportFileChoice> chosen = Next(exportFileNames);
            if (!chosen) {
                return std::nullopt;
            }
            return FileChoice{chosen->name, static_cast<std::size_t>(chosen->type)};
        }
        const auto asked = [&](int& count, std::deque<std::optional<QString>>& names) {
            ++count;
            const std::optional<QString> name = Next(names);
            return name ? std::optional(FileChoice{*name, 0}) : std::nullopt;
        };
        if (question.objectName == kOpenFileQuestion.objectName) {
            return asked(openDialogs, openFileNames);
        }
        if (question.objectName == kSaveFileQuestion.objectName) {
            std::optional<FileChoice> chosen = asked(saveDialogs, saveFileNames);
            if (chosen && !saveFilters.empty()) {
                chosen->filter = saveFilters.front();
                saveFilters.pop_front();
            }
            return chosen;
        }
        if (question.objectName == kImportFileQuestion.objectName) {
            return asked(importDialogs, importFileNames);
        }
        if (question.objectName == kPdfFileQuestion.objectName) {
            return asked(pdfDialogs, pdfFileNames);
        }
        if (question.objectName == kCalendarFileQuestion.objectName) {
            return asked(calendarDialogs, calendarFileNames);
        }
        qFatal("RecordingPrompts answers no file dialog %s",
               std::string(question.objectName).c_str());
    }
    bool AskYesNo(const QString& text) override {
        questions.push_back(text);
        return Next(yesNoAnswers).value_or(false);
    }
    std::optional<QColor> AskColor(const QColor& current) override {
        colorsOffered.push_back(current);
        return Next(colors);
    }
    std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                   const QString& text) override {
        textsAsked.push_back({caption, prompt, text});
        return Next(texts);
    }
    void OpenUrl(const QUrl& url) override { urlsOpened.append(url); }
    bool AskPrint(QPrinter& printer, int pageCount) override {
        ++printDialogs;
        printPageCount = pageCount;
        return print ? print(printer) : false;
    }
    bool AskPageSetup(QPrinter& printer) override {
        ++pageSetups;
        return pageSetup ? pageSetup(printer) : false;
    }

    struct TextAsked {
        QString caption, prompt, text;
    };

    std::vector<QString> messages;
    // The error reports as the user reads them, closing "." included.
    std::vector<QString> errors;
    // Run while a message or an error report is "on screen", before the
    // prompt returns.
    std::function<void(const QString&)> onMessage;
    std::function<void(const std::exception&)> onError;

    std::deque<std::optional<std::string>> passwords;
    // Takes the place of `passwords`, for a test that shows the real dialog.
    std::function<std::optional<std::string>()> askPassword;
    std::deque<std::optional<QString>> openFileNames;
    std::deque<std::optional<QString>> saveFileNames;
    // The filter chosen with each name of saveFileNames; the first one where
    // this is empty.
    std::deque<std::size_t> saveFilters;
    std::deque<std::optional<ExportFileChoice>> exportFileNames;
    std::deque<std::optional<QString>> importFileNames;
    // An empty queue answers "Nem", as Esc does.
    std::deque<std::optional<bool>> yesNoAnswers;
    std::vector<QString> questions;
    std::deque<std::optional<QColor>> colors;
    std::deque<std::optional<QString>> texts;
    std::deque<std::optional<QString>> pdfFileNames;
    std::deque<std::optional<QString>> calendarFileNames;
    // Stand for the print and the page setup dialogs: given the printer, they
    // may set it up, and answer whether the user confirmed. Unset, the
    // dialog is cancelled.
    std::function<bool(QPrinter&)> print;
    std::function<bool(QPrinter&)> pageSetup;

    int passwordPrompts = 0;
    int openDialogs = 0;
    int saveDialogs = 0;
    int exportDialogs = 0;
    int importDialogs = 0;
    int pdfDialogs = 0;
    int calendarDialogs = 0;
    int printDialogs = 0;
    // The pages that the last print dialog offered, from 1.
    int printPageCount = 0;
    int pageSetups = 0;
    std::vector<QColor> colorsOffered;
    std::vector<TextAsked> textsAsked;
    QList<QUrl> urlsOpened;

  private:
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        // Swapped out rather than moved: GCC 12 at -O2 wrongly reports a moved
        // std::optional<QString> as maybe uninitialized.
        std::optional<T> answer;
        answer.swap(answers.front());
        answers.pop_front();
        return answer;
    }
};

}  // namespace valdorinka::test
