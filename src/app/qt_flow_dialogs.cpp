/*
 * Shows the flows' password prompt, yes/no question and information message as modal Qt dialogs
 * with no parent window. Texts come and go in cp1252 and are converted to and from UTF-8 where
 * they meet Qt.
 */
#include "app/qt_flow_dialogs.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "base/cp1252.h"

namespace rz {

namespace {

QString q(const std::string& cp1252) { return QString::fromStdString(cp1252ToUtf8(cp1252)); }

}  // namespace

bool QtFlowDialogs::PromptPassword(const std::string& prompt, std::string& entered) {
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, QStringLiteral("Ruvu Vuveradava"), q(prompt), QLineEdit::Password,
                                               QString(), &ok);
    // On cancel `entered` keeps its old value; the typed text is converted back to cp1252.
    if (ok) entered = utf8ToCp1252(text.toStdString());
    return ok;
}

bool QtFlowDialogs::AskYesNo(const std::string& caption, const std::string& message, const std::string& description) {
    QMessageBox box(QMessageBox::Question, q(caption), q(message), QMessageBox::Yes | QMessageBox::No);
    box.setInformativeText(q(description));
    // Any result other than Yes counts as no.
    return box.exec() == QMessageBox::Yes;
}

void QtFlowDialogs::Message(const std::string& caption, const std::string& message, const std::string& description) {
    QMessageBox box(QMessageBox::Information, q(caption), q(message), QMessageBox::Ok);
    // An empty description adds no informative text here, unlike AskYesNo.
    if (!description.empty()) box.setInformativeText(q(description));
    box.exec();
}

}  // namespace rz
