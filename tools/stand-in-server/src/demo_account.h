#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fund_records.h"
#include "recharge_orders.h"
#include "security_checks.h"
#include "transfer_auctions.h"
#include "wire_cipher.h"

namespace standin {

// The demo lender and everything of the platform a run can change: balances,
// the bids with their progress, bank cards, messages, settings, the users who
// sign up and the passwords reset. Made fresh from the data files at every
// start and never written back. Not locked: the server runs one operation at
// a time against it.
class DemoAccount {
  public:
    // `account` is data/account.json, `bids` the bid catalogue
    // (data/bids.json), `transfers` the creditor rights on sale (none unless
    // given). Throws std::runtime_error naming what is missing.
    DemoAccount(const nlohmann::json& account, const nlohmann::json& bids, const WireCipher& cipher,
                TransferAuctions transfers = TransferAuctions());

    const std::string& loginName() const { return loginName_; }
    // The members of the login reply when `name`, exactly as typed, is the
    // demo login name or the mobile of a user registered in this run and
    // `cipherText` that user's password through the wire cipher (either letter
    // case): the profile with the balances as two-decimal text. nullopt when
    // refused.
    std::optional<nlohmann::json> loginMembers(const std::string& name, const std::string& cipherText) const;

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

    // Recharge orders opened and paid in this run (the records of recharges).
    RechargeOrders& rechargeOrders() { return rechargeOrders_; }
    const RechargeOrders& rechargeOrders() const { return rechargeOrders_; }
    // The recharge and withdrawal records (account.json's "rechargeRecords"
    // and "withdrawalRecords", none when absent); a settled recharge adds its own.
    FundRecords& fundRecords() { return fundRecords_; }
    // ---- Tenders made in this run, oldest first: "borrowId", "name",
    // "invest_amount", "time" ({"time": milliseconds}); operation 12 lists them.
    nlohmann::json& tenderRecords() { return tenderRecords_; }
    const nlohmann::json& tenderRecords() const { return tenderRecords_; }

    // ---- Creditor rights on sale and their auctions (data/transfers.json;
    // bids change them; the market, detail, records and favourites read them).
    TransferAuctions& transferAuctions() { return transferAuctions_; }
    const TransferAuctions& transferAuctions() const { return transferAuctions_; }

    // ---- The bound bank card
    // The one card bound to the demo lender, with the members the card list
    // sends ("card_id", "bank_name", "bankNo", "accountName"); none when
    // unbound. Starts as the default card of account.json's "cards".
    std::optional<nlohmann::json>& bankCard() { return bankCard_; }
    const std::optional<nlohmann::json>& bankCard() const { return bankCard_; }

    // ---- Real-name authentication: the demo lender's profile "realName" and
    // "idcard" (empty until authenticated), which the login reply carries.
    std::string realName() const;
    std::string idNumber() const;
    void setIdentity(const std::string& realName, const std::string& idNumber);

    // ---- VIP membership: the demo lender's profile "vipStatus", which the
    // login reply carries ("1" a VIP).
    void setVipStatus(const std::string& status);
    // ---- The safe phone: the demo lender's profile "mobile", which the login
    // reply carries; the phone change moves it.
    std::string safePhone() const { return demoMobile(); }
    void setSafePhone(const std::string& mobile);
    // ---- The verification steps passed lately (safety answers, SMS codes),
    // which the security changes that follow them require.
    SecurityChecks& securityChecks() { return securityChecks_; }
    const SecurityChecks& securityChecks() const { return securityChecks_; }
    // ---- The deal password: account.json's "dealPassword" through the wire
    // cipher (none when absent). Setting and changing it (103, 104) take it
    // here, and every operation that asks for it checks it here.
    bool hasDealPassword() const { return !dealPasswordCipher_.empty(); }
    // Whether `cipherText` (either letter case) is the deal password; never without one.
    bool isDealPassword(const std::string& cipherText) const;
    void setDealPasswordCipher(const std::string& cipherText);
    // ---- The avatar: the demo lender's profile "headImg" (an address under
    // the server), which the login reply carries.
    void setHeadImage(const std::string& address);

    // The code shown in captcha picture `randomId`; only the latest
    // kCaptchasKept pictures are remembered.
    static constexpr std::size_t kCaptchasKept = 32;
    void rememberCaptcha(const std::string& randomId, const std::string& code);
    std::optional<std::string> captchaCode(const std::string& randomId) const;

    // The code the demo's SMS gateway "sends" (account.json's "smsCode").
    const std::string& demoSmsCode() const { return demoSmsCode_; }
    // The latest code sent to `mobile` and not yet used up.
    void rememberSmsCode(const std::string& mobile, const std::string& code);
    std::optional<std::string> smsCode(const std::string& mobile) const;
    void forgetSmsCode(const std::string& mobile);

    // Whether `mobile` belongs to an account: the demo lender's profile
    // "mobile" or a user registered in this run.
    bool hasMobile(const std::string& mobile) const;
    // A new user whose login name is `mobile`, with the demo profile under
    // its own id and name, nothing verified and zero balances. `mobile` must
    // not belong to an account yet.
    void registerUser(const std::string& mobile, const std::string& passwordCipher);
    // Replaces the password of the account `mobile` belongs to; false when it
    // belongs to none.
    bool setPassword(const std::string& mobile, const std::string& passwordCipher);
    // A password reset allowed once the SMS code was verified; taking it uses
    // it up.
    void allowPasswordReset(const std::string& mobile);
    bool mayResetPassword(const std::string& mobile) const;
    void takePasswordReset(const std::string& mobile);

  private:
    struct RegisteredUser {
        std::string mobile;
        std::string passwordCipher;
        nlohmann::json profile;
    };
    static nlohmann::json withBalances(nlohmann::json profile, double accountAmount, double availableBalance);
    RegisteredUser* findRegistered(const std::string& mobile);
    const RegisteredUser* findRegistered(const std::string& mobile) const;
    std::string demoMobile() const;

    std::string loginName_;
    std::string passwordCipher_;
    std::string dealPasswordCipher_;
    nlohmann::json profile_;
    double accountAmount_ = 0;
    double availableBalance_ = 0;
    nlohmann::json bids_;
    nlohmann::json cards_;
    nlohmann::json messages_;
    nlohmann::json settings_;
    RechargeOrders rechargeOrders_;
    FundRecords fundRecords_;
    std::optional<nlohmann::json> bankCard_;
    nlohmann::json tenderRecords_ = nlohmann::json::array();
    TransferAuctions transferAuctions_;
    std::deque<std::pair<std::string, std::string>> captchas_;
    std::string demoSmsCode_;
    std::map<std::string, std::string> smsCodes_;
    std::vector<RegisteredUser> registered_;
    std::set<std::string> resetsAllowed_;
    SecurityChecks securityChecks_;
};

}  // namespace standin
