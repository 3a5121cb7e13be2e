// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Prompts for tests: each answers from its queue, in order, and a prompt
// whose queue is empty counts as cancelled; every question and message is
// kept, with how often it was asked.

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QUrl>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/PrintPreview.h"
#include "dialogs/Prompts.h"
#include "register/ErrorReport.h"

namespace valdorinka::test {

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
    std::optional<QString> AskOpenFileName() override {
        ++openDialogs;
        return Next(openFileNames);
    }
    std::optional<QString> AskSaveFileName() override {
        ++saveDialogs;
        return Next(saveFileNames);
    }
    std::optional<ExportFileChoice> AskExportFileName() override {
        ++exportDialogs;
        return Next(exportFileNames);
    }
    std::optional<QString> AskImportFileName() override {
        ++importDialogs;
        return Next(importFileNames);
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
    std::optional<QString> AskPdfFileName() override {
        ++pdfDialogs;
        return Next(pdfFileNames);
    }
    bool ShowPrintPreview(const QPageLayout& layout, const PagedDocument& document) override {
        ++printPreviews;
        previewLayout = layout;
        return printPreview ? printPreview(document) : false;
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
    std::deque<std::optional<ExportFileChoice>> exportFileNames;
    std::deque<std::optional<QString>> importFileNames;
    // An empty queue answers "Nem", as Esc does.
    std::deque<std::optional<bool>> yesNoAnswers;
    std::vector<QString> questions;
    std::deque<std::optional<QColor>> colors;
    std::deque<std::optional<QString>> texts;
    std::deque<std::optional<QString>> pdfFileNames;
    // Stands for the preview and the print dialog: given the painting, the
    // answer whether it printed. Unset, the preview is closed at once.
    std::function<bool(const PagedDocument&)> printPreview;

    int passwordPrompts = 0;
    int openDialogs = 0;
    int saveDialogs = 0;
    int exportDialogs = 0;
    int importDialogs = 0;
    int pdfDialogs = 0;
    int printPreviews = 0;
    // The page layout that the last preview opened with.
    QPageLayout previewLayout;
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
