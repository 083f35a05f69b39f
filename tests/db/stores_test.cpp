/*
 * Exercises the store objects that the DbTest fixture opens over both databases: machines,
 * contacts, statistics and challenges. Contacts are usually added through the fixture's
 * addContact, which also gives them a statistics row. insertBareContact writes straight into
 * contacts.tblUser instead, so several tests can check when the stores create a missing
 * main.tblUser row: on load, on save, or on a tournament listing, but never on a plain listing.
 * The last test installs a refusing trigger to check that a contact save whose statistics write
 * fails leaves no contact behind.
 */
#include "db_fixture.h"

#include <algorithm>

namespace rz::testing {
namespace {

using StoresTest = DbTest;

// Keeps the query's order, so tests compare the order of a ranking as a plain vector of idxUserID
// values.
std::vector<int> userIds(const std::vector<RankedPlayer>& players) {
    std::vector<int> ids;
    for (const RankedPlayer& p : players) ids.push_back(p.statistics.idxUserID);
    return ids;
}

// Same as userIds for contact rows, taking idIndex in the order the store returned them.
std::vector<int> contactIds(const std::vector<ContactRow>& rows) {
    std::vector<int> ids;
    for (const ContactRow& r : rows) ids.push_back(r.contact.idIndex);
    return ids;
}

// A contact stored outside the program: no statistics row yet.
int insertBareContact(Databases& dbs, const std::string& nachname, const std::string& sex) {
    // Writes only the contact table. No statistics row exists until a store creates one.
    Statement insert(dbs.db(), "INSERT INTO contacts.tblUser (strNachname, strGeschlecht) VALUES (?1, ?2)");
    insert.bindText(1, nachname).bindText(2, sex);
    EXPECT_TRUE(insert.run()) << dbs.lastError();
    // The new rowid is what the tests use as the contact's idIndex; listForTournament later lists
    // these ids next to ids made by addContact.
    return static_cast<int>(dbs.db().lastInsertRowId());
}

TEST_F(StoresTest, MachinesAreAddedChangedAndRemovedByNumber) {
    // Number 0 asks the store to assign one, and insert writes the assigned number back into
    // `second`.
    DeviceRecord second{0, "Board 2", 0x00FF00, 0x000000, 0, 0};
    ASSERT_TRUE(devices.insert(second, kToday + 3));
    EXPECT_GT(second.idDevice, 1);

    std::vector<DeviceRecord> machines;
    ASSERT_TRUE(devices.readMachines(machines));
    // The fixture's own machine comes first, then the new one. The given date becomes both the
    // adding date and the service date.
    ASSERT_EQ(machines.size(), 2u);
    EXPECT_EQ(machines[1].strName, "Board 2");
    EXPECT_EQ(machines[1].dateAdded, kToday + 3);
    EXPECT_EQ(machines[1].dateService, kToday + 3);

    machines[0].strName = "Bar";
    machines[0].dwBgColor = 0x0000FF;
    bool found = false;
    // Update reports through `found` whether a row matched. An unknown number such as 999 still
    // returns true with found false, so a missing machine is not an error.
    ASSERT_TRUE(devices.update(machines[0], &found));
    EXPECT_TRUE(found);
    ASSERT_TRUE(devices.update(DeviceRecord{999, "x", 0, 0, 0, 0}, &found));
    EXPECT_FALSE(found);

    ASSERT_TRUE(devices.remove(second.idDevice));
    ASSERT_TRUE(devices.readMachines(machines));
    ASSERT_EQ(machines.size(), 1u);
    EXPECT_EQ(machines[0].strName, "Bar");
    // The colour written by update reads back unchanged next to the new name.
    EXPECT_EQ(machines[0].dwBgColor, 0x0000FFu);
    EXPECT_EQ(machines[0].dateAdded, kToday);  // editing keeps the adding date
}

TEST_F(StoresTest, LoadingAContactCreatesItsStatisticsRowWithItsSex) {
    const int id = insertBareContact(dbs, "Bare", "w");
    std::optional<StatisticsRecord> stats;
    // find succeeds with an empty optional when the row is missing, which tells "no row" apart
    // from a failed query.
    ASSERT_TRUE(statistics.find(id, stats));
    EXPECT_FALSE(stats);

    std::vector<ContactRow> listed;
    ASSERT_TRUE(contacts.listAll(listed));  // listing all players creates nothing
    ASSERT_EQ(listed.size(), 1u);
    // A contact without statistics is listed with hasRow false and zero counters instead of being
    // left out.
    EXPECT_FALSE(listed[0].statistics.hasRow);
    EXPECT_EQ(listed[0].statistics.dwScore, 0);
    ASSERT_TRUE(statistics.find(id, stats));
    EXPECT_FALSE(stats);

    std::optional<ContactRow> row;
    // Loading creates the statistics row and copies the contact's sex "w" into it, with zero
    // games.
    ASSERT_TRUE(contacts.load(id, statistics, row));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->statistics.hasRow);
    ASSERT_TRUE(statistics.find(id, stats));
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->strGeschlecht, "w");
    EXPECT_EQ(stats->dwGames, 0);

