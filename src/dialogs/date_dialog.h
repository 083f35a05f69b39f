#pragma once

#include <QDialog>
#include <QString>

#include "base/clock.h"
#include "dialogs/small_modal.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace rz {

class TouchPickList;

// The date chooser: a heading and the three framed groups "Tag", "Monat", "Jahr" ("Day",
// "Month", "Year"), each with a touch pick list and a down and an up button; the year group
// also has a button that opens the numeric keypad (1900 to 2900). The day and the month wrap
// around, the year steps without wrapping; the day is clamped when the month gets shorter.
//
// Object names: "lHeading", "gbDay", "gbMonth", "gbYear", "cbDay", "cbMonth", "cbYear",
// "btnDayDown", "btnDayUp", "btnMonthDown", "btnMonthUp", "btnYearDown", "btnYearUp",
// "btnYearKeypad", "btnOK", "btnCancel".
class TfrmDlgDate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDlgDate(int languageIndex, QWidget* parent = nullptr);

    void setHeading(const QString& heading);
    // Takes the day of the value; a value that is no date keeps the chooser's day.
    void setDate(TDateTime value);
    // The chosen day at midnight.
    TDateTime date() const;
    void setDay(int year, int month, int day);

    int day() const { return day_; }
    int month() const { return month_; }
    int year() const { return year_; }

    void stepDay(int delta);
    void stepMonth(int delta);
    void stepYear(int delta);
    // The keypad button: the year entered there.
    void enterYear();

    // How the keypad is shown (exec() by default).
    void setModalRunner(ModalRunner runner);

private:
    void changed();
    void fillDays();
    void fillYears();

    int languageIndex_;
    int day_ = 1;
    int month_ = 1;
    int year_ = 2000;
    QLabel* heading_;
    QGroupBox* yearGroup_;
    TouchPickList* days_;
    TouchPickList* months_;
    TouchPickList* years_;
    ModalRunner runner_ = ExecRunner();
};

// Date entry: shows the chooser on owner with the caption, heading and date. On OK the date
// becomes the chosen day (no time part). Returns the modal result.
int DateEntry(QWidget* owner, const QString& caption, const QString& heading, TDateTime& date, int languageIndex,
              const ModalRunner& runner = ExecRunner());

}  // namespace rz
