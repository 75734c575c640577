#include "demo_account.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace standin {

namespace {

const nlohmann::json& member(const nlohmann::json& object, const char* key, nlohmann::json::value_t type) {
    const auto found = object.find(key);
    if (found == object.end() || found->type() != type) {
        throw std::runtime_error(std::string("account data: \"") + key +
                                 "\" is missing or of the wrong type");
    }
    return *found;
}

double amount(const nlohmann::json& balance, const char* key) {
    const auto found = balance.find(key);
    if (found == balance.end() || !found->is_number()) {
        throw std::runtime_error(std::string("account data: \"balance\" needs the number \"") + key + "\"");
    }
    return found->get<double>();
}

std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

DemoAccount::DemoAccount(const nlohmann::json& account, const nlohmann::json& bids,
                         const WireCipher& cipher) {
    using Type = nlohmann::json::value_t;
    if (!account.is_object()) throw std::runtime_error("account data: not a JSON object");
    loginName_ = member(account, "name", Type::string).get<std::string>();
    passwordCipher_ = cipher.encrypt(member(account, "password", Type::string).get<std::string>());
    profile_ = member(account, "profile", Type::object);
    const nlohmann::json& balance = member(account, "balance", Type::object);
    accountAmount_ = amount(balance, "accountAmount");
    availableBalance_ = amount(balance, "availableBalance");
    cards_ = member(account, "cards", Type::array);
    messages_ = member(account, "messages", Type::array);
    settings_ = member(account, "settings", Type::object);

    if (!bids.is_array()) throw std::runtime_error("bid data: not a JSON array");
    for (const auto& bid : bids) {
        if (!bid.is_object() || !bid.contains("id") || !bid["id"].is_string()) {
            throw std::runtime_error("bid data: every bid needs a text \"id\"");
        }
    }
    bids_ = bids;
}

bool DemoAccount::acceptsLogin(const std::string& name, const std::string& cipherText) const {
    return name == loginName_ && upper(cipherText) == passwordCipher_;
}

nlohmann::json DemoAccount::loginMembers() const {
    nlohmann::json members = profile_;
    members["accountAmount"] = twoDecimals(accountAmount_);
    members["availableBalance"] = twoDecimals(availableBalance_);
    return members;
}

void DemoAccount::setBalances(double accountAmount, double availableBalance) {
    accountAmount_ = accountAmount;
    availableBalance_ = availableBalance;
}

nlohmann::json* DemoAccount::findBid(const std::string& id) {
    for (auto& bid : bids_) {
        if (bid["id"] == id) return &bid;
    }
    return nullptr;
}

void DemoAccount::rememberCaptcha(const std::string& randomId, const std::string& code) {
    captchas_.emplace_back(randomId, code);
    while (captchas_.size() > kCaptchasKept) captchas_.pop_front();
}

std::optional<std::string> DemoAccount::captchaCode(const std::string& randomId) const {
    for (const auto& [id, code] : captchas_) {
        if (id == randomId) return code;
    }
    return std::nullopt;
}

}  // namespace standin
