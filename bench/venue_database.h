#pragma once

// A venue's full contact list for the benchmarks: contacts "Vorname n Nachname n", half men and
// half women, each with the given thumbnail and large picture, and one statistics row each
// (every third player without points yet).

#include <cstdlib>
#include <string>

#include "db/databases.h"
#include "db/sqlite_db.h"

namespace bench {

inline void FillVenueDatabase(rz::Databases& dbs, int contacts, const std::string& thumbnail, const std::string& large) {
    rz::SqliteDb& db = dbs.db();
    if (!db.exec("BEGIN")) std::abort();
    rz::Statement contact(db,
                          "INSERT INTO contacts.tblUser (strVorname, strNachname, strGeschlecht, strOrt, strLand, "
                          "bmpThumbNail, bmpLarge) VALUES (?1, ?2, ?3, 'Bremen', 'Deutschland', ?4, ?5)");
    rz::Statement stats(db,
                        "INSERT INTO main.tblUser (idxUserID, strGeschlecht, dwScore, dwWins, dwLoose, dwGames, "
                        "cGewinn, cEingezahlt, intRang) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    for (int i = 0; i < contacts; ++i) {
        const char* sex = i % 2 ? "w" : "m";
        contact.reset();
        contact.bindText(1, "Vorname" + std::to_string(i)).bindText(2, "Nachname" + std::to_string(i));
        contact.bindText(3, sex).bindBlob(4, thumbnail).bindBlob(5, large);
        if (!contact.run()) std::abort();
        const auto id = db.lastInsertRowId();
        stats.reset();
        stats.bind(1, id).bindText(2, sex).bind(3, i % 3 ? (i * 7919) % 5000 : 0).bind(4, i % 17).bind(5, i % 13);
        stats.bind(6, i % 11).bind(7, (i % 100) * 2.5).bind(8, (i % 50) * 5.0).bind(9, i % 40);
        if (!stats.run()) std::abort();
    }
    if (!db.exec("COMMIT")) std::abort();
}

}  // namespace bench
