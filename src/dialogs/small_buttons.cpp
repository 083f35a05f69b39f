/*
 * Adds the OK and cancel buttons to the end of a dialog's button row and returns them, OK first.
 */
#include "dialogs/small_buttons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace rz {

std::pair<QPushButton*, QPushButton*> AddOkCancel(QDialog* dialog, QBoxLayout* row, bool german) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    // The buttons are connected to nothing here, so the caller decides what OK and cancel do.
    ok->setDefault(true);
    auto* cancel = new QPushButton(german ? QStringLiteral("Abbrechen") : QStringLiteral("Abort"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel};
}

}  // namespace rz
