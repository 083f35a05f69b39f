#pragma once

#include <QDialog>

#include <functional>

namespace rz {

// How a dialog shows the dialogs it opens itself (the keypad of the date chooser, the date
// chooser and photo dialog of the contact editor). The program runs them with exec(); a
// test answers them in place, driving the widgets and returning the modal result.
using ModalRunner = std::function<int(QDialog&)>;

inline ModalRunner ExecRunner() {
    return [](QDialog& dialog) { return dialog.exec(); };
}

// The modal results the dialogs close with.
constexpr int kModalOK = 1;
constexpr int kModalAbort = 3;

}  // namespace rz
