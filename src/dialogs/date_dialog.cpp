/*
 * Implements the date chooser and the DateEntry helper that shows it. The chosen date lives in
 * day_, month_ and year_, and every change goes through changed(). It resyncs the three pick
 * lists, refilling the day list when the month's length differs and the year list when the year is
 * not selected. The day and month buttons wrap, the year buttons clamp, and the keypad button sets
 * the year through NumberEntry. DateEntry builds the dialog, runs it through the given runner, and
 * writes the date back only on OK.
 */
#include "dialogs/date_dialog.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/small_buttons.h"
#include <array>

#include "base/tdatetime.h"
#include "dialogs/small_touch_list.h"
#include "dialogs/keypad_dialog.h"
#include "host/dialog_caption.h"

namespace rz {

namespace {

constexpr std::array<const char*, 12> kGermanMonths = {"Jänner", "Februar", "März",     "April",
                                                       "Mai",    "Juni",    "Juli",     "August",
                                                       "September", "Oktober", "November", "Dezember"};
constexpr std::array<const char*, 12> kEnglishMonths = {"January", "February", "March",     "April",
                                                        "May",     "June",     "July",      "August",
                                                        "September", "October", "November", "December"};

// C++ % keeps the sign of the dividend, so the second "+ span" and "% span" bring negative values
// into range. For example, wrap(0, 1, 12): span 12, (-1 % 12 + 12) % 12 = 11, plus 1 gives 12;
// wrap(13, 1, 12) gives 1.
int wrap(int value, int first, int last) {
    const int span = last - first + 1;
    return ((value - first) % span + span) % span + first;
}

}  // namespace

TfrmDlgDate::TfrmDlgDate(int languageIndex, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), languageIndex_(languageIndex) {
    const bool german = languageIndex == 0;
    setObjectName(QStringLiteral("frmDlgDate"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogCaption(*this));
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lHeading"));
    layout->addWidget(heading_);

    QFont listFont = font();
    listFont.setPointSize(14);
    auto* groups = new QHBoxLayout();
    // Builds one framed group named "gb"+part, holding the list "cb"+part across two columns with
    // "-" and "+" under it. It stores the list through the reference and returns {down, up} for
    // the connections below. The month list is wider so the long month names fit.
    const auto addGroup = [&](const QString& title, const QString& part, TouchPickList*& list) {
        auto* group = new QGroupBox(title, this);
        group->setObjectName(QStringLiteral("gb") + part);
        auto* grid = new QGridLayout(group);
        list = new TouchPickList(group);
        list->setObjectName(QStringLiteral("cb") + part);
        list->setFont(listFont);
        list->setMinimumWidth(part == QLatin1String("Month") ? 190 : 110);
        auto* down = new QPushButton(QStringLiteral("-"), group);
        down->setObjectName(QStringLiteral("btn") + part + QStringLiteral("Down"));
        auto* up = new QPushButton(QStringLiteral("+"), group);
        up->setObjectName(QStringLiteral("btn") + part + QStringLiteral("Up"));
        grid->addWidget(list, 0, 0, 1, 2);
        grid->addWidget(down, 1, 0);
        grid->addWidget(up, 1, 1);
        groups->addWidget(group);
        return std::array<QPushButton*, 2>{down, up};
    };
    const auto dayButtons = addGroup(german ? QStringLiteral("Tag") : QStringLiteral("Day"), QStringLiteral("Day"), days_);
    const auto monthButtons =
        addGroup(german ? QStringLiteral("Monat") : QStringLiteral("Month"), QStringLiteral("Month"), months_);
    const auto yearButtons =
        addGroup(german ? QStringLiteral("Jahr") : QStringLiteral("Year"), QStringLiteral("Year"), years_);
    // The year list's parent is its group box; the keypad goes on a third grid row, and the box's
    // title later serves as the keypad heading.
    yearGroup_ = qobject_cast<QGroupBox*>(years_->parentWidget());
    auto* keypad = new QPushButton(QStringLiteral("123"), yearGroup_);
    keypad->setObjectName(QStringLiteral("btnYearKeypad"));
    static_cast<QGridLayout*>(yearGroup_->layout())->addWidget(keypad, 2, 0, 1, 2);
    layout->addLayout(groups);
    days_->setColumns(2);

    QStringList months;
    // Month names follow the language; list index i is month i + 1.
    for (const char* name : german ? kGermanMonths : kEnglishMonths) months << QString::fromUtf8(name);
    months_->setItems(months);

    auto* buttons = new QHBoxLayout();
    auto [okButton, cancelButton] = AddOkCancel(this, buttons, german);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, [this] { done(kModalOK); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { done(kModalAbort); });
    connect(dayButtons[0], &QPushButton::clicked, this, [this] { stepDay(-1); });
    connect(dayButtons[1], &QPushButton::clicked, this, [this] { stepDay(1); });
    connect(monthButtons[0], &QPushButton::clicked, this, [this] { stepMonth(-1); });
    connect(monthButtons[1], &QPushButton::clicked, this, [this] { stepMonth(1); });
    connect(yearButtons[0], &QPushButton::clicked, this, [this] { stepYear(-1); });
    connect(yearButtons[1], &QPushButton::clicked, this, [this] { stepYear(1); });
    connect(keypad, &QPushButton::clicked, this, &TfrmDlgDate::enterYear);
    // Pick indexes are 0-based; changed() then caps the day and reselects all three lists.
    connect(days_, &TouchPickList::picked, this, [this](int index) {
        day_ = index + 1;
        changed();
    });
    connect(months_, &TouchPickList::picked, this, [this](int index) {
        month_ = index + 1;
        changed();
    });
    connect(years_, &TouchPickList::picked, this, [this](int index) {
        bool ok = false;
        // Year items are number strings; an index out of range yields an empty string, toInt
        // fails, and year_ stays.
        const int picked = years_->items().value(index).toInt(&ok);
        if (ok) year_ = picked;
        changed();
    });

    // The initial state is 1 January 2000, so the day list starts with 31 entries and the year
    // list with 1995 to 2005.
    fillDays();
    fillYears();
    changed();
}

void TfrmDlgDate::setHeading(const QString& heading) { heading_->setText(heading); }

void TfrmDlgDate::setDate(TDateTime value) {
    DateTimeParts parts;
    // A value that does not decode leaves the current day, month and year untouched.
    if (!decodeDateTime(value, parts)) return;
    setDay(parts.year, parts.month, parts.day);
}

void TfrmDlgDate::setDay(int year, int month, int day) {
    // The clamps run in order, so the day is checked against the clamped month. For example,
    // setDay(2023, 2, 30) gives 28 February 2023.
    year_ = std::clamp(year, kMinYear, kMaxYear);
    month_ = std::clamp(month, 1, 12);
    day_ = std::clamp(day, 1, daysInMonth(year_, month_));
    changed();
}

TDateTime TfrmDlgDate::date() const {
    TDateTime out = 0;
    encodeDate(year_, month_, day_, out);
    return out;
}

void TfrmDlgDate::stepDay(int delta) {
    // Wraps within the current month's length, so stepping up from 31 January gives 1 January.
    day_ = wrap(day_ + delta, 1, daysInMonth(year_, month_));
    changed();
}

void TfrmDlgDate::stepMonth(int delta) {
    // The day is not adjusted here; changed() caps it, so stepping up from 31 January gives 28 or
    // 29 February.
    month_ = wrap(month_ + delta, 1, 12);
    changed();
}

void TfrmDlgDate::stepYear(int delta) {
    // No wrapping; the calendar the program stores dates in ends at the years 1 and 9999.
    year_ = std::clamp(year_ + delta, kMinYear, kMaxYear);
    changed();
}

void TfrmDlgDate::enterYear() {
    int year = year_;
    const QString heading = yearGroup_->title();
    // The year changes only when the keypad closes with OK; cancelling keeps the old year.
    if (NumberEntry(this, windowTitle(), heading, 2900, 1900, year, languageIndex_, runner_) == kModalOK) {
        year_ = year;
        changed();
    }
}

// The same runner goes to the three lists, so their pick pop-ups are shown the same way as the
// keypad.
void TfrmDlgDate::setModalRunner(ModalRunner runner) {
    runner_ = std::move(runner);
    days_->setModalRunner(runner_);
    months_->setModalRunner(runner_);
    years_->setModalRunner(runner_);
}

void TfrmDlgDate::fillDays() {
    QStringList days;
    const int last = daysInMonth(year_, month_);
    for (int d = 1; d <= last; ++d) days << QString::number(d);
    days_->setItems(days);
}

void TfrmDlgDate::fillYears() {
    QStringList years;
    // The year list is a window of up to eleven years around year_, cut off at kMinYear and
    // kMaxYear.
    for (int y = year_ - 5; y <= year_ + 5; ++y) {
        if (y >= kMinYear && y <= kMaxYear) years << QString::number(y);
    }
    years_->setItems(years);
}

// The order matters: the day list is refilled and the day capped before its index is set, so the
// index stays within the list. For example, 31 February 2023 refills the list to 28 entries and
// selects index 27 (the 28th). The year list is rebuilt only when year_ is not the selected entry.
void TfrmDlgDate::changed() {
    const int last = daysInMonth(year_, month_);
    if (days_->count() != last) fillDays();
    if (day_ > last) day_ = last;
    if (years_->currentText() != QString::number(year_)) fillYears();
    days_->setCurrentIndex(day_ - 1);
    months_->setCurrentIndex(month_ - 1);
    years_->setCurrentText(QString::number(year_));
}

int DateEntry(QWidget* owner, const QString& caption, const QString& heading, TDateTime& date, int languageIndex,
              const ModalRunner& runner) {
    TfrmDlgDate dialog(languageIndex, owner);
    dialog.setWindowTitle(caption);
    dialog.setHeading(heading);
    dialog.setDate(date);
    dialog.setModalRunner(runner);
    // The runner decides how the dialog is shown; date is left unchanged unless the result is
    // kModalOK.
    const int result = runner(dialog);
    if (result == kModalOK) date = dialog.date();
    return result;
}

}  // namespace rz
