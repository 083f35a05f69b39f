#pragma once

namespace rz {

class Journal;
class Tdata;

// Ctrl+Alt+R once the operator gave the settings password and said yes: every player's
// statistics back to zero in one transaction, then a "statistics reset" line in the evening's
// journal. The operator is told how it went (Tdata::notices, in his language). False when the
// database could not be written; nothing was changed then and nothing journalled.
bool ResetAllStatistics(Tdata& data, Journal& journal);

}  // namespace rz
