#include "user/app_default_util.h"

#include "kit/foundation/user_defaults.h"

namespace mw {

namespace {
constexpr const char* kRemeberUser = "RemeberUser";
constexpr const char* kFirstLancher = "FirstLancher";
constexpr const char* kUserName = "UserName";
constexpr const char* kAccount = "Account";
constexpr const char* kPassword = "Password";
constexpr const char* kNoPassword = "noPassword";
constexpr const char* kHeardImage = "HeardImage";
constexpr const char* kGesturesPassword = "GesturesPassword";
constexpr const char* kGestureFailures = "GestureFailures";
constexpr const char* kDeviceType = "deviceType";
constexpr const char* kAppImage = "appImage";
constexpr const char* kNameList = "NameList";

kit::UserDefaults& defaults() {
    return kit::UserDefaults::standard();
}

// The user defaults write every change through to disk, which is the
// store-then-synchronize each setter promises.
void setText(const char* key, const std::optional<std::string>& value) {
    if (value) {
        defaults().setString(key, *value);
    } else {
        defaults().remove(key);
    }
}

std::optional<std::string> storedText(const char* key) {
    return defaults().string(key);
}
}  // namespace

std::shared_ptr<AppDefaultUtil> AppDefaultUtil::sharedInstance() {
    // Made once, safely, whichever caller comes first.
    static const std::shared_ptr<AppDefaultUtil> instance = kit::make<AppDefaultUtil>();
    return instance;
}

void AppDefaultUtil::setRemeberUser(bool remember) {
    defaults().setBool(kRemeberUser, remember);
}
bool AppDefaultUtil::isRemeberUser() const {
    return defaults().boolValue(kRemeberUser);
}
void AppDefaultUtil::setFirstLancher(bool launched) {
    defaults().setBool(kFirstLancher, launched);
}
bool AppDefaultUtil::isFirstLancher() const {
    return defaults().boolValue(kFirstLancher);
}

void AppDefaultUtil::setDefaultUserName(const std::optional<std::string>& userName) {
    setText(kUserName, userName);
}
std::optional<std::string> AppDefaultUtil::getDefaultUserName() const {
    return storedText(kUserName);
}
void AppDefaultUtil::setDefaultAccount(const std::optional<std::string>& account) {
    setText(kAccount, account);
}
std::optional<std::string> AppDefaultUtil::getDefaultAccount() const {
    return storedText(kAccount);
}
void AppDefaultUtil::setDefaultUserPassword(const std::optional<std::string>& cipherText) {
    setText(kPassword, cipherText);
}
std::optional<std::string> AppDefaultUtil::getDefaultUserPassword() const {
    return storedText(kPassword);
}
void AppDefaultUtil::setDefaultUserNoPassword(const std::optional<std::string>& value) {
    setText(kNoPassword, value);
}
std::optional<std::string> AppDefaultUtil::getDefaultUserNoPassword() const {
    return storedText(kNoPassword);
}
void AppDefaultUtil::setDefaultHeaderImageUrl(const std::optional<std::string>& url) {
    setText(kHeardImage, url);
}
std::optional<std::string> AppDefaultUtil::getDefaultHeaderImageUrl() const {
    return storedText(kHeardImage);
}

void AppDefaultUtil::setGesturesPasswordWithAccount(const std::optional<std::string>& /*account*/,
                                                    const std::optional<std::string>& cipherText) {
    setText(kGesturesPassword, cipherText);
    defaults().remove(kGestureFailures);
}
std::optional<std::string> AppDefaultUtil::getGesturesPasswordWithAccount(
    const std::optional<std::string>& /*account*/) const {
    return getGesturesPassword();
}
std::optional<std::string> AppDefaultUtil::getGesturesPassword() const {
    return storedText(kGesturesPassword);
}
void AppDefaultUtil::removeGesturesPasswordWithAccount(const std::optional<std::string>& /*account*/) {
    defaults().remove(kGesturesPassword);
    defaults().remove(kGestureFailures);
}

bool AppDefaultUtil::isGestureUnlockOffered() const {
    for (const auto& value : {getDefaultAccount(), getDefaultUserPassword(), getGesturesPassword()}) {
        if (!value || value->empty()) return false;
    }
    return true;
}

int AppDefaultUtil::getGestureFailures() const {
    return static_cast<int>(defaults().integer(kGestureFailures));
}
bool AppDefaultUtil::setGestureFailures(int failures) {
    if (failures > 0) return defaults().setInteger(kGestureFailures, failures);
    return defaults().remove(kGestureFailures);
}

void AppDefaultUtil::clearRememberedLogin() {
    removeGesturesPasswordWithAccount(getDefaultUserName());
    setDefaultAccount("");
    setDefaultUserPassword("");
    setDefaultHeaderImageUrl("");
}

void AppDefaultUtil::setdeviceType(const std::optional<std::string>& deviceType) {
    setText(kDeviceType, deviceType);
}
std::optional<std::string> AppDefaultUtil::getdeviceType() const {
    return storedText(kDeviceType);
}
void AppDefaultUtil::setAppImage(const std::optional<std::string>& url) {
    setText(kAppImage, url);
}
std::optional<std::string> AppDefaultUtil::getAppImage() const {
    return storedText(kAppImage);
}

void AppDefaultUtil::setDefaultNameList(const std::optional<std::vector<std::string>>& names) {
    if (names) {
        defaults().setJson(kNameList, kit::Json(*names));
    } else {
        defaults().remove(kNameList);
    }
}

std::vector<std::string> AppDefaultUtil::getDefaultNameList() const {
    std::vector<std::string> names;
    const auto stored = defaults().json(kNameList);
    if (!stored || !stored->is_array()) return names;
    for (const auto& item : *stored) {
        if (item.is_string()) names.push_back(item.get<std::string>());
    }
    return names;
}

}  // namespace mw
