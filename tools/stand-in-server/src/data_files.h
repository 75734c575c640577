#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

// The demo data of one run, read whole at start-up: one file per operation
// code ("122.json"), the demo account ("account.json"), the bid catalogue
// ("bids.json") and the transfer catalogue ("transfers.json"). Every file is checked as it is read, so a
// broken one stops the server at start instead of answering strangely later.
class DataFiles {
  public:
    // Throws std::runtime_error naming the file and what is wrong with it.
    explicit DataFiles(const std::filesystem::path& directory);

    // The data folder in the source tree.
    static std::filesystem::path defaultDirectory();

    // Throws std::runtime_error describing what is wrong with one operation's
    // data (data/README.md gives the form).
    static void validateOperation(const nlohmann::json& data);

    const nlohmann::json& account() const { return account_; }
    const nlohmann::json& bids() const { return bids_; }
    const nlohmann::json& transfers() const { return transfers_; }
    // Operation code → its data, for every numbered file.
    const std::map<std::string, nlohmann::json>& operations() const { return operations_; }
    std::vector<std::string> operationCodes() const;

  private:
    nlohmann::json account_;
    nlohmann::json bids_;
    nlohmann::json transfers_;
    std::map<std::string, nlohmann::json> operations_;
};

// One operation's data; throws std::runtime_error when the data has none.
inline const nlohmann::json& dataFile(const DataFiles& data, const std::string& code) {
    const auto file = data.operations().find(code);
    if (file == data.operations().end()) throw std::runtime_error("the data has no " + code + ".json");
    return file->second;
}

}  // namespace standin
