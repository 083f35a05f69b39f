#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/databases.h"
#include "db/records.h"

namespace rz {

class StatisticsStore;

// New picture streams for a contact; a picture left empty (std::nullopt) keeps the stored one.
struct ContactPictures {
    std::optional<std::string> thumbnail;  // bmpThumbNail, a Windows bitmap stream
    std::optional<std::string> large;      // bmpLarge
};

enum class BrowseStep { First, Prior, Next, Last };

// The most characters each text of a contact keeps (Windows-1252, one byte each): the editor's
// fields hold no more, so what the operator sees is what is stored.
struct ContactTextWidths {
    static constexpr int name = 32;      // first name, surname, nickname
    static constexpr int contact = 32;   // telephone, mobile, e-mail, web
    static constexpr int address = 64;
    static constexpr int postCode = 16;
    static constexpr int town = 64;
    static constexpr int country = 32;
};

// The contact table ("tblUser" of the contact database) and its lookup columns. Operations
// that also touch the statistics table do so through the StatisticsStore they are given,
// inside one transaction. Failures return false with the reason in Databases::lastError().
class ContactStore {
public:
    explicit ContactStore(Databases& databases) : dbs_(databases) {}

    // Finds the contact; `out` stays empty when it does not exist. A contact without a
    // statistics row gets one (with its sex) before the lookup columns are read.
    bool load(int id, StatisticsStore& statistics, std::optional<ContactRow>& out);
    // Inserts (idIndex 0; the new number is written back) or updates the contact, writes the
    // changed pictures with it, then creates or updates its statistics row: sex copied, rating
    // class set. An update of a contact that no longer exists fails.
    bool save(ContactRecord& contact, const ContactPictures& pictures, int ratingClass,
              StatisticsStore& statistics);
    // The number of a contact with this last and first name (case-insensitive), or 0.
    bool findDuplicate(const std::string& nachname, const std::string& vorname, int& id);
    // Moves from `currentId` in player-number order; `id` becomes 0 when there is no such
    // contact (an empty table, or nothing before the first or after the last).
    bool browse(BrowseStep step, int currentId, int& id);
    // Every stored country once, sorted; an empty one included when a contact has none.
    bool countries(std::vector<std::string>& out);

    // All contacts in player-number order with their lookup columns.
    bool listAll(std::vector<ContactRow>& out);
    // The contacts of one sex ("m" or "w").
    bool listBySex(const std::string& sex, std::vector<ContactRow>& out);
    // As listAll, after creating every missing statistics row.
    bool listForTournament(StatisticsStore& statistics, std::vector<ContactRow>& out);

    // Deletes the contact and its statistics row; its challenges stay.
    bool deletePlayer(int id, StatisticsStore& statistics);
    // Inserts every person not yet stored (surname and first name compared case-insensitively,
    // also against persons earlier in the same import), each with its statistics row;
    // `imported` counts them, `skipped` the persons already there.
    bool importContacts(const std::vector<ContactRecord>& people, StatisticsStore& statistics, int* imported = nullptr,
                        int* skipped = nullptr);

    // The picture streams; empty when the contact or its picture does not exist.
    bool readThumbnail(int id, std::string& bytes);
    bool readLarge(int id, std::string& bytes);
    // Writes the given pictures of an existing contact.
    bool writePictures(int id, const ContactPictures& pictures);

private:
    bool list(const char* where, const std::string* sex, const int* id, std::vector<ContactRow>& out);
    bool readBlob(const char* column, int id, std::string& bytes);

    Databases& dbs_;
};

}  // namespace rz