    // Loading again never creates a second row.
    ASSERT_TRUE(contacts.load(id, statistics, row));
    // A second row would make this count 2.
    Statement count(dbs.db(), "SELECT COUNT(*) FROM main.tblUser");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.intAt(0), 1);

    // An unknown number loads successfully as an empty row rather than failing.
    ASSERT_TRUE(contacts.load(id + 100, statistics, row));
    EXPECT_FALSE(row);
}

TEST_F(StoresTest, SavingWritesContactPicturesSexAndRatingClass) {
    ContactRecord c;
    c.strNachname = "Schmidt";
    c.strVorname = "Anna";
    c.strGeschlecht = "w";
    c.strOrt = "Bremen";
    // The new contact gets its number from the insert. The rating class 3 goes to the statistics
    // row as dwWertung, not to the contact.
    ASSERT_TRUE(contacts.save(c, ContactPictures{std::string("thumb"), std::string("large")}, 3, statistics));
    ASSERT_GT(c.idIndex, 0);

    std::optional<ContactRow> row;
    ASSERT_TRUE(contacts.load(c.idIndex, statistics, row));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->contact.strOrt, "Bremen");
    EXPECT_EQ(row->statistics.dwWertung, 3);

    // A second save changes the sex and class, and leaves the pictures not given alone.
    c.strGeschlecht = "m";
    c.strOrt = "Kiel";
    // The thumbnail is std::nullopt, so the stored "thumb" stays. The large picture is replaced.
    ASSERT_TRUE(contacts.save(c, ContactPictures{std::nullopt, std::string("new large")}, 5, statistics));
    std::optional<StatisticsRecord> stats;
    ASSERT_TRUE(statistics.find(c.idIndex, stats));
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->strGeschlecht, "m");
    EXPECT_EQ(stats->dwWertung, 5);
    std::string bytes;
    ASSERT_TRUE(contacts.readThumbnail(c.idIndex, bytes));
    EXPECT_EQ(bytes, "thumb");
    ASSERT_TRUE(contacts.readLarge(c.idIndex, bytes));
    EXPECT_EQ(bytes, "new large");
    // A number with no contact reads as empty bytes and still returns true.
    ASSERT_TRUE(contacts.readLarge(c.idIndex + 1, bytes));
    EXPECT_TRUE(bytes.empty());

    // Saving a contact deleted meanwhile fails and creates nothing.
    ContactRecord gone = c;
    gone.idIndex = c.idIndex + 50;
    // The contact row for this number is missing, so the update fails. The check after it shows
    // that no statistics row was created for the number either.
    EXPECT_FALSE(contacts.save(gone, {}, 0, statistics));
    ASSERT_TRUE(statistics.find(gone.idIndex, stats));
    EXPECT_FALSE(stats);
}

TEST_F(StoresTest, DuplicateCheckIgnoresCaseOfUmlautsToo) {
    // The umlauts are single Latin-1 bytes: \xFC is ü, \xF6 is ö, and \xDC and \xD6 are their
    // capitals.
    const int id = addContact("M\xFCller", "J\xF6rg", "m");
    struct Case {
        const char* nachname;
        const char* vorname;
        int expected;
    };
    // An all-capital spelling matches, so case folding covers the umlaut bytes. "Muller Jorg" does
    // not match, so ü is not treated as u. The same surname with another first name is no
    // duplicate.
    for (const Case& c : {Case{"M\xFCller", "J\xF6rg", id}, Case{"M\xDCLLER", "j\xD6RG", id}, Case{"Muller", "Jorg", 0},
                          Case{"M\xFCller", "Hans", 0}}) {
        // Starting at -1 shows that findDuplicate writes 0 when nothing matches, and does not just
        // leave the value alone.
        int found = -1;
        ASSERT_TRUE(contacts.findDuplicate(c.nachname, c.vorname, found));
        EXPECT_EQ(found, c.expected) << c.nachname << " " << c.vorname;
    }
}

