#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/currency.h"
#include "db/records.h"

namespace rz {

// What a player list shows of one contact (`TExtInfo`): number, display name
// ("Nachname Vorname"), sex letter, rating class and the three counters.
struct TExtInfo {
    int id = 0;
    std::string name;  // Windows-1252
    std::string sex;   // "m" or "w"
    int rating = 0;
    int wins = 0;
    int losses = 0;
    int score = 0;
    // Shown beside the name: the contact already plays in another running tournament.
    std::string note;  // Windows-1252; empty for none
};

TExtInfo ExtInfoFromContact(const ContactRow& row);

// Sort keys and directions of the player lists, as their drop-down lists number them.
enum class PlayerSortKey { Number = 0, Name = 1, Sex = 2, Rating = 3 };
constexpr int kSortAscending = 0;
constexpr int kSortDescending = 1;

// Negative when `a` stands before `b`. Number and rating put the greater value first,
// names and sex letters (ties broken by names) the byte-wise smaller one; direction 0
// ("Aufsteigend") turns the result round, so it lists numbers and ratings ascending but
// names from Z to A and "w" before "m".
int CompareParticipants(const TExtInfo& a, const TExtInfo& b, PlayerSortKey key, int direction);

// The byes that may be added to a field of `participants`: for the first bracket size S of
// 8, 16, 32, 64 that holds them, S - P and 2 S - P; nothing above 64 participants.
std::vector<int> ByesChoices(int participants);

struct PrizeSummary {
    Currency pool;                     // fee x participants
    std::array<Currency, 5> amounts;   // per place
    int shareSum = 0;
    bool overHundred = false;          // the shares add up to more than 100
};

// The prize money: the pool split in proportion to the five shares (also when they add up
// to less than 100). An unparsable fee counts as 0, an unparsable share as 0; when every
// share is 0 there is nothing to split and every amount is 0.
PrizeSummary ComputePrizeSummary(const std::string& feeText, int participants,
                                 const std::array<std::string, 5>& shareTexts);

// True when a fee or share field holds a number below 0 ("-10", "-0,50"); fees and shares
// are never negative.
bool IsNegativeAmount(const std::string& text);

// A share field's whole number; 0 when it is not one.
int ParseShare(const std::string& text);

// The persons of a contact-import document ("NewDataSet" with one "Spieler" element per
// person). Persons without a surname are left out.
enum class ImportReadResult {
    Ok,
    NoDocument,  // missing file or no root element: the import ends without a word
    WrongRoot,   // another document, or a damaged one
};
ImportReadResult ReadImportFile(const std::string& path, std::vector<ContactRecord>& people);
ImportReadResult ParseImportDocument(const std::string& text, std::vector<ContactRecord>& people);

}  // namespace rz
