/*
 * Holds the changeable state of one run: the demo lender's profile, balances and passwords, the
 * bids, and the users who sign up. The constructor checks the account and bid data and throws
 * before the object exists, so later methods can count on their form. Passwords are kept as
 * wire-cipher text and compared with the incoming text in upper case. The lender's phone lives
 * only in the profile, so moving it at once changes which number hasMobile and setPassword take as
 * the lender's. Captchas, SMS codes and reset permissions are looked up without being used up; SMS
 * codes and permissions go only through their own removal calls.
 */
#include "demo_account.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "value_text.h"

namespace standin {

namespace {

// The type must match exactly, so this suits text, objects and arrays. The result refers into
// object and is valid only as long as that is.
const nlohmann::json& member(const nlohmann::json& object, const char* key, nlohmann::json::value_t type) {
    const auto found = object.find(key);
    if (found == object.end() || found->type() != type) {
        throw std::runtime_error(std::string("account data: \"") + key +
                                 "\" is missing or of the wrong type");
    }
    return *found;
}

// Numbers need is_number rather than one exact type, because JSON 100 parses as an unsigned
// integer and 100.50 as a float.
double amount(const nlohmann::json& balance, const char* key) {
    const auto found = balance.find(key);
    if (found == balance.end() || !found->is_number()) {
        throw std::runtime_error(std::string("account data: \"balance\" needs the number \"") + key + "\"");
    }
    return found->get<double>();
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The default card of the "cards" list as the card list sends it, in its
// holder's name.
std::optional<nlohmann::json> boundCard(const nlohmann::json& cards) {
    for (const auto& card : cards) {
        // "isDefault" must be the text "1". The first such card wins, and entries that are not
        // objects are passed over.
        if (!card.is_object() || card.value("isDefault", "") != "1") continue;
        const std::string id = card.value("id", "");
        // The id changes from text to number here: "17" becomes 17, while text that does not start
        // with a number becomes 0.
        return nlohmann::json{{"card_id", std::strtoll(id.c_str(), nullptr, 10)},
                              {"bank_name", card.value("bankName", "")},
                              {"bankNo", card.value("cardNo", "")},
                              {"accountName", card.value("accountName", "")}};
    }
    return std::nullopt;
}

}  // namespace

DemoAccount::DemoAccount(const nlohmann::json& account, const nlohmann::json& bids, const WireCipher& cipher,
                         TransferAuctions transfers)
    : transferAuctions_(std::move(transfers)) {
    using Type = nlohmann::json::value_t;
    if (!account.is_object()) throw std::runtime_error("account data: not a JSON object");
    loginName_ = member(account, "name", Type::string).get<std::string>();
    passwordCipher_ = cipher.encrypt(member(account, "password", Type::string).get<std::string>());
    profile_ = member(account, "profile", Type::object);
    // The deal password is optional: when it is absent or not text the cipher stays empty, which
    // hasDealPassword reads as having none.
    if (const auto deal = account.find("dealPassword"); deal != account.end() && deal->is_string())
        dealPasswordCipher_ = upper(cipher.encrypt(deal->get<std::string>()));
    const nlohmann::json& balance = member(account, "balance", Type::object);
    accountAmount_ = amount(balance, "accountAmount");
    availableBalance_ = amount(balance, "availableBalance");
    cards_ = member(account, "cards", Type::array);
    bankCard_ = boundCard(cards_);
    messages_ = member(account, "messages", Type::array);
    settings_ = member(account, "settings", Type::object);
    fundRecords_ = FundRecords(account.value("rechargeRecords", nlohmann::json::array()),
                               account.value("withdrawalRecords", nlohmann::json::array()));
    demoSmsCode_ = member(account, "smsCode", Type::string).get<std::string>();
    if (demoSmsCode_.empty()) throw std::runtime_error("account data: \"smsCode\" is empty");

    if (!bids.is_array()) throw std::runtime_error("bid data: not a JSON array");
    for (const auto& bid : bids) {
        // The order of the tests matters: a const lookup with [] needs the key to be present, so
        // contains has to come first. findBid relies on the result and reads "id" without
        // checking.
        if (!bid.is_object() || !bid.contains("id") || !bid["id"].is_string()) {
            throw std::runtime_error("bid data: every bid needs a text \"id\"");
        }
    }
    bids_ = bids;
}

std::optional<nlohmann::json> DemoAccount::loginMembers(const std::string& name,
                                                        const std::string& cipherText) const {
    if (name == loginName_) {
        // A wrong password under the demo login name is refused at once, without looking among the
        // registered users.
        if (upper(cipherText) != passwordCipher_) return std::nullopt;
        return withBalances(profile_, accountAmount_, availableBalance_);
    }
    const RegisteredUser* user = findRegistered(name);
    if (user == nullptr || upper(cipherText) != user->passwordCipher) return std::nullopt;
    return withBalances(user->profile, 0, 0);
}

// The profile comes in by value, so the balance texts go into the reply's copy and not into the
// stored profile.
nlohmann::json DemoAccount::withBalances(nlohmann::json profile, double accountAmount,
                                         double availableBalance) {
    profile["accountAmount"] = twoDecimals(accountAmount);
    profile["availableBalance"] = twoDecimals(availableBalance);
    return profile;
}

// Takes the new totals, not differences, and does not check them.
void DemoAccount::setBalances(double accountAmount, double availableBalance) {
    accountAmount_ = accountAmount;
    availableBalance_ = availableBalance;
}

// The pointer leads into the live bid list, so a change through it shows in the lists at once.
// Adding or removing bids can leave it dangling.
nlohmann::json* DemoAccount::findBid(const std::string& id) {
    for (auto& bid : bids_) {
        if (bid["id"] == id) return &bid;
    }
    return nullptr;
}

// Gives empty text when the member is absent or not text, so callers need not tell these from a
// lender not yet authenticated.
std::string DemoAccount::realName() const {
    const auto found = profile_.find("realName");
    return found != profile_.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string DemoAccount::idNumber() const {
    const auto found = profile_.find("idcard");
    return found != profile_.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void DemoAccount::setHeadImage(const std::string& address) {
    profile_["headImg"] = address;
}

void DemoAccount::setIdentity(const std::string& realName, const std::string& idNumber) {
    profile_["realName"] = realName;
    profile_["idcard"] = idNumber;
}

void DemoAccount::setVipStatus(const std::string& status) {
    profile_["vipStatus"] = status;
}

void DemoAccount::setSafePhone(const std::string& mobile) {
    profile_["mobile"] = mobile;
}

void DemoAccount::rememberCaptcha(const std::string& randomId, const std::string& code) {
    // The new picture is added before the oldest are dropped, so the 33rd pushes out the first. An
    // id dropped this way then looks the same as an unknown one.
    captchas_.emplace_back(randomId, code);
    while (captchas_.size() > kCaptchasKept) captchas_.pop_front();
}

std::optional<std::string> DemoAccount::captchaCode(const std::string& randomId) const {
    for (const auto& [id, code] : captchas_) {
        if (id == randomId) return code;
    }
    return std::nullopt;
}

void DemoAccount::rememberSmsCode(const std::string& mobile, const std::string& code) {
    // A second code for the same phone replaces the first, which stops working.
    smsCodes_[mobile] = code;
}

std::optional<std::string> DemoAccount::smsCode(const std::string& mobile) const {
    const auto found = smsCodes_.find(mobile);
    if (found == smsCodes_.end()) return std::nullopt;
    return found->second;
}

// To be called once a code has been accepted, since smsCode leaves it in place. A phone without a
// code is no error.
void DemoAccount::forgetSmsCode(const std::string& mobile) {
    smsCodes_.erase(mobile);
}

std::string DemoAccount::demoMobile() const {
    const auto found = profile_.find("mobile");
    return found != profile_.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The pointer is good only until the next registerUser, which may move the vector's elements.
DemoAccount::RegisteredUser* DemoAccount::findRegistered(const std::string& mobile) {
    for (auto& user : registered_) {
        if (user.mobile == mobile) return &user;
    }
    return nullptr;
}

const DemoAccount::RegisteredUser* DemoAccount::findRegistered(const std::string& mobile) const {
    for (const auto& user : registered_) {
        if (user.mobile == mobile) return &user;
    }
    return nullptr;
}

bool DemoAccount::hasMobile(const std::string& mobile) const {
    // Empty text is ruled out first because demoMobile is empty when the profile has no phone, and
    // the two would compare equal.
    return !mobile.empty() && (mobile == demoMobile() || findRegistered(mobile) != nullptr);
}

void DemoAccount::registerUser(const std::string& mobile, const std::string& passwordCipher) {
    // Starts from the lender's profile as it is now, so members not overwritten below, such as a
    // changed "headImg", carry over. The id comes from the number of users so far: 20001 for the
    // first, 20002 for the second.
    nlohmann::json profile = profile_;
    // Ids of the run's own users start well apart from the demo lender's.
    profile["id"] = std::to_string(20001 + registered_.size());
    profile["username"] = mobile;
    profile["mobile"] = mobile;
    profile["hasMobile"] = "1";
    profile["hasEmail"] = "0";
    profile["vipStatus"] = "0";
    profile["realName"] = "";
    profile["idcard"] = "";
    profile["creditLimit"] = "0.00";
    // Stored in upper case because loginMembers raises only the incoming text before comparing.
    registered_.push_back({mobile, upper(passwordCipher), std::move(profile)});
}

bool DemoAccount::setPassword(const std::string& mobile, const std::string& passwordCipher) {
    // Without this, an empty phone would match a lender whose profile has none and replace that
    // password.
    if (mobile.empty()) return false;
    if (mobile == demoMobile()) {
        passwordCipher_ = upper(passwordCipher);
        return true;
    }
    RegisteredUser* user = findRegistered(mobile);
    if (user == nullptr) return false;
    user->passwordCipher = upper(passwordCipher);
    return true;
}

void DemoAccount::allowPasswordReset(const std::string& mobile) {
    // Permissions form a set, so allowing the same phone twice still gives a single reset.
    resetsAllowed_.insert(mobile);
}

bool DemoAccount::mayResetPassword(const std::string& mobile) const {
    return resetsAllowed_.contains(mobile);
}

void DemoAccount::takePasswordReset(const std::string& mobile) {
    resetsAllowed_.erase(mobile);
}

bool DemoAccount::isDealPassword(const std::string& cipherText) const {
    // The first test keeps an empty text from matching the empty cipher that stands for having no
    // deal password.
    return hasDealPassword() && upper(cipherText) == dealPasswordCipher_;
}

void DemoAccount::setDealPasswordCipher(const std::string& cipherText) {
    // Raised to upper case to suit the comparison in isDealPassword. Storing empty text would
    // leave the lender without a deal password.
    dealPasswordCipher_ = upper(cipherText);
}

}  // namespace standin
