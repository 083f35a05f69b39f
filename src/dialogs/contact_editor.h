#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

#include <array>
#include <string>

#include "base/clock.h"
#include "db/contact_store.h"
#include "dialogs/small_modal.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rz {

class Databases;
class DialogHost;
class TouchPickList;
class TzvLan;
struct TGameData;

// What the contact editor works with, all owned by its caller.
struct TfrmUserServices {
    Databases& databases;
    const TzvLan& lan;
    DialogHost& host;        // message boxes and the on-screen text prompt
    TGameData& gameData;     // AutoCalcReview is read at creation and written by OK; vidUse
    Clock& clock;            // the birth date of a new contact starts at today
    int languageIndex = 0;   // 0 German, else English (date chooser, month names)
    QString picturesFolder;  // where the photo dialog's file selection opens
    QImage defaultPicture;   // "dgDefaultUser", drawn under the thumbnail
    ModalRunner runner = ExecRunner();  // shows the date chooser, photo dialog and pick lists
};

// The contact editor (caption "Kontakt"): names, birth date, gender, phone and address data,
// country, photo and rating of one contact, with its statistics read-only. Leaving a contact
// with OK or a navigation button writes it (contact row, pictures and statistics row) first;
// a contact that cannot be written keeps the editor where it is.
//
// Object names: the fields "edVorname", "edNachname", "edNick", "edTelefon", "edMobil",
// "edMail", "edWeb", "edAdresse", "edPLZ", "edOrt"; "btnGeburtsdatum"; the touch lists
// "cbGeschlecht", "cbLand", "cbWertung"; "cbAutoCalc"; "ppUserImage", "ppWertung"; the value
// labels "lScoreValue", "lWinsValue", "lLooseValue", "lGamesValue", "lMoneyInValue",
// "lMoneyOutValue"; "btnNavFirst", "btnNavPrior", "btnNavNext", "btnNavLast", "btnOK",
// "btnCancel".
class TfrmUser : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUser(TfrmUserServices services, QWidget* parent = nullptr);
    ~TfrmUser() override;

    // False when the contact does not exist (the editor is then not shown).
    bool LoadContact(int number);
    // The contact's number, or -1 when nothing was written.
    int SaveContact(int number);
    // -1 until a new contact has been written, then its number.
    int NewUserIndex() const { return newUserIndex_; }
    int CurrentNumber() const { return current_; }
    // The four navigation buttons are shown only while editing existing contacts.
    void setNavigationVisible(bool visible);

    // The operator's actions, as the buttons and fields trigger them.
    void btnOKClick();
    void navigate(BrowseStep step);
    void edVornameExit();
    void btnGeburtsdatumClick();
    void ppUserImageClick();
    void cbAutoCalcClick(bool ticked);

    TDateTime birthDate() const { return birthDate_; }
    const QImage& largePhoto() const { return large_; }
    const QImage& thumbnail() const { return thumbnail_; }
    bool photoChanged() const { return photoChanged_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCountryList();
    void countryPicked(int index);
    void editField(QLineEdit* field);
    void showBirthDate();
    void paintPhoto();
    void paintRating();
    ContactRecord fieldsToRecord() const;

    TfrmUserServices s_;
    ContactStore contacts_;
    int current_ = -1;
    int newUserIndex_ = -1;
    int storedRating_ = 0;  // the loaded contact's rating as stored
    TDateTime birthDate_ = 0;
    QImage large_;
    QImage thumbnail_;
    bool photoChanged_ = false;
    int wins_ = 0;
    int losses_ = 0;
    QString lastCountry_;

    std::array<QLineEdit*, 10> fields_{};
    QLineEdit* edVorname_;
    QLineEdit* edNachname_;
    QPushButton* btnGeburtsdatum_;
    TouchPickList* cbGeschlecht_;
    TouchPickList* cbLand_;
    TouchPickList* cbWertung_;
    QCheckBox* cbAutoCalc_;
    QWidget* ppUserImage_;
    QWidget* ppWertung_;
    std::array<QLabel*, 6> statistics_{};
    std::array<QPushButton*, 4> navigation_{};
};

}  // namespace rz
