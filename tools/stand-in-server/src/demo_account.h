#pragma once

#include <cstddef>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "wire_cipher.h"

namespace standin {

// The demo lender and everything of the platform a run can change: balances,
// the bids with their progress, bank cards, messages, settings. Made fresh
// from the data files at every start and never written back. Not locked: the
// server runs one operation at a time against it.
class DemoAccount {
  public:
    // `account` is data/account.json, `bids` the bid catalogue
    // (data/bids.json). Throws std::runtime_error naming what is missing.
    DemoAccount(const nlohmann::json& account, const nlohmann::json& bids, const WireCipher& cipher);

    const std::string& loginName() const { return loginName_; }
    // Whether `name` is the login name, exactly as typed, and `cipherText` the
    // demo password through the wire cipher (either letter case).
    bool acceptsLogin(const std::string& name, const std::string& cipherText) const;
    // The members of a successful login reply: the profile with the balances
    // as two-decimal text.
    nlohmann::json loginMembers() const;

    double accountAmount() const { return accountAmount_; }
    double availableBalance() const { return availableBalance_; }
    void setBalances(double accountAmount, double availableBalance);

    // The bid list items, in catalogue order, as the lists send them.
    const nlohmann::json& bids() const { return bids_; }
    nlohmann::json& bids() { return bids_; }
    // The bid with this "id", or nullptr.
    nlohmann::json* findBid(const std::string& id);

    nlohmann::json& cards() { return cards_; }
    nlohmann::json& messages() { return messages_; }
    nlohmann::json& settings() { return settings_; }

    // The code shown in captcha picture `randomId`; only the latest
    // kCaptchasKept pictures are remembered.
    static constexpr std::size_t kCaptchasKept = 32;
    void rememberCaptcha(const std::string& randomId, const std::string& code);
    std::optional<std::string> captchaCode(const std::string& randomId) const;

  private:
    std::string loginName_;
    std::string passwordCipher_;
    nlohmann::json profile_;
    double accountAmount_ = 0;
    double availableBalance_ = 0;
    nlohmann::json bids_;
    nlohmann::json cards_;
    nlohmann::json messages_;
    nlohmann::json settings_;
    std::deque<std::pair<std::string, std::string>> captchas_;
};

}  // namespace standin
