/*
 * Runs a touch keypad for entering a whole number. The value label's text is the only record of
 * the number: pressKey edits that text, showText strips its leading zeros, and parsedValue reads
 * it back. replaceNext_ makes the first key after opening, or after a clamp, start a fresh number.
 * confirm closes with OK only inside the limits, and otherwise shows the nearest limit and stays
 * open. NumberEntry sets the dialog up, runs it and copies the parsed number out on OK.
 */
#include "dialogs/keypad_dialog.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/small_buttons.h"
#include "host/dialog_caption.h"

namespace rz {

TfrmDlgNumbers::TfrmDlgNumbers(int languageIndex, QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
    // Language index 0 selects German captions; any other index selects English.
    const bool german = languageIndex == 0;
    setObjectName(QStringLiteral("frmDlgNumbers"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogCaption(*this));
    heading_ = new QGroupBox(this);
    heading_->setObjectName(QStringLiteral("gbHeading"));
    auto* headingLayout = new QVBoxLayout(heading_);
    value_ = new QLabel(QStringLiteral("0"), heading_);
    value_->setObjectName(QStringLiteral("lValue"));
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont valueFont = value_->font();
    valueFont.setPointSize(20);
    valueFont.setBold(true);
    value_->setFont(valueFont);
    headingLayout->addWidget(value_);
    layout->addWidget(heading_);

    auto* keys = new QGridLayout();
    const auto addKey = [&](const QString& key, const QString& caption, const QString& name, int row, int col) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setMinimumSize(72, 64);
        // The keys never take focus, so clicking one leaves keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        keys->addWidget(button, row, col);
        connect(button, &QPushButton::clicked, this, [this, key] { pressKey(key); });
    };
    for (int digit = 1; digit <= 9; ++digit) {
        const QString d = QString::number(digit);
        // Lays the digits out three per row from the top: 1 sits at row 0, column 0, and 7 at row
        // 2, column 0.
        addKey(d, d, QStringLiteral("btnKey") + d, (digit - 1) / 3, (digit - 1) % 3);
    }
    addKey(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("btnKey0"), 3, 0);
    addKey(QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("btnKey00"), 3, 1);
    // The delete key sends an empty key, which pressKey treats as "not digits" and turns into a
    // reset to "0".
    addKey(QString(), german ? QStringLiteral("Löschen") : QStringLiteral("Delete"), QStringLiteral("btnDelete"), 3,
           2);
    layout->addLayout(keys);

    auto* buttons = new QHBoxLayout();
    auto [ok, cancel] = AddOkCancel(this, buttons, german);
    layout->addLayout(buttons);
    // OK goes through confirm rather than done, so the limits are checked before the dialog
    // closes.
    connect(ok, &QPushButton::clicked, this, &TfrmDlgNumbers::confirm);
    connect(cancel, &QPushButton::clicked, this, [this] { done(kModalAbort); });
}

void TfrmDlgNumbers::setHeading(const QString& heading) { heading_->setTitle(heading); }

void TfrmDlgNumbers::setLimits(int upper, int lower) {
    upper_ = upper;
    lower_ = lower;
}

void TfrmDlgNumbers::setValue(int value) { value_->setText(QString::number(value)); }

QString TfrmDlgNumbers::valueText() const { return value_->text(); }

void TfrmDlgNumbers::showText(const QString& text) {
    QString shown = text;
    while (shown.startsWith(QLatin1Char('0'))) shown.remove(0, 1);
    value_->setText(shown.isEmpty() ? QStringLiteral("0") : shown);
}

void TfrmDlgNumbers::pressKey(const QString& key) {
    QString text = value_->text();
    // Starts true, so the first key replaces the value passed to setValue instead of extending it.
    if (replaceNext_) {
        text.clear();
        replaceNext_ = false;
    }
    // "00" passes as two digits; the empty delete key fails the check.
    const bool digits = !key.isEmpty() && key.size() <= 2 &&
                        std::all_of(key.begin(), key.end(), [](QChar c) { return c.isDigit(); });
    if (digits) {
        // Longer than any 32-bit number is of no use; further digits are ignored.
        if (text.size() + key.size() <= 10) text += key;
    } else {
        // Any key that is not digits resets the value to "0".
        text = QStringLiteral("0");
    }
    showText(text);
}

bool TfrmDlgNumbers::parsedValue(int& out) const {
    bool ok = false;
    // toInt fails on text beyond the int range, such as "3000000000", and out is then left
    // untouched.
    const int value = value_->text().toInt(&ok);
    if (ok) out = value;
    return ok;
}

void TfrmDlgNumbers::confirm() {
    int value = 0;
    // Text that does not parse is treated as 0 for the limit check.
    if (!parsedValue(value)) value = 0;
    // Limits apply only when at least one of them is non-zero.
    if (upper_ != 0 || lower_ != 0) {
        if (value < lower_ || value > upper_) {
            // Shows the nearest limit and keeps the dialog open. For example, with limits 1 and
            // 65535, an entry of 70000 shows 65535, and the next key starts a new number.
            value_->setText(QString::number(value < lower_ ? lower_ : upper_));
            replaceNext_ = true;
            return;
        }
    }
    done(kModalOK);
}

int NumberEntry(QWidget* owner, const QString& caption, const QString& heading, int upper, int lower, int& value,
                int languageIndex, const ModalRunner& runner) {
    TfrmDlgNumbers dialog(languageIndex, owner);
    dialog.setWindowTitle(caption);
    dialog.setHeading(heading);
    dialog.setLimits(upper, lower);
    dialog.setValue(value);
    const int result = runner(dialog);
    if (result == kModalOK) {
        int entered = 0;
        // Text that is no number leaves the caller's value unchanged.
        if (dialog.parsedValue(entered)) value = entered;
    }
    return result;
}

}  // namespace rz