TEST_F(StoresTest, BrowsingWalksPlayerNumbers) {
    int id = -1;
    ASSERT_TRUE(contacts.browse(BrowseStep::First, 0, id));
    // With no contacts every step yields 0.
    EXPECT_EQ(id, 0);  // empty table
    const int a = addContact("A", "a", "m");
    const int b = addContact("B", "b", "m");
    const int c = addContact("C", "c", "m");
    ASSERT_TRUE(contacts.deletePlayer(b, statistics));
    struct Step {
        BrowseStep step;
        int from;
        int expected;
    };
    // Deleting b leaves a gap, so Next from a lands on c and Prior from c on a. Stepping before
    // the first or past the last player gives 0.
    for (const Step& s : {Step{BrowseStep::First, 0, a}, Step{BrowseStep::Last, 0, c}, Step{BrowseStep::Next, a, c},
                          Step{BrowseStep::Prior, c, a}, Step{BrowseStep::Prior, a, 0}, Step{BrowseStep::Next, c, 0}}) {
        ASSERT_TRUE(contacts.browse(s.step, s.from, id));
        EXPECT_EQ(id, s.expected);
    }
}

TEST_F(StoresTest, CountriesAreDistinctSortedAndIncludeTheEmptyOne) {
    addContact("A", "a", "m", "Schweiz");
    addContact("B", "b", "m", "Deutschland");
    addContact("C", "c", "w", "");
    addContact("D", "d", "w", "Schweiz");
    addContact("E", "e", "w", "\xD6sterreich");
    std::vector<std::string> countries;
    ASSERT_TRUE(contacts.countries(countries));
    // Schweiz appears once and the empty country is kept. \xD6 (Ö) sorts after Schweiz, so the
    // order is by bytes and not by German alphabet rules.
    EXPECT_EQ(countries, (std::vector<std::string>{"", "Deutschland", "Schweiz", "\xD6sterreich"}));
}

TEST_F(StoresTest, ListingForATournamentCreatesEveryMissingStatisticsRow) {
    const int a = insertBareContact(dbs, "A", "m");
    const int b = addContact("B", "b", "w");
    setScore(b, 7);
    const int c = insertBareContact(dbs, "C", "w");

    std::vector<ContactRow> rows;
    ASSERT_TRUE(contacts.listForTournament(statistics, rows));
    // Rows come back in number order, and the missing rows for a and c are created along the way.
    EXPECT_EQ(contactIds(rows), (std::vector<int>{a, b, c}));
    for (const ContactRow& r : rows) EXPECT_TRUE(r.statistics.hasRow);
    // b's existing row is kept as it was, not recreated, so its score 7 survives.
    EXPECT_EQ(rows[1].statistics.dwScore, 7);
    std::optional<StatisticsRecord> stats;
    ASSERT_TRUE(statistics.find(c, stats));
    ASSERT_TRUE(stats);
    // The created row takes its sex from the contact.
    EXPECT_EQ(stats->strGeschlecht, "w");

    ASSERT_TRUE(contacts.listBySex("w", rows));
    EXPECT_EQ(contactIds(rows), (std::vector<int>{b, c}));
}

TEST_F(StoresTest, DeletingAPlayerRemovesBothRowsButKeepsChallenges) {
    const int a = addContact("A", "a", "m");
    const int b = addContact("B", "b", "m");
    ASSERT_TRUE(challenges.insert(b, a, kToday));
    // deletePlayer removes the contact and its statistics row but leaves challenges, so count(a)
    // below still sees the challenge where a was challenged.
    ASSERT_TRUE(contacts.deletePlayer(a, statistics));
    std::optional<StatisticsRecord> stats;
    ASSERT_TRUE(statistics.find(a, stats));
    EXPECT_FALSE(stats);
    std::vector<ContactRow> rows;
    ASSERT_TRUE(contacts.listAll(rows));
    EXPECT_EQ(contactIds(rows), (std::vector<int>{b}));
    int n = 0;
    ASSERT_TRUE(challenges.count(a, n));
    EXPECT_EQ(n, 1);
}

