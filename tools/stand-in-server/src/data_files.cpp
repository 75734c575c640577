/*
 * Loads the demo data folder into memory and throws on operation data that no reply could be built
 * from. The constructor reads the three named files, then puts each numbered file through
 * validateOperation before storing it under its code. The default reply and each variant are held
 * to the same rules by validateShape. DataFileOperation depends on this: it indexes a variant's
 * "when" and "reply" without testing that they exist.
 */
#include "data_files.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "json_file.h"
#include "row_selection.h"

namespace standin {

namespace {

// "122.json" passes and "account.json" does not, which keeps the named files out of the
// operations. The stem is tested for emptiness because all_of is true for an empty range.
bool isOperationFile(const std::filesystem::path& path) {
    const std::string stem = path.stem().string();
    return path.extension() == ".json" && !stem.empty() &&
           std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Looks at any depth for a string that is the whole placeholder, the same rule by which
// DataFileOperation replaces it.
bool mentions(const nlohmann::json& value, const char* placeholder) {
    if (value.is_string()) return value == placeholder;
    if (value.is_structured()) {
        for (const auto& item : value) {
            if (mentions(item, placeholder)) return true;
        }
    }
    return false;
}

// One shape of a reply: "reply" with its "error", and "rows" when the reply
// names "$rows" or "$total".
void validateShape(const nlohmann::json& shape, const std::string& where) {
    const auto reply = shape.find("reply");
    if (reply == shape.end() || !reply->is_object() || !reply->contains("error")) {
        throw std::runtime_error(where + ": \"reply\" must be an object with an \"error\"");
    }
    const bool usesRows = mentions(*reply, "$rows") || mentions(*reply, "$total");
    // A mismatch fails either way round: a placeholder without "rows" would go out unfilled, and
    // "rows" without a placeholder would have no effect on the reply.
    if (usesRows != shape.contains("rows")) {
        throw std::runtime_error(where + ": \"rows\" and the \"$rows\"/\"$total\" placeholders go together");
    }
    if (usesRows) {
        try {
            RowSelection::validate(shape["rows"]);
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(where + ": " + error.what());
        }
    }
}

}  // namespace

DataFiles::DataFiles(const std::filesystem::path& directory) {
    if (!std::filesystem::is_directory(directory)) {
        throw std::runtime_error("no data folder at " + directory.string());
    }
    account_ = readJsonFile(directory / "account.json");
    bids_ = readJsonFile(directory / "bids.json");
    transfers_ = readJsonFile(directory / "transfers.json");
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (!entry.is_regular_file() || !isOperationFile(entry.path())) continue;
        nlohmann::json data = readJsonFile(entry.path());
        try {
            validateOperation(data);
        } catch (const std::runtime_error& error) {
            // Prefixes build up on the way out, so a bad second variant is reported as the file's
            // path, then "variant 2", then the reason.
            throw std::runtime_error(entry.path().string() + ": " + error.what());
        }
        operations_.emplace(entry.path().stem().string(), std::move(data));
    }
}

std::filesystem::path DataFiles::defaultDirectory() {
    return STAND_IN_DATA_DIR;
}

void DataFiles::validateOperation(const nlohmann::json& data) {
    if (!data.is_object()) throw std::runtime_error("not a JSON object");
    const auto variants = data.find("variants");
    if (variants == data.end() && !data.contains("reply")) {
        throw std::runtime_error("needs a \"reply\", \"variants\" or both");
    }
    if (data.contains("reply")) validateShape(data, "the default");
    if (variants == data.end()) return;
    if (!variants->is_array()) throw std::runtime_error("\"variants\" must be an array");
    for (std::size_t i = 0; i < variants->size(); ++i) {
        const nlohmann::json& variant = (*variants)[i];
        const std::string where = "variant " + std::to_string(i + 1);
        // find gives end() for a value that is not an object, so looking up "when" before the
        // is_object test does not throw.
        const auto when = variant.find("when");
        if (!variant.is_object() || when == variant.end() || !when->is_object()) {
            throw std::runtime_error(where + ": needs a \"when\" object");
        }
        for (const auto& value : *when) {
            // Request values are compared as text, so a JSON number 1 could not match the value
            // "1".
            if (!value.is_string()) throw std::runtime_error(where + ": \"when\" values must be text");
        }
        validateShape(variant, where);
    }
}

// The map sorts codes as text, not as numbers: "103" comes before "45".
std::vector<std::string> DataFiles::operationCodes() const {
    std::vector<std::string> codes;
    for (const auto& [code, data] : operations_) codes.push_back(code);
    return codes;
}

}  // namespace standin
