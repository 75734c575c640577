/*
 * Answers the account information and keeps what the profile form saves. The reply loaded at setup
 * stays unchanged in info_; a save writes to the separate saved_ object, and info lays that over a
 * copy of info_. The registered handlers hold copies of the object that share saved_, which is how
 * a save reaches the next read. Choices are checked with findEntry against the same lists that
 * info sends out.
 */
#include "profile_operations.h"

#include <cctype>
#include <optional>
#include <stdexcept>

#include "service_reply.h"

namespace standin {

namespace {

// A whole decimal number of at most nine digits, else nothing.
std::optional<long long> shortWholeNumber(const std::string& text) {
    // The limit of nine digits keeps stoll from overflowing. Signs and blanks are refused, but
    // leading zeros pass: "007" gives 7.
    if (text.empty() || text.size() > 9) return std::nullopt;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    return std::stoll(text);
}

// Empty text counts as all space, since the loop finds nothing to object to, so save refuses an
// empty address as well.
bool isAllSpace(const std::string& text) {
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

ProfileOperations::ProfileOperations(nlohmann::json info, std::string demoUserId, nlohmann::json borrowers)
    : info_(std::move(info)), demoUserId_(std::move(demoUserId)), borrowers_(std::move(borrowers)) {}

void ProfileOperations::install(OperationRegistry& operations, const DataFiles& data) {
    const auto file = data.operations().find(kInfoCode);
    if (file == data.operations().end()) throw std::runtime_error("the data has no 3.json");
    const nlohmann::json profile = data.account().value("profile", nlohmann::json::object());
    // This object lasts only for the statement; the handlers go on with the copies addTo makes.
    ProfileOperations(file->second.value("reply", nlohmann::json::object()),
                      profile.value("id", std::string()),
                      file->second.value("borrowers", nlohmann::json::object()))
        .addTo(operations);
}

void ProfileOperations::addTo(OperationRegistry& operations) const {
    const ProfileOperations self = *this;
    operations.add(kInfoCode, [self](const ServiceQuery& query, DemoAccount&) { return self.info(query); });
    operations.add(kSaveCode, [self](const ServiceQuery& query, DemoAccount&) { return self.save(query); });
}

// The result points into info_, so it is valid only as long as this object. An "id" stored as text
// does not match, and the first match wins.
const nlohmann::json* ProfileOperations::findEntry(const std::string& key, long long id) const {
    const auto list = info_.find(key);
    if (list == info_.end() || !list->is_array()) return nullptr;
    for (const auto& entry : *list) {
        const auto found = entry.find("id");
        if (found != entry.end() && found->is_number_integer() && found->get<long long>() == id)
            return &entry;
    }
    return nullptr;
}

nlohmann::json ProfileOperations::info(const ServiceQuery& query) const {
    const std::string id = query.value("id");
    // The lender's own id is kept out of this branch, so an entry under it in "borrowers" cannot
    // hide the lender's own information.
    if (!id.empty() && id != demoUserId_ && borrowers_.is_object() && borrowers_.contains(id)) {
        nlohmann::json reply = borrowers_[id];
        for (const char* list :
             {"provinceList", "cityList", "educationsList", "maritalsList", "housesList", "carList"}) {
            // Overwrites any list the borrower's record has of its own; one missing from info_
            // becomes an empty array.
            reply[list] = info_.value(list, nlohmann::json::array());
        }
        return ServiceReply::success(reply);
    }
    if (demoUserId_.empty() || id != demoUserId_) return notTheLender();
    nlohmann::json reply = info_;
    // Replaces whole top-level members: saved ones win and the others keep their loaded values.
    // Before the first save this adds nothing.
    reply.update(*saved_);
    return ServiceReply::success(reply);
}

nlohmann::json ProfileOperations::save(const ServiceQuery& query) const {
    if (demoUserId_.empty() || query.value("userId") != demoUserId_) return notTheLender();
    const auto age = shortWholeNumber(query.value("age"));
    if (!age || (*age != 0 && (*age < 18 || *age > 100))) return refused("请选择年龄");
    const auto sex = shortWholeNumber(query.value("sex"));
    // shortWholeNumber yields no negative numbers, so the upper bound alone limits this to 0, 1
    // and 2.
    if (!sex || *sex > 2) return refused("请选择性别");
    // 0 leaves a choice unset; any other id must be one the lists offer.
    auto choice = [this](const std::string& value, const std::string& list) -> std::optional<long long> {
        // "0" passes without a lookup, while "7" passes only if the list has an entry with id 7.
        const auto id = shortWholeNumber(value);
        if (!id || (*id != 0 && findEntry(list, *id) == nullptr)) return std::nullopt;
        return id;
    };
    const auto education = choice(query.value("higtestEdu"), "educationsList");
    // Tests whether there is a result, not its value, so an accepted 0 is not refused.
    if (!education) return refused("请选择文化程度");
    const auto marriage = choice(query.value("maritalStatus"), "maritalsList");
    if (!marriage) return refused("请选择婚姻情况");
    const auto city = choice(query.value("registedPlaceCity"), "cityList");
    if (!city) return refused("请选择户口所在地");
    const std::string address = query.value("familyAddress");
    if (isAllSpace(address)) return refused("请填写详细地址");

    // Nothing below refuses any more, so the shared object never holds part of a refused form.
    nlohmann::json& saved = *saved_;
    saved["age"] = *age;
    // 0 stores null instead of leaving the member out, so it also clears a sex saved earlier.
    saved["sex"] = *sex == 0 ? nlohmann::json(nullptr) : nlohmann::json(*sex == 1 ? "男" : "女");
    saved["higtestEdu"] = *education;
    saved["maritalStatus"] = *marriage;
    saved["registedPlaceCity"] = *city;
    // The province is taken from the city's entry and not from the request, so the two cannot
    // disagree. Without an entry, as for an unset city the list does not hold, it becomes 0.
    const nlohmann::json* cityEntry = findEntry("cityList", *city);
    saved["registedPlacePro"] = cityEntry ? cityEntry->value("province_id", 0LL) : 0LL;
    saved["familyAddress"] = address;
    saved["isAddBaseInfo"] = true;
    return ServiceReply::success({{"msg", "保存成功"}});
}

}  // namespace standin
