#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rz {
class TRizaZive;
}

namespace rz::admin {

using Args = std::vector<std::string>;

// Unusable input: the tool prints the message on one line and exits with status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Windows-1252 text from the program's files, as UTF-8 for JSON.
std::string utf8(const std::string& cp1252);

// The tournaments and machines of an engine in the documented JSON shape.
nlohmann::json engineJson(const TRizaZive& engine);

int stateCommand(const Args& args);
int definitionCommand(const Args& args);
int settingsCommand(const Args& args);
int langCommand(const Args& args);
int containerCommand(const Args& args);
int simulateCommand(const Args& args);
int statsCommand(const Args& args);
int checkCommand(const Args& args);
int journalCommand(const Args& args);

void printJson(const nlohmann::json& json);

}  // namespace rz::admin
