#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/properties_dialog.h"
#include "host/qt_text.h"

namespace rz::test {

// Runs `flow` (which opens the properties dialog modally) and answers the dialog as an operator
// would: `fill` gets the open dialog once, from a queued call, and ends with "Starten". Any
// other modal box that comes up meanwhile (the import's report) is confirmed.
inline void AnswerPropertiesDialog(const std::function<void(TfrmProperties&)>& fill, const std::function<void()>& flow) {
    bool answered = false;
    QTimer hand;
    hand.setInterval(50);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<TfrmProperties*>(modal);
        if (!dialog) {
            if (auto* box = qobject_cast<QDialog*>(modal)) box->done(1);
            return;
        }
        if (answered) return;
        answered = true;
        QTimer::singleShot(0, dialog, [dialog, &fill] { fill(*dialog); });
    });
    hand.start();
    flow();
    hand.stop();
}

// One answer to a modal dialog: it presses a button, types, or cancels.
using DialogAnswer = std::function<void(QDialog&)>;

// What one dialog showed: its prompt line and its message line (empty where it has none).
struct ShownDialog {
    std::string prompt, message;
};

// What the hand met: every dialog in turn, and how many came beyond the answers.
struct AnsweredDialogs {
    std::vector<ShownDialog> shown;
    int unexpected = 0;
};

// Runs `flow` while an operator's hand answers the modal dialogs it opens, one answer per
// dialog in turn, from a queued call once the dialog runs. What each dialog showed is kept; a
// dialog beyond the answers is cancelled and counted as unexpected, and an answer left over at
// the end (a dialog that did not come) is a failure.
inline AnsweredDialogs AnswerDialogs(std::deque<DialogAnswer> answers, const std::function<void()>& flow) {
    AnsweredDialogs met;
    QDialog* last = nullptr;
    QTimer hand;
    hand.setInterval(30);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == last) return;
        last = dialog;
        ShownDialog shown;
        if (auto* l = dialog->findChild<QLabel*>("lPrompt")) shown.prompt = toCp1252(l->text());
        if (auto* l = dialog->findChild<QLabel*>("lMessage")) shown.message = toCp1252(l->text());
        met.shown.push_back(std::move(shown));
        if (answers.empty()) {
            ++met.unexpected;
            dialog->reject();
            return;
        }
        auto answer = std::move(answers.front());
        answers.pop_front();
        QTimer::singleShot(0, dialog, [dialog, answer] { answer(*dialog); });
    });
    hand.start();
    flow();
    hand.stop();
    EXPECT_TRUE(answers.empty()) << answers.size() << " dialogs did not come";
    return met;
}

}  // namespace rz::test