TEST_F(StoresTest, ImportSkipsKnownPersonsOnlyAndCountsBoth) {
    addContact("Meier", "Hans", "m");
    std::vector<ContactRecord> people(5);
    people[0].strNachname = "MEIER";  // the same person, in capitals
    people[0].strVorname = "hans";
    people[1].strNachname = "Meier";  // another of the family
    people[1].strVorname = "Karl";
    people[2].strNachname = "Neu";
    people[2].strVorname = "Eva";
    people[2].strGeschlecht = "w";
    people[3].strNachname = "neu";  // the import's own earlier person counts as known
    people[3].strVorname = "EVA";
    people[4].strNachname = "Neu";  // her brother
    people[4].strVorname = "Jan";
    int imported = 0, skipped = 0;
    // Five people give 3 imported and 2 skipped. people[0] matches the stored Meier Hans in other
    // case, and people[3] matches people[2], which the same import has just added. The family
    // names alone cause no skip.
    ASSERT_TRUE(contacts.importContacts(people, statistics, &imported, &skipped));
    EXPECT_EQ(imported, 3);
    EXPECT_EQ(skipped, 2);
    std::vector<ContactRow> rows;
    ASSERT_TRUE(contacts.listAll(rows));
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> names;
    for (const ContactRow& r : rows) names.push_back(r.contact.strNachname + " " + r.contact.strVorname);
    EXPECT_EQ(names, (std::vector<std::string>{"Meier Hans", "Meier Karl", "Neu Eva", "Neu Jan"}));
    // Every imported contact also gets a statistics row.
    for (const ContactRow& r : rows) EXPECT_TRUE(r.statistics.hasRow);
}

TEST_F(StoresTest, RankingQueriesNeverReturnZeroScoresAndSkipOrphans) {
    const int m1 = addContact("M1", "", "m");
    const int m2 = addContact("M2", "", "m");
    const int w1 = addContact("W1", "", "w");
    const int m0 = addContact("M0", "", "m");
    setScore(m1, 5);
    setScore(m2, 9);
    setScore(w1, 7);
    setScore(m0, 0);
    // A statistics row whose contact was deleted outside the program.
    ASSERT_TRUE(statistics.ensureRow(777, "m"));
    // This orphan has the highest score, so it would rank first if orphans were not skipped.
    setScore(777, 100);

    std::vector<RankedPlayer> ranking;
    // An empty sex ranks everyone. Rows are ordered by score descending (9, 7, 5), and m0 with
    // score 0 is left out.
    ASSERT_TRUE(statistics.ranking("", ranking));
    EXPECT_EQ(userIds(ranking), (std::vector<int>{m2, w1, m1}));
    // The surname comes from the contact row, so the ranking joins both tables.
    EXPECT_EQ(ranking[0].strNachname, "M2");
    ASSERT_TRUE(statistics.ranking("m", ranking));
    EXPECT_EQ(userIds(ranking), (std::vector<int>{m2, m1}));
    ASSERT_TRUE(statistics.ranking("w", ranking));
    EXPECT_EQ(userIds(ranking), (std::vector<int>{w1}));
}

TEST_F(StoresTest, BestOfQueriesSelectPlacedAndUnplacedPlayersOfOneSex) {
    const int a = addContact("A", "", "m");
    const int b = addContact("B", "", "m");
    const int c = addContact("C", "", "m");
    const int d = addContact("D", "", "m");
    const int w = addContact("W", "", "w");
    ASSERT_TRUE(statistics.setRank(a, 2));
    ASSERT_TRUE(statistics.setRank(b, 1));
    ASSERT_TRUE(statistics.setRank(w, 1));
    ASSERT_TRUE(statistics.update(c, [](StatisticsRecord& r) { r.dwWertung = 4; }));
    ASSERT_TRUE(statistics.update(d, [](StatisticsRecord& r) { r.dwWertung = 2; }));
    ASSERT_TRUE(statistics.ensureRow(888, "m"));  // orphan, unplaced
    bool found = true;
    // An unknown number is not an error; it only reports found false.
    ASSERT_TRUE(statistics.setRank(999, 3, &found));
    EXPECT_FALSE(found);

    std::vector<RankedPlayer> players;
    ASSERT_TRUE(statistics.placed("m", players));
    // Placed players are ordered by rank ascending: b (1) before a (2). w is left out because of
    // its sex.
    EXPECT_EQ(userIds(players), (std::vector<int>{b, a}));
    ASSERT_TRUE(statistics.unplaced("m", players));
    // Unplaced players are those without a rank, here d (dwWertung 2) before c (4). The orphan 888
    // is skipped.
    EXPECT_EQ(userIds(players), (std::vector<int>{d, c}));
    ASSERT_TRUE(statistics.bySex("w", players));
    EXPECT_EQ(userIds(players), (std::vector<int>{w}));
}

