#pragma once

#include <cstdint>
#include <string>

#include "base/clock.h"

namespace rz {

// One machine row of "tblDevice". Colours are 0x00BBGGRR.
struct DeviceRecord {
    int idDevice = 0;  // 0 for a machine not yet stored
    std::string strName;
    std::uint32_t dwBgColor = 0;
    std::uint32_t dwTextColor = 0;
    TDateTime dateAdded = 0;
    TDateTime dateService = 0;
};

// One contact row (text in Windows-1252). The pictures are read and written separately.
struct ContactRecord {
    int idIndex = 0;  // 0 for a contact not yet stored
    std::string strVorname;
    std::string strNachname;
    std::string strNick;
    TDateTime dateGeburt = 0;
    std::string strGeschlecht;
    std::string strTelefon, strMobil, strMail, strWeb;
    std::string strAdresse;
    std::string strPLZ;
    std::string strOrt;
    std::string strLand;
};

// The lookup columns of a contact: its statistics row as the lists show it (all 0 when the
// contact has no statistics row yet).
struct ContactStatistics {
    double cGewinn = 0;
    double cEingezahlt = 0;
    int dwGames = 0;
    int dwWertung = 0;
    int dwScore = 0;
    int dwWins = 0;
    int dwLoose = 0;
    int intRang = 0;
    int intChallengeCount = 0;
    TDateTime datLastGame = 0;
    bool hasRow = false;
};

// A contact with its lookup columns, as the player lists and the contact editor read it.
struct ContactRow {
    ContactRecord contact;
    ContactStatistics statistics;
};

// One row of the statistics table.
struct StatisticsRecord {
    int idIndex = 0;
    int idxUserID = 0;
    std::string strGeschlecht;
    std::int64_t dwGames = 0;
    double cGewinn = 0;
    double cEingezahlt = 0;
    std::int64_t dwWertung = 0;
    std::int64_t dwScore = 0;
    std::int64_t dwWins = 0;
    std::int64_t dwLoose = 0;
    TDateTime datLastGame = 0;
    int intRang = 0;
    int intChallengeCount = 0;
};

// A statistics row joined to its contact, as the ranking and best-of queries return it.
struct RankedPlayer {
    StatisticsRecord statistics;
    std::string strNachname;
    std::string strVorname;
};

// One row of "tblChallenge" with its lookup columns.
struct ChallengeRecord {
    int idIndex = 0;
    int intPlayer1ID = 0;  // challenger
    int intPlayer2ID = 0;  // challenged player
    TDateTime datDate = 0;
    int intRang1 = 0;
    int intRang2 = 0;
};

}  // namespace rz
