/*
 * Holds the applications as one JSON array, newest first, which load fills and add extends at the
 * front. Because load rejects entries that are no object or have no id, find can read each "id"
 * without checking again.
 */
#include "over_borrow_applications.h"

#include <stdexcept>

#include "value_text.h"

namespace standin {

OverBorrowApplications OverBorrowApplications::load(const DataFiles& data) {
    const auto file = data.operations().find("121");
    if (file == data.operations().end()) throw std::runtime_error("the data has no 121.json");
    OverBorrowApplications applications;
    const nlohmann::json& listed = file->second.value("applications", nlohmann::json::array());
    for (const auto& application : listed) {
        // The object test comes first because value() throws a different exception on anything
        // else.
        if (!application.is_object() || idValueText(application.value("id", nlohmann::json())).empty())
            throw std::runtime_error("121.json: every application needs an \"id\"");
        applications.applications_.push_back(application);
    }
    applications.nextId_ = file->second.value("nextId", std::int64_t{1});
    return applications;
}

nlohmann::json OverBorrowApplications::list() const {
    nlohmann::json rows = nlohmann::json::array();
    // Works on copies, so the stored applications keep their audit items for find.
    for (nlohmann::json row : applications_) {
        row.erase("auditItems");
        rows.push_back(std::move(row));
    }
    return rows;
}

// The pointer leads into the array, and add shifts the elements when it inserts, so it must not be
// kept across an add.
const nlohmann::json* OverBorrowApplications::find(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const auto& application : applications_) {
        // Compared as text, since add stores ids as numbers while callers pass strings.
        if (idValueText(application["id"]) == id) return &application;
    }
    return nullptr;
}

std::string OverBorrowApplications::add(const nlohmann::json& amount, const std::string& reason,
                                        std::int64_t timeMillis, const std::vector<Item>& items) {
    // Takes the current number and moves the counter on: with nextId_ at 12 this application gets
    // 12 and the next one 13.
    const std::int64_t id = nextId_++;
    nlohmann::json auditItems = nlohmann::json::array();
    for (const Item& item : items) auditItems.push_back({{"name", item.name}, {"strStatus", item.strStatus}});
    applications_.insert(applications_.begin(), nlohmann::json{{"id", id},
                                                               {"amount", amount},
                                                               {"time", {{"time", timeMillis}}},
                                                               {"status", 0},
                                                               {"reason", reason},
                                                               {"audit_time", nullptr},
                                                               {"auditItems", std::move(auditItems)}});
    return std::to_string(id);
}

}  // namespace standin
