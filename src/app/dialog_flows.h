#pragma once

class QWidget;

namespace rz {

class Tdata;
class DialogHost;

// The flows of the main screen that open the program's own dialogs.
class DialogFlows {
public:
    DialogFlows(Tdata& data, DialogHost& host) : d_(data), host_(host) {}

    // After its password check: the tournament properties dialog; on "Starten" the definition
    // is written into the program folder, loaded, built and distributed.
    void NewTournament();
    // The contact editor for a contact (0: a new one); the new contact's number or -1.
    int EditContact(int contactId);

private:
    Tdata& d_;
    DialogHost& host_;
};

}  // namespace rz
