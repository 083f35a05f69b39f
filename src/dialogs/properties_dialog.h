#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dialogs/properties_rules.h"
#include "dialogs/small_modal.h"
#include "dialogs/properties_widgets.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace rz {

class ContactStore;
class DialogHost;
class PropertiesPlayerList;
class StatisticsStore;
class TzvLan;

// What the properties dialog works with, handed in by the new-tournament flow.
struct PropertiesDependencies {
    ContactStore* contacts = nullptr;
    StatisticsStore* statistics = nullptr;
    const TzvLan* lan = nullptr;
    DialogHost* host = nullptr;
    std::string programFolder;   // the definitions go below it; "files/" holds saved ones
    int languageIndex = 0;       // 0 German (decimal comma), else English
    std::vector<std::string> runningTournaments;  // names of the tournaments in the engine
    // Contacts that play in a running tournament, with its name: noted beside their entries,
    // not refused (the machines keep such a player off two machines at once).
    std::map<int, std::string> playingElsewhere;
    // The contact editor: called with 0 for a new contact, returning the new contact's
    // number or a negative value; called with a number to edit that contact.
    std::function<int(int contactId)> contactEditor;
    // The simple file chooser on `folder` with `filter` and `flags`: true with a full path.
    // Without one the host's file selection is used.
    std::function<bool(const std::string& folder, const std::string& filter, int flags, std::string& path)>
        chooseFile;
    // How the dialogs it opens itself are shown (the keypad of the prize shares); tests answer
    // them in place.
    ModalRunner runner = ExecRunner();
    // The default player picture drawn under every thumbnail (system/dat/dgDefaultUser.png
    // when empty).
    QImage defaultPicture;
};

// The tournament properties dialog ("Turnierdaten"): name, system and machines, the
// participants taken from the contacts, byes, entry fee and prize shares. Its product is a
// tournament definition file. Widgets carry their component names as object names.
class TfrmProperties : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProperties(PropertiesDependencies deps, QWidget* parent = nullptr);
    ~TfrmProperties() override;

    // Adds one machine entry per name, in order, and ticks the first.
    void setMachines(const std::vector<std::string>& names);

    // The tournament's name as typed (Windows-1252).
    std::string tournamentName() const;
    // Where "Starten" puts the definition: the program folder, the name made fit for a file
    // name, ".dart".
    std::string definitionPath() const;
    // Writes the definition file; false when it cannot be written.
    bool WriteDefinition(const std::string& path) const;
    // Fills the dialog from a definition file; nothing happens when it does not exist.
    void ReadDefinition(const std::string& path);
    // Imports the contacts of an XML file ("NewDataSet" / "Spieler") and reports the count.
    void ImportContacts(const std::string& path);

    // The participants in list order, and the shown contacts.
    std::vector<int> participantIds() const;
    std::vector<int> contactListIds() const;
    const TExtInfo* entry(int id) const;

    // The last prize computation's pool text ("%.2f" in the local format).
    const std::string& poolText() const { return poolText_; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPropertiesPage(QWidget* page);
    void buildPlayersPage(QWidget* page);
    void buildPrizePage(QWidget* page);
    void fillLists();
    void promptShare(QLineEdit* field, const QString& title);
    // True when the fee or a share is below 0.
    bool HasNegativeMoney() const;

    QString text(int n) const;
    QString formatted(int n, long long number) const;
    QString formatted(int n, const std::string& value) const;

    void FillContactList();
    void MoveEntry(PropertiesPlayerList* source, PropertiesPlayerList* target);
    void SortList(PropertiesPlayerList* list);
    void UpdateCounters();
    void UpdatePrizes();
    bool addEntry(PropertiesPlayerList* list, int id);
    void rememberRow(const ContactRow& row);
    const QImage* thumbnail(int id);

    void btnStartClick();
    void btnOpenClick();
    void btnSaveClick();
    void btnNewContactClick();
    void btnEditContactClick();
    void btnDeleteContactClick();
    void btnImportClick();
    void promptField(QLineEdit* field, const QString& title);
    std::string filesFolder() const;
    void message(int caption, const QString& msg, const QString& description);

    PropertiesDependencies deps_;
    std::unordered_map<int, TExtInfo> entries_;
    ThumbnailCache thumbnails_{nullptr};
    std::string poolText_ = "0,00";
    PropertiesPlayerList* focusList_ = nullptr;

    QTabWidget* pages_ = nullptr;
    QLineEdit* edName_ = nullptr;
    QComboBox* cbGeschlecht_ = nullptr;
    QComboBox* cbSystem_ = nullptr;
    QComboBox* cbOrder_ = nullptr;
    QLabel* lOrder_ = nullptr;
    QComboBox* cbGameSort_ = nullptr;
    QListWidget* ovAutomaten_ = nullptr;

    PropertiesPlayerList* ovDatabase_ = nullptr;
    PropertiesPlayerList* ovActive_ = nullptr;
    QLabel* lCountLeft_ = nullptr;
    QLabel* lCountRight_ = nullptr;
    QComboBox* cbFreilose_ = nullptr;
    QComboBox* cbSortLeft_ = nullptr;
    QComboBox* cbSortLeftAsc_ = nullptr;
    QComboBox* cbSortRight_ = nullptr;
    QComboBox* cbSortRightAsc_ = nullptr;
    QLineEdit* edSearch_ = nullptr;
    QLabel* lSearch_ = nullptr;
    QLabel* lName_ = nullptr;
    QLabel* lNoName_ = nullptr;

    QLineEdit* edNenngeld_ = nullptr;
    QLabel* lNenngeldCaption_ = nullptr;
    QComboBox* cbCurrency_ = nullptr;
    QLabel* lNenngeld1_ = nullptr;
    QLabel* lNenngeld2_ = nullptr;
    std::array<QLineEdit*, 5> edPlatz_{};
    std::array<QLabel*, 5> lPlatzCaption_{};
    std::array<QLabel*, 5> lPlatz_{};
    QLabel* lWarning_ = nullptr;
};

}  // namespace rz