TEST_F(StoresTest, ResetClearsCountersAndMoneyKeepsPlacesAndCopiesTheSex) {
    const int a = addContact("A", "", "w");
    ASSERT_TRUE(statistics.update(a, [](StatisticsRecord& r) {
        r.dwWins = 3;
        r.dwLoose = 2;
        r.dwScore = 9;
        r.dwGames = 4;
        r.dwWertung = 5;
        r.cGewinn = 12.5;
        r.cEingezahlt = 8;
        r.intRang = 2;
        r.intChallengeCount = 1;
        r.datLastGame = kToday;
        r.strGeschlecht = "m";  // out of step with the contact
    }));
    ASSERT_TRUE(statistics.ensureRow(555, "m"));  // orphan: untouched
    setScore(555, 4);

    ASSERT_TRUE(statistics.resetStatistics());
    std::optional<StatisticsRecord> r;
    ASSERT_TRUE(statistics.find(a, r));
    ASSERT_TRUE(r);
    // A single sum checks all five counters at once.
    EXPECT_EQ(r->dwWins + r->dwLoose + r->dwScore + r->dwGames + r->dwWertung, 0);
    EXPECT_EQ(r->cGewinn, 0.0);
    EXPECT_EQ(r->cEingezahlt, 0.0);
    // Reset copies the contact's sex "w" back over the mismatched "m".
    EXPECT_EQ(r->strGeschlecht, "w");
    EXPECT_EQ(r->intRang, 2);
    EXPECT_EQ(r->intChallengeCount, 1);
    EXPECT_EQ(r->datLastGame, kToday);
    ASSERT_TRUE(statistics.find(555, r));
    // The orphan's score 4 survives, so reset touches only rows that have a contact.
    EXPECT_EQ(r->dwScore, 4);
}

TEST_F(StoresTest, ChallengesAreLocatedFilteredCountedAndCarryBothPlaces) {
    const int a = addContact("A", "", "m");
    const int b = addContact("B", "", "m");
    const int c = addContact("C", "", "m");
    ASSERT_TRUE(statistics.setRank(a, 7));
    ASSERT_TRUE(statistics.setRank(b, 4));
    int first = 0;
    // insert hands back the new challenge's number through `first`.
    ASSERT_TRUE(challenges.insert(a, b, kToday, &first));
    ASSERT_TRUE(challenges.insert(c, b, kToday + 1));
    ASSERT_TRUE(challenges.insert(b, a, kToday + 2));

    std::optional<ChallengeRecord> found;
    ASSERT_TRUE(challenges.locate(a, b, found));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->idIndex, first);
    // Both places are stored with the challenge: a's 7 as challenger and b's 4 as challenged.
    EXPECT_EQ(found->intRang1, 7);
    EXPECT_EQ(found->intRang2, 4);
    EXPECT_EQ(found->datDate, kToday);
    ASSERT_TRUE(challenges.locate(a, c, found));
    EXPECT_FALSE(found);

    std::vector<ChallengeRecord> rows;
    // Lists the challenges where b is the one challenged, in insert order. b's own challenge of a
    // is not among them.
    ASSERT_TRUE(challenges.against(b, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].intPlayer1ID, a);
    EXPECT_EQ(rows[1].intPlayer1ID, c);
    // c has no rank, so its place is recorded as 0.
    EXPECT_EQ(rows[1].intRang1, 0);  // unplaced challenger

    int n = 0;
    ASSERT_TRUE(challenges.count(b, n));
    // Only the two challenges against b are counted, not the one b issued.
    EXPECT_EQ(n, 2);
    bool challenged = true;
    // c only challenged others, so it is not challenged itself.
    ASSERT_TRUE(challenges.isChallenged(c, challenged));
    EXPECT_FALSE(challenged);

    ASSERT_TRUE(challenges.remove(first));
    ASSERT_TRUE(challenges.all(rows));
    ASSERT_EQ(rows.size(), 2u);
    // After removing a's challenge, the other two remain in insert order.
    EXPECT_EQ(rows[0].intPlayer1ID, c);
    EXPECT_EQ(rows[1].intPlayer1ID, b);
}

TEST_F(StoresTest, AFailedStepInsideAnOperationLeavesNothingBehind) {
    // A contact whose insert succeeds but whose statistics write fails must not stay stored.
    ASSERT_TRUE(dbs.db().exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.tblUser BEGIN "
                              "SELECT RAISE(ABORT, 'refused'); END"));
    ContactRecord c;
    c.strNachname = "Ghost";
    EXPECT_FALSE(contacts.save(c, {}, 0, statistics));
    EXPECT_NE(dbs.lastError().find("refused"), std::string::npos) << dbs.lastError();
    // The assigned number is not written back when the operation fails.
    EXPECT_EQ(c.idIndex, 0);
    std::vector<ContactRow> rows;
    ASSERT_TRUE(contacts.listAll(rows));
    // No contact remains, so the contact insert was undone together with the refused statistics
    // insert.
    EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace rz::testing
