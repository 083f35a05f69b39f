/*
 * Turns contact rows into list entries, orders participants, offers bye counts, turns the fee and
 * share fields into prize amounts, and reads contact-import XML. The functions keep no state of
 * their own. ReadImportFile and ParseImportDocument both empty the output first and pass the
 * parsed root to collectPeople, so a file and an in-memory text yield the same records.
 */
#include "dialogs/properties_rules.h"

#include <algorithm>

#include <charconv>

#include "base/tdatetime.h"
#include "settings/xml_document.h"
#include "settings/xml_error.h"

namespace rz {

TExtInfo ExtInfoFromContact(const ContactRow& row) {
    TExtInfo info;
    info.id = row.contact.idIndex;
    info.name = row.contact.strNachname + " " + row.contact.strVorname;
    info.sex = row.contact.strGeschlecht;
    info.rating = row.statistics.dwWertung;
    info.wins = row.statistics.dwWins;
    info.losses = row.statistics.dwLoose;
    info.score = row.statistics.dwScore;
    return info;
}

namespace {

int compareBytes(const std::string& a, const std::string& b) {
    // Byte-wise on unsigned bytes, so umlauts (above 0x7F) sort after the plain letters.
    const int c = a.compare(b);
    // std::string::compare may return any magnitude, so the result is reduced to -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Negative when `a` is larger, so without the direction flip the larger value comes first.
int greaterFirst(int a, int b) { return a > b ? -1 : (a < b ? 1 : 0); }

}  // namespace

int CompareParticipants(const TExtInfo& a, const TExtInfo& b, PlayerSortKey key, int direction) {
    int result = 0;
    switch (key) {
        case PlayerSortKey::Number: result = greaterFirst(a.id, b.id); break;
        case PlayerSortKey::Rating: result = greaterFirst(a.rating, b.rating); break;
        case PlayerSortKey::Name: result = compareBytes(a.name, b.name); break;
        case PlayerSortKey::Sex:
            result = compareBytes(a.sex, b.sex);
            if (result == 0) result = compareBytes(a.name, b.name);
            break;
    }
    // Example: key Number, ids 3 and 7: greaterFirst gives 1, and ascending flips it to -1, so 3
    // is listed before 7.
    return direction == kSortAscending ? -result : result;
}

std::vector<int> ByesChoices(int participants) {
    for (int size : {8, 16, 32, 64}) {
        // Example: 10 participants: 8 is too small, 16 holds them, giving {6, 22}.
        if (size >= participants) return {size - participants, 2 * size - participants};
    }
    // More than 64 participants offers no byes.
    return {};
}

int ParseShare(const std::string& text) {
    std::size_t begin = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    // An empty text or one of only spaces counts as 0.
    if (begin == std::string::npos) return 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    if (*first == '+') ++first;
    int value = 0;
    // Only spaces are trimmed, and one leading '+' is skipped. The rest must be an integer with
    // nothing after it, so " +25 " gives 25, while "25%", "2,5" or a value too large for int give
    // 0. A '-' is accepted here, and ComputePrizeSummary clamps it.
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return 0;
    return value;
}

bool IsNegativeAmount(const std::string& text) {
    Currency amount;
    return parseCurrency(text, amount) && amount.value < 0;
}

PrizeSummary ComputePrizeSummary(const std::string& feeText, int participants,
                                 const std::array<std::string, 5>& shareTexts) {
    PrizeSummary summary;
    Currency fee;
    // A negative or unparsable fee is treated as zero, so the pool is never negative.
    if (!parseCurrency(feeText, fee) || fee.value < 0) fee = Currency{};
    summary.pool = fee * participants;
    std::array<int, 5> shares{};
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        // A negative share counts as 0 in both the sum and the split.
        shares[i] = std::max(ParseShare(shareTexts[i]), 0);
        sum += shares[i];
    }
    summary.shareSum = static_cast<int>(sum);
    // A sum above 100 is only flagged; the shares are still passed on as typed.
    summary.overHundred = sum > 100;
    // Exactly what the game end will pay.
    summary.amounts = splitPrizePool(summary.pool, shares);
    return summary;
}

namespace {

// "YYYY-MM-DD" by character positions; anything else gives day 0 of the date scale.
TDateTime importDate(const std::string& text) {
    // Returns -1 when the text is too short for the field or the field is not all digits.
    auto number = [&](std::size_t pos, std::size_t len) {
        int v = -1;
        if (text.size() < pos + len) return -1;
        auto [ptr, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, v);
        return (ec == std::errc() && ptr == text.data() + pos + len) ? v : -1;
    };
    TDateTime date = 0;
    // A failed encoding, for example "2023-1-05" where the month field reads "1-", gives date 0.
    if (!encodeDate(number(0, 4), number(5, 2), number(8, 2), date)) return 0;
    return date;
}

bool importIsMale(const std::string& text) {
    std::string lower;
    // Only ASCII capitals are lowered, which is enough for matching "true" in any case.
    for (char c : text) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower == "true") return true;
    long long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Any nonzero integer (also "-1") counts as male; "false", "0", empty text and words other
    // than "true" give "w".
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty() && v != 0;
}

std::string childText(const TXMLNode& node, const char* name) {
    const TXMLNode* child = node.child(name);
    // A missing child reads as an empty string, which makes a missing "Name" skip the person.
    return child ? child->text() : std::string();
}

}  // namespace

static ImportReadResult collectPeople(const TXMLNode* root, std::vector<ContactRecord>& people);

ImportReadResult ParseImportDocument(const std::string& text, std::vector<ContactRecord>& people) {
    people.clear();
    TXMLLib doc;
    try {
        doc.parse(text);
    } catch (const XmlError&) {
        // A parse error is reported the same way as a document with a different root.
        return ImportReadResult::WrongRoot;
    }
    return collectPeople(doc.root(), people);
}

static ImportReadResult collectPeople(const TXMLNode* root, std::vector<ContactRecord>& people) {
    if (!root) return ImportReadResult::NoDocument;
    if (root->name() != "NewDataSet") return ImportReadResult::WrongRoot;
    for (std::size_t i = 0; i < root->childCount(); ++i) {
        const TXMLNode& person = *root->childAt(i);
        // Children other than "Spieler" are skipped without being counted.
        if (person.name() != "Spieler") continue;
        ContactRecord c;
        c.strNachname = childText(person, "Name");
        if (c.strNachname.empty()) continue;
        c.strVorname = childText(person, "Vorname");
        c.dateGeburt = importDate(childText(person, "Geburtsdatum"));
        c.strGeschlecht = importIsMale(childText(person, "Geschlecht")) ? "m" : "w";
        c.strOrt = childText(person, "Ort");
        people.push_back(std::move(c));
    }
    return ImportReadResult::Ok;
}

ImportReadResult ReadImportFile(const std::string& path, std::vector<ContactRecord>& people) {
    people.clear();
    TXMLLib doc;
    try {
        // A load that returns false is reported as no document rather than a damaged one.
        if (!doc.load(path)) return ImportReadResult::NoDocument;
    } catch (const XmlError&) {
        return ImportReadResult::WrongRoot;
    }
    return collectPeople(doc.root(), people);
}

}  // namespace rz
