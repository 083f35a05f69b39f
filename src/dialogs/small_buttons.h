#pragma once

#include <utility>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace rz {

// The OK and cancel buttons at the end of a small dialog's button row ("Abbrechen" or "Abort"
// by language), named btnOK and btnCancel for tests. OK is the default button.
std::pair<QPushButton*, QPushButton*> AddOkCancel(QDialog* dialog, QBoxLayout* row, bool german);

}  // namespace rz
