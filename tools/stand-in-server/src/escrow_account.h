#pragma once

#include <string>

namespace standin {

// The demo lender's escrow account with the payment company: none at first;
// registered (or an existing one bound) by operation 169, which leaves it
// waiting for the user to confirm the authorisation page; bound once that is
// confirmed. Lives for one run, like the rest of the demo account.
class EscrowAccount {
  public:
    enum class State { None, Registered, Bound };

    State state() const { return state_; }
    // The account number, empty before registration.
    const std::string& number() const { return number_; }
    // When the authorisation was confirmed, as the server writes its clock;
    // empty before.
    const std::string& bindTime() const { return bindTime_; }

    // The state as operation 177 sends it: "" none, "0" registered, "1" bound.
    std::string bindStatus() const;

    // Only from State::None.
    void registerAs(const std::string& number);
    // Only from State::Registered; `timeText` becomes the bind time.
    void confirm(const std::string& timeText);

    // The number for an account the payment company opens now: "BF" and the
    // user id, zero-padded to nine digits, so eleven characters.
    static std::string newNumberFor(const std::string& userId);
    // The number as pages show it: the characters from the fourth to the
    // seventh replaced by "****" (the client masks it the same way).
    static std::string masked(const std::string& number);

  private:
    State state_ = State::None;
    std::string number_;
    std::string bindTime_;
};

}  // namespace standin
