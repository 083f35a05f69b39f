/*
 * Stores contacts and their pictures in the contacts table and keeps the statistics rows in step
 * through StatisticsStore, with each compound change in one transaction. Reads go through the
 * temp.vwContact view, whose column list kColumns matches readRow's indexes and fills both the
 * contact and its statistics. Writes bind the contact fields with bindContact to the numbered
 * parameters shared by the insert and the update. Name comparisons fold both sides: the stored
 * columns with rz_fold and the given names with fold.
 */
#include "db/contact_store.h"

#include "db/statistics_store.h"

namespace rz {

namespace {

// These are the widths passed to toDbText for each text column; the sex is a single character.
constexpr std::size_t kName = ContactTextWidths::name, kSex = 1, kContact = ContactTextWidths::contact,
                      kAddress = ContactTextWidths::address, kPostCode = ContactTextWidths::postCode,
                      kTown = ContactTextWidths::town, kCountry = ContactTextWidths::country;

constexpr const char* kColumns =
    "idIndex, strVorname, strNachname, strNick, dateGeburt, strGeschlecht, strTelefon, strMobil, strMail, strWeb, "
    "strAdresse, strPLZ, strOrt, strLand, cGewinn, cEingezahlt, dwGames, dwWertung, dwScore, dwWins, dwLoose, "
    "intRang, intChallengeCount, datLastGame, hasStatistics";

// Column indexes follow kColumns exactly, so a column added there needs its read here at the same
// position. A nonzero column 24 means the statistics row exists.
ContactRow readRow(const Statement& s) {
    ContactRow row;
    ContactRecord& c = row.contact;
    c.idIndex = s.intAt(0);
    c.strVorname = fromDbText(s.textAt(1));
    c.strNachname = fromDbText(s.textAt(2));
    c.strNick = fromDbText(s.textAt(3));
    c.dateGeburt = s.doubleAt(4);
    c.strGeschlecht = fromDbText(s.textAt(5));
    c.strTelefon = fromDbText(s.textAt(6));
    c.strMobil = fromDbText(s.textAt(7));
    c.strMail = fromDbText(s.textAt(8));
    c.strWeb = fromDbText(s.textAt(9));
    c.strAdresse = fromDbText(s.textAt(10));
    c.strPLZ = fromDbText(s.textAt(11));
    c.strOrt = fromDbText(s.textAt(12));
    c.strLand = fromDbText(s.textAt(13));
    ContactStatistics& st = row.statistics;
    st.cGewinn = s.doubleAt(14);
    st.cEingezahlt = s.doubleAt(15);
    st.dwGames = s.intAt(16);
    st.dwWertung = s.intAt(17);
    st.dwScore = s.intAt(18);
    st.dwWins = s.intAt(19);
    st.dwLoose = s.intAt(20);
    st.intRang = s.intAt(21);
    st.intChallengeCount = s.intAt(22);
    st.datLastGame = s.doubleAt(23);
    st.hasRow = s.intAt(24) != 0;
    return row;
}

// Binds the contact's fields to ?2..?15 in the column order of the insert and update below.
void bindContact(Statement& s, const ContactRecord& c) {
    s.bindText(2, toDbText(c.strVorname, kName))
        .bindText(3, toDbText(c.strNachname, kName))
        .bindText(4, toDbText(c.strNick, kName))
        .bind(5, c.dateGeburt)
        .bindText(6, toDbText(c.strGeschlecht, kSex))
        .bindText(7, toDbText(c.strTelefon, kContact))
        .bindText(8, toDbText(c.strMobil, kContact))
        .bindText(9, toDbText(c.strMail, kContact))
        .bindText(10, toDbText(c.strWeb, kContact))
        .bindText(11, toDbText(c.strAdresse, kAddress))
        .bindText(12, toDbText(c.strPLZ, kPostCode))
        .bindText(13, toDbText(c.strOrt, kTown))
        .bindText(14, toDbText(c.strLand, kCountry));
}

// ?1 is left out so that bindContact fills the same numbers as in the update, where ?1 is the row
// id.
constexpr const char* kInsert =
    "INSERT INTO contacts.tblUser (strVorname, strNachname, strNick, dateGeburt, strGeschlecht, strTelefon, "
    "strMobil, strMail, strWeb, strAdresse, strPLZ, strOrt, strLand) "
    "VALUES (?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";

// Maps every byte through foldCp1252, so the given name can be compared with rz_fold of the stored
// columns.
std::string fold(const std::string& cp1252) {
    std::string folded = cp1252;
    for (char& c : folded) c = static_cast<char>(foldCp1252(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

bool ContactStore::load(int id, StatisticsStore& statistics, std::optional<ContactRow>& out) {
    out.reset();
    Transaction transaction(dbs_.db());
    if (!transaction.ok()) return false;
    std::string sex;
    bool exists = false;
    {
        // Only the sex is read here, because it is needed to create a missing statistics row
        // before the full row is read from the view.
        Statement find(dbs_.db(), "SELECT strGeschlecht FROM contacts.tblUser WHERE idIndex = ?1");
        find.bind(1, id);
        exists = find.step();
        if (find.failed()) return false;
        if (exists) sex = fromDbText(find.textAt(0));
    }
    // An unknown id still succeeds, with out left empty.
    if (!exists) return transaction.commit();
    // The statistics row is created inside the same transaction, before the view read below.
    if (!statistics.ensureRow(id, sex)) return false;
    std::vector<ContactRow> rows;
    if (!list("idIndex = ?1", nullptr, &id, rows)) return false;
    if (!rows.empty()) out = std::move(rows.front());
    return transaction.commit();
}

bool ContactStore::list(const char* where, const std::string* sex, const int* id, std::vector<ContactRow>& out) {
    out.clear();
    std::string sql = std::string("SELECT ") + kColumns + " FROM temp.vwContact";
    if (where) sql += std::string(" WHERE ") + where;
    sql += " ORDER BY idIndex";
    Statement select(dbs_.db(), sql);
    // Both filters use ?1, so a caller passes at most one of sex and id, with a where clause to
    // match.
    if (sex) select.bindText(1, toDbText(*sex, kSex));
    if (id) select.bind(1, *id);
    while (select.step()) out.push_back(readRow(select));
    if (select.failed()) {
        out.clear();
        return false;
    }
    return true;
}

bool ContactStore::save(ContactRecord& contact, const ContactPictures& pictures, int ratingClass,
                        StatisticsStore& statistics) {
    Transaction transaction(dbs_.db());
    if (!transaction.ok()) return false;
    int id = contact.idIndex;
    // An id of 0 or less marks a new contact, and SQLite assigns its id.
    if (id <= 0) {
        Statement insert(dbs_.db(), kInsert);
        bindContact(insert, contact);
        if (!insert.run()) return false;
        id = static_cast<int>(dbs_.db().lastInsertRowId());
    } else {
        Statement update(dbs_.db(),
                         "UPDATE contacts.tblUser SET strVorname = ?2, strNachname = ?3, strNick = ?4, "
                         "dateGeburt = ?5, strGeschlecht = ?6, strTelefon = ?7, strMobil = ?8, strMail = ?9, "
                         "strWeb = ?10, strAdresse = ?11, strPLZ = ?12, strOrt = ?13, strLand = ?14 "
                         "WHERE idIndex = ?1");
        update.bind(1, id);
        bindContact(update, contact);
        if (!update.run()) return false;
        // An update that touched no row means the contact is gone, so this fails instead of
        // quietly doing nothing.
        if (dbs_.db().changes() == 0) return dbs_.db().fail("save contact", "contact " + std::to_string(id) + " no longer exists");
    }
    if (!writePictures(id, pictures)) return false;
    if (!statistics.storeContactClass(id, contact.strGeschlecht, ratingClass)) return false;
    if (!transaction.commit()) return false;
    // idIndex is set only after the commit. After a failure a new contact keeps its id of 0 or
    // less, so another save is again an insert.
    contact.idIndex = id;
    return true;
}

bool ContactStore::findDuplicate(const std::string& nachname, const std::string& vorname, int& id) {
    id = 0;
    Statement find(dbs_.db(),
                   "SELECT idIndex FROM contacts.tblUser WHERE rz_fold(strNachname) = ?1 AND rz_fold(strVorname) = ?2 "
                   "ORDER BY idIndex LIMIT 1");
    // The lowest matching id wins, and id stays 0 when there is no match.
    find.bindText(1, toDbText(fold(nachname), kName)).bindText(2, toDbText(fold(vorname), kName));
    if (find.step()) id = find.intAt(0);
    return !find.failed();
}

bool ContactStore::browse(BrowseStep step, int currentId, int& id) {
    id = 0;
    const char* sql = nullptr;
    switch (step) {
        case BrowseStep::First: sql = "SELECT MIN(idIndex) FROM contacts.tblUser"; break;
        case BrowseStep::Last: sql = "SELECT MAX(idIndex) FROM contacts.tblUser"; break;
        case BrowseStep::Prior: sql = "SELECT MAX(idIndex) FROM contacts.tblUser WHERE idIndex < ?1"; break;
        case BrowseStep::Next: sql = "SELECT MIN(idIndex) FROM contacts.tblUser WHERE idIndex > ?1"; break;
    }
    Statement find(dbs_.db(), sql);
    if (step == BrowseStep::Prior || step == BrowseStep::Next) find.bind(1, currentId);
    // MIN and MAX return one row holding NULL on an empty table or past either end, which leaves
    // id at 0. Example: Next from the highest id returns true with id 0.
    if (find.step() && !find.isNull(0)) id = find.intAt(0);
    return !find.failed();
}

bool ContactStore::countries(std::vector<std::string>& out) {
    out.clear();
    // Returns one entry per distinct stored country, sorted by the stored text.
    Statement select(dbs_.db(), "SELECT DISTINCT(strLand) FROM contacts.tblUser ORDER BY strLand");
    while (select.step()) out.push_back(fromDbText(select.textAt(0)));
    return !select.failed();
}

bool ContactStore::listAll(std::vector<ContactRow>& out) { return list(nullptr, nullptr, nullptr, out); }

bool ContactStore::listBySex(const std::string& sex, std::vector<ContactRow>& out) {
    return list("strGeschlecht = ?1", &sex, nullptr, out);
}

bool ContactStore::listForTournament(StatisticsStore& statistics, std::vector<ContactRow>& out) {
    out.clear();
    Transaction transaction(dbs_.db());
    // Missing statistics rows are created in the same transaction as the listing. The chain stops
    // at the first failure, before the commit.
    return transaction.ok() && statistics.createMissingRows() && listAll(out) && transaction.commit();
}

bool ContactStore::deletePlayer(int id, StatisticsStore& statistics) {
    Transaction transaction(dbs_.db());
    if (!transaction.ok()) return false;
    Statement del(dbs_.db(), "DELETE FROM contacts.tblUser WHERE idIndex = ?1");
    del.bind(1, id);
    // The contact and its statistics row are removed together; on any failure the commit is never
    // reached.
    return del.run() && statistics.remove(id) && transaction.commit();
}

bool ContactStore::importContacts(const std::vector<ContactRecord>& people, StatisticsStore& statistics, int* imported,
                                  int* skipped) {
    int count = 0, known = 0;
    if (imported) *imported = 0;
    if (skipped) *skipped = 0;
    Transaction transaction(dbs_.db());
    if (!transaction.ok()) return false;
    // A person is known when surname and first name both match, as the contact editor's
    // duplicate check has it: the second "Maier" of a family is a person of her own.
    Statement exists(dbs_.db(),
                     "SELECT 1 FROM contacts.tblUser WHERE rz_fold(strNachname) = ?1 AND rz_fold(strVorname) = ?2 LIMIT 1");
    Statement insert(dbs_.db(), kInsert);
    for (const ContactRecord& person : people) {
        // One lookup statement is reused for the whole import and is reset before each rebind.
        exists.reset();
        exists.bindText(1, toDbText(fold(person.strNachname), kName));
        exists.bindText(2, toDbText(fold(person.strVorname), kName));
        // Rows inserted earlier in the same import are found too, so a person listed twice is
        // imported once and counted once as known.
        const bool duplicate = exists.step();
        if (exists.failed()) return false;
        if (duplicate) {
            ++known;
            continue;
        }
        insert.reset();
        bindContact(insert, person);
        if (!insert.run()) return false;
        const int id = static_cast<int>(dbs_.db().lastInsertRowId());
        if (!statistics.ensureRow(id, person.strGeschlecht)) return false;
        ++count;
    }
    // The lookup is reset so it is not left in the middle of a step while the transaction commits.
    exists.reset();
    if (!transaction.commit()) return false;
    // The counts are handed out only after the commit; on failure both stay 0.
    if (imported) *imported = count;
    if (skipped) *skipped = known;
    return true;
}

bool ContactStore::readBlob(const char* column, int id, std::string& bytes) {
    bytes.clear();
    // The column name is pasted into the SQL, and the two readers here pass fixed names. An
    // unknown id leaves bytes empty and still succeeds.
    Statement select(dbs_.db(), std::string("SELECT ") + column + " FROM contacts.tblUser WHERE idIndex = ?1");
    select.bind(1, id);
    if (select.step()) bytes = select.blobAt(0);
    return !select.failed();
}

bool ContactStore::readThumbnail(int id, std::string& bytes) { return readBlob("bmpThumbNail", id, bytes); }

bool ContactStore::readLarge(int id, std::string& bytes) { return readBlob("bmpLarge", id, bytes); }

bool ContactStore::writePictures(int id, const ContactPictures& pictures) {
    // When neither picture is given, nothing is written and no transaction is opened. A picture
    // that is given replaces the stored one.
    if (!pictures.thumbnail && !pictures.large) return true;
    Transaction transaction(dbs_.db());
    if (!transaction.ok()) return false;
    if (pictures.thumbnail) {
        Statement set(dbs_.db(), "UPDATE contacts.tblUser SET bmpThumbNail = ?2 WHERE idIndex = ?1");
        set.bind(1, id).bindBlob(2, *pictures.thumbnail);
        if (!set.run()) return false;
    }
    if (pictures.large) {
        Statement set(dbs_.db(), "UPDATE contacts.tblUser SET bmpLarge = ?2 WHERE idIndex = ?1");
        set.bind(1, id).bindBlob(2, *pictures.large);
        if (!set.run()) return false;
    }
    return transaction.commit();
}

}  // namespace rz
