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
    return write(values_);
}

bool UserDefaults::write(const Json& values) const {
    return files::writeFile(filePath(), values.dump(2), files::kOwnerOnly);
}

namespace {
// Text that is not valid UTF-8 (a key or a value, at any depth) with each bad
// sequence replaced by U+FFFD: the file is JSON, and one bad text must not
// make this write, and every later one, fail. Discarded when the value nests
// deeper than the file can be read back with, the file's object taking one
// level.
Json validText(const Json& value) {
    return parseJson(jsonText(value), kMaxJsonDepth - 1);
}
}  // namespace

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const Value value = Value(values_)[key];
    if (value.isString()) return value.json()->get<std::string>();
    if (value.isNumber()) return describe(value);
    return std::nullopt;
}

bool UserDefaults::setString(const std::string& key, const std::string& value) {
    return setJson(key, Json(value));
}

bool UserDefaults::boolValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return kit::boolValue(Value(values_)[key]);
}

bool UserDefaults::setBool(const std::string& key, bool value) {
    return setJson(key, Json(value));
}

std::int64_t UserDefaults::integer(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return integerValue(Value(values_)[key]);
}

bool UserDefaults::setInteger(const std::string& key, std::int64_t value) {
    return setJson(key, Json(value));
}

double UserDefaults::doubleValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return kit::doubleValue(Value(values_)[key]);
}

bool UserDefaults::setDouble(const std::string& key, double value) {
    return setJson(key, Json(value));
}

std::optional<Json> UserDefaults::json(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return *it;
}

bool UserDefaults::setJson(const std::string& key, const Json& value) {
    std::lock_guard lock(mutex_);
    // The change takes effect only once it is on disk, so memory and the file agree.
    Json next = values_;
    const std::string validKey = validText(Json(key)).get<std::string>();
    if (value.is_null()) {
        next.erase(validKey);
    } else {
        Json stored = validText(value);
        // Kept, it would make the whole file unreadable at the next launch.
        if (stored.is_discarded()) return false;
        next[validKey] = std::move(stored);
    }
    if (!write(next)) return false;
    values_ = std::move(next);
    return true;
}

bool UserDefaults::has(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

bool UserDefaults::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    Json next = values_;
    if (next.erase(key) == 0) return true;
    if (!write(next)) return false;
    values_ = std::move(next);
    return true;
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
