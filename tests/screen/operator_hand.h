#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

#include "dialogs/properties_dialog.h"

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

}  // namespace rz::test
