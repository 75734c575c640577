/*
 * Holds two JSON arrays of rows and finds rows in them by a text key. load() takes both from the
 * data files, and the constructor checks their keys before any lookup. Lookups return pointers
 * into the arrays, through which callers change rows in place; such a pointer into the transfers
 * must not be used after addTransfer(), which moves the rows.
 */
#include "creditor_right_book.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace standin {

namespace {

void checkRows(const nlohmann::json& rows, const char* key, const char* what) {
    if (!rows.is_array()) throw std::runtime_error(std::string("the ") + what + " are not an array");
    std::set<std::string> seen;
    for (const auto& row : rows) {
        // find() on a value that is not an object gives end(), so it may come before the
        // is_object() test.
        const auto id = row.find(key);
        if (!row.is_object() || id == row.end() || !id->is_string())
            throw std::runtime_error(std::string("one of the ") + what + " has no \"" + key + "\"");
        // insert() reports false for a key already seen. Lookups stop at the first match, so a
        // second row with that key could never be reached.
        if (!seen.insert(id->get<std::string>()).second)
            throw std::runtime_error(std::string("two of the ") + what + " share \"" + key + "\" " +
                                     id->get<std::string>());
    }
}

nlohmann::json* findRow(nlohmann::json& rows, const char* key, const std::string& value) {
    // A row without the key reads as an empty string below, so an empty value would match it by
    // accident.
    if (value.empty()) return nullptr;
    for (auto& row : rows) {
        if (row.value(key, std::string()) == value) return &row;
    }
    return nullptr;
}

const nlohmann::json& fileMember(const DataFiles& data, const std::string& code, const char* key) {
    const auto file = data.operations().find(code);
    // The contains() test must come first: reading a missing key from a const JSON object is
    // undefined.
    if (file == data.operations().end() || !file->second.contains(key))
        throw std::runtime_error("the data has no " + code + ".json with \"" + key + "\"");
    return file->second[key];
}

}  // namespace

CreditorRightBook::CreditorRightBook(nlohmann::json transfers, nlohmann::json assignments)
    : transfers_(std::move(transfers)), assignments_(std::move(assignments)) {
    checkRows(transfers_, "sign", "transfers");
    checkRows(assignments_, "signId", "assignments");
}

std::shared_ptr<CreditorRightBook> CreditorRightBook::load(const DataFiles& data) {
    // Both members are copied into the book, so changes made during a run do not reach the loaded
    // data.
    return std::make_shared<CreditorRightBook>(fileMember(data, "45", "transfers"),
                                               fileMember(data, "53", "assignments"));
}

nlohmann::json* CreditorRightBook::transfer(const std::string& sign) {
    return findRow(transfers_, "sign", sign);
}

nlohmann::json* CreditorRightBook::assignment(const std::string& signId) {
    return findRow(assignments_, "signId", signId);
}

// Only "signId" is checked to be present and unique in the assignments, so with several on one
// transfer this gives the first.
nlohmann::json* CreditorRightBook::assignmentOnTransfer(const std::string& sign) {
    return findRow(assignments_, "sign", sign);
}

void CreditorRightBook::addTransfer(nlohmann::json row) {
    const std::string sign = row.value("sign", std::string());
    if (sign.empty() || transfer(sign) != nullptr)
        throw std::runtime_error("a new transfer needs a sign of its own, not \"" + sign + "\"");
    transfers_.insert(transfers_.begin(), std::move(row));
}

// Takes one more than the highest number in use, and at least 8101: with "ts-8108" as the highest
// the answer is "ts-8109". Nothing is reserved, so a second call before addTransfer() gives the
// same sign.
std::string CreditorRightBook::nextTransferSign() const {
    int next = 8101;
    for (const auto& row : transfers_) {
        const std::string sign = row.value("sign", std::string());
        // rfind() from position 0 matches only at the start, which makes this a prefix test.
        if (sign.rfind("ts-", 0) != 0) continue;
        try {
            // std::stoi throws when no number follows the prefix or it is too large; such a sign
            // is passed over.
            next = std::max(next, std::stoi(sign.substr(3)) + 1);
        } catch (const std::exception&) {
        }
    }
    return "ts-" + std::to_string(next);
}

}  // namespace standin
