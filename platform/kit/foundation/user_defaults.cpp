#include "kit/foundation/user_defaults.h"

#include "kit/foundation/files.h"
#include "kit/foundation/sandbox.h"

namespace kit {

namespace {
constexpr const char* kFileName = "user_defaults.json";
}

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

UserDefaults::UserDefaults() {
    std::lock_guard lock(mutex_);
    loadLocked();
}

std::filesystem::path UserDefaults::filePath() const {
    return Sandbox::current().preferences() / kFileName;
}

void UserDefaults::loadLocked() {
    values_ = Json::object();
    const auto text = files::readFile(filePath());
    if (!text) return;
    Json parsed = parseJson(*text);
    // A damaged file gives empty settings rather than a crash at launch.
    if (!parsed.is_discarded() && parsed.is_object()) values_ = std::move(parsed);
}

bool UserDefaults::writeLocked() const {
    return files::writeFile(filePath(), values_.dump(2), files::kOwnerOnly);
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Value value = Value(values_)[key];
    if (value.isString()) return value.json()->get<std::string>();
    if (value.isNumber()) return describe(value);
    return std::nullopt;
}

void UserDefaults::setString(const std::string& key, const std::string& value) {
    setJson(key, Json(value));
}

bool UserDefaults::boolValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return kit::boolValue(Value(values_)[key]);
}

void UserDefaults::setBool(const std::string& key, bool value) {
    setJson(key, Json(value));
}

std::int64_t UserDefaults::integer(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return integerValue(Value(values_)[key]);
}

void UserDefaults::setInteger(const std::string& key, std::int64_t value) {
    setJson(key, Json(value));
}

double UserDefaults::doubleValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return kit::doubleValue(Value(values_)[key]);
}

void UserDefaults::setDouble(const std::string& key, double value) {
    setJson(key, Json(value));
}

std::optional<Json> UserDefaults::json(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return *it;
}

void UserDefaults::setJson(const std::string& key, const Json& value) {
    std::lock_guard lock(mutex_);
    if (value.is_null()) {
        values_.erase(key);
    } else {
        values_[key] = value;
    }
    writeLocked();
}

bool UserDefaults::has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void UserDefaults::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) > 0) writeLocked();
}

Json UserDefaults::dictionary() const {
    std::lock_guard lock(mutex_);
    return values_;
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return writeLocked();
}

void UserDefaults::reload() {
    std::lock_guard lock(mutex_);
    loadLocked();
}

}  // namespace kit
