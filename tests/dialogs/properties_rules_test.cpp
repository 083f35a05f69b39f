/*
 * Checks the dialog's pure rules without any widgets: the bye counts offered for a field size, the
 * split of the prize pool, the order of participants for each sort key, and reading players from
 * the XML import format. Each test feeds fixed inputs and compares the results with hand-worked
 * values.
 */
#include <gtest/gtest.h>

#include "base/tdatetime.h"
#include "dialogs/properties_rules.h"

namespace rz {
namespace {

TEST(PropertiesByes, FirstBracketThatHoldsTheFieldGivesTwoChoices) {
    struct Case {
        int participants;
        std::vector<int> choices;
    };
    // The choices are the empty places left by the smallest power-of-two bracket that holds the
    // field and by the one twice its size: 5 in 8 and 16 gives 3 and 11, 9 in 16 and 32 gives 7
    // and 23; a field of 65 gets none.
    for (const Case& c : {Case{5, {3, 11}}, Case{8, {0, 8}}, Case{9, {7, 23}}, Case{33, {31, 95}},
                          Case{64, {0, 64}}, Case{65, {}}}) {
        EXPECT_EQ(ByesChoices(c.participants), c.choices) << c.participants;
    }
}

// German notation: comma as the decimal separator, two places.
std::string money(Currency c) { return formatCurrency(c, ',', 2); }

TEST(PropertiesPrizes, PoolSplitInProportionToTheShares) {
    struct Case {
        std::array<std::string, 5> shares;
        std::array<const char*, 5> amounts;
        bool warning;
    };
    const Case cases[] = {
        {{"50", "30", "20", "0", "0"}, {"49,50", "29,70", "19,80", "0,00", "0,00"}, false},
        {{"50", "30", "10", "0", "0"}, {"55,00", "33,00", "11,00", "0,00", "0,00"}, false},
        {{"50", "30", "20", "10", "0"}, {"45,00", "27,00", "18,00", "9,00", "0,00"}, true},
        {{"0", "0", "0", "0", "0"}, {"0,00", "0,00", "0,00", "0,00", "0,00"}, false},
        {{"abc", "", "100", " 0 ", "x1"}, {"0,00", "0,00", "99,00", "0,00", "0,00"}, false},
    };
    for (const Case& c : cases) {
        // A fee of 9,90 for 10 players makes a 99,00 pool each time; shares split it in proportion
        // to their sum, so 50/30/10 sums to 90 and first place gets 99 * 50 / 90 = 55,00, while
        // 50/30/20/10 sums to 110, gives 45,00 and raises the over-hundred warning; unparsable
        // shares count as 0.
        const PrizeSummary s = ComputePrizeSummary("9,90", 10, c.shares);
        EXPECT_EQ(money(s.pool), "99,00");
        EXPECT_EQ(s.overHundred, c.warning) << c.shares[0];
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(money(s.amounts[i]), c.amounts[i]) << c.shares[0] << " place " << i + 1;
    }
}

TEST(PropertiesPrizes, UnparsableFeeGivesNoPool) {
    const PrizeSummary s = ComputePrizeSummary("neun", 10, {"50", "30", "20", "0", "0"});
    EXPECT_EQ(s.pool, Currency{});
    EXPECT_EQ(s.amounts[0], Currency{});
    // A point as decimal separator is read as well: 3 * 9.90 gives 29,70, all to the only share.
    EXPECT_EQ(money(ComputePrizeSummary("9.90", 3, {"100", "0", "0", "0", "0"}).amounts[0]), "29,70");
}

TEST(PropertiesSorting, AscendingTurnsNamesAndSexesRound) {
    const TExtInfo a{3, "Adler Anna", "w", 2, 0, 0, 0, {}};
    const TExtInfo b{7, "Zahn Bert", "m", 4, 0, 0, 0, {}};
    // "Aufsteigend": numbers and ratings ascending, names Z..A, "w" before "m".
    EXPECT_LT(CompareParticipants(a, b, PlayerSortKey::Number, kSortAscending), 0);
    EXPECT_LT(CompareParticipants(a, b, PlayerSortKey::Rating, kSortAscending), 0);
    // Names run Z..A when ascending, so Adler sorts after Zahn.
    EXPECT_GT(CompareParticipants(a, b, PlayerSortKey::Name, kSortAscending), 0);
    EXPECT_LT(CompareParticipants(a, b, PlayerSortKey::Sex, kSortAscending), 0);
    // "Absteigend" gives the opposite for every key.
    for (auto key : {PlayerSortKey::Number, PlayerSortKey::Rating, PlayerSortKey::Name, PlayerSortKey::Sex})
        EXPECT_EQ(CompareParticipants(a, b, key, kSortDescending), -CompareParticipants(a, b, key, kSortAscending));
    // Same sex: the names decide; names compare byte-wise and case-sensitively.
    const TExtInfo c{9, "adler Anna", "w", 0, 0, 0, 0, {}};
    // Descending turns the name order to A..Z, and "Adler" comes before "adler" because 'A' is the
    // smaller byte.
    EXPECT_LT(CompareParticipants(a, c, PlayerSortKey::Sex, kSortDescending), 0);
    EXPECT_EQ(CompareParticipants(a, a, PlayerSortKey::Name, kSortAscending), 0);
}

TEST(PropertiesImport, ReadsPersonsOfTheImportFormat) {
    const std::string doc =
        "<?xml version=\"1.0\"?>\r\n<NewDataSet>\r\n"
        "<Spieler><Name>Maier</Name><Vorname>Hans</Vorname><Geburtsdatum>1970-04-23T00:00:00</Geburtsdatum>"
        "<Geschlecht>true</Geschlecht><Ort>Graz</Ort></Spieler>\r\n"
        "<Spieler><Name>Huber</Name><Vorname>Eva</Vorname><Geburtsdatum>1970-13-40</Geburtsdatum>"
        "<Geschlecht>false</Geschlecht></Spieler>\r\n"
        "<Spieler><Name></Name><Vorname>Namenlos</Vorname></Spieler>\r\n"
        "<Other><Name>Nicht</Name></Other>\r\n"
        "<Spieler><Name>Berger</Name><Geschlecht>1</Geschlecht></Spieler>\r\n"
        "<Spieler><Name>Gruber</Name><Geschlecht>0</Geschlecht></Spieler>\r\n"
        "</NewDataSet>\r\n";
    std::vector<ContactRecord> people;
    // Of the five Spieler elements the one with an empty Name is skipped, and the Other element is
    // ignored, leaving four people.
    ASSERT_EQ(ParseImportDocument(doc, people), ImportReadResult::Ok);
    ASSERT_EQ(people.size(), 4u);
    EXPECT_EQ(people[0].strNachname, "Maier");
    EXPECT_EQ(people[0].strVorname, "Hans");
    // Geschlecht "true" or "1" gives "m", "false" or "0" gives "w".
    EXPECT_EQ(people[0].strGeschlecht, "m");
    EXPECT_EQ(people[0].strOrt, "Graz");
    EXPECT_EQ(formatIsoDate(people[0].dateGeburt), "1970-04-23");
    EXPECT_EQ(people[1].strGeschlecht, "w");
    EXPECT_EQ(people[1].dateGeburt, 0.0);  // an invalid date gives day 0
    EXPECT_EQ(people[2].strGeschlecht, "m");
    EXPECT_EQ(people[3].strGeschlecht, "w");
}

TEST(PropertiesImport, OtherOrDamagedDocumentsAreRefused) {
    std::vector<ContactRecord> people;
    EXPECT_EQ(ParseImportDocument("<Settings><Spieler><Name>X</Name></Spieler></Settings>", people),
              ImportReadResult::WrongRoot);
    EXPECT_TRUE(people.empty());
    // A correct root that is never closed is still refused as WrongRoot, not as NoDocument.
    EXPECT_EQ(ParseImportDocument("<NewDataSet><Spieler><Name>X</Spieler>", people), ImportReadResult::WrongRoot);
    EXPECT_EQ(ParseImportDocument("", people), ImportReadResult::NoDocument);
    // An unreadable file gives NoDocument, the same as an empty string.
    EXPECT_EQ(ReadImportFile("/nonexistent/spieler.xml", people), ImportReadResult::NoDocument);
}

TEST(PropertiesImport, SampleFileHoldsSixteenPlayersOfBothSexes) {
    std::vector<ContactRecord> people;
    ASSERT_EQ(ReadImportFile(std::string(RIZAZIVE_TEST_DATA_DIR) + "/../../assets/files/spieler.xml", people),
              ImportReadResult::Ok);
    ASSERT_EQ(people.size(), 16u);
    int men = 0;
    for (const auto& p : people) {
        men += p.strGeschlecht == "m";
        EXPECT_FALSE(p.strVorname.empty());
        // Every player in the sample has a first name and a valid birth date.
        EXPECT_NE(p.dateGeburt, 0.0) << p.strNachname;
    }
    // At least one man and at least one woman.
    EXPECT_GT(men, 0);
    EXPECT_LT(men, 16);
}

}  // namespace
}  // namespace rz
