/*
 * Takes one account through None, Registered and Bound in that order, throwing std::logic_error
 * when a step comes out of turn, so callers look at state() first.
 */
#include "escrow_account.h"

#include <cstdio>
#include <stdexcept>

namespace standin {

std::string EscrowAccount::bindStatus() const {
    switch (state_) {
        case State::None:
            return "";
        case State::Registered:
            return "0";
        case State::Bound:
            return "1";
    }
    return "";
}

void EscrowAccount::registerAs(const std::string& number) {
    if (state_ != State::None) throw std::logic_error("the escrow account is registered already");
    number_ = number;
    state_ = State::Registered;
}

void EscrowAccount::confirm(const std::string& timeText) {
    if (state_ != State::Registered) throw std::logic_error("no escrow account waits for authorisation");
    bindTime_ = timeText;
    state_ = State::Bound;
}

std::string EscrowAccount::newNumberFor(const std::string& userId) {
    std::string digits = userId;
    // User "42" gets "BF000000042"; an id longer than nine characters is kept whole.
    if (digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
    return "BF" + digits;
}

std::string EscrowAccount::masked(const std::string& number) {
    // Seven characters or fewer come back unmasked. "BF000000042" becomes "BF0****0042".
    if (number.size() <= 7) return number;
    return number.substr(0, 3) + "****" + number.substr(7);
}

}  // namespace standin
