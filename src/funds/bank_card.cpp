/*
 * Turns a reply's "userBanks" object into a BankCard, masking the number on the way so that the
 * card holds at most its last four characters.
 */
#include "funds/bank_card.h"

#include "kit/foundation/text.h"
#include "net/reply.h"

namespace mw {

namespace {
constexpr std::size_t kShownDigits = 4;
}

BankCard BankCard::fromUserBanks(const kit::Value& userBanks) {
    BankCard card;
    card.bankCardId = replyInt(userBanks["card_id"]);
    card.bankName = displayText(userBanks["bank_name"]);
    card.account = maskedNumber(displayText(userBanks["bankNo"]));
    card.accountName = displayText(userBanks["accountName"]);
    return card;
}

std::string BankCard::maskedNumber(const std::string& number) {
    const std::size_t length = kit::text::length16(number);
    // With 10 characters the tail starts at 6. The length test comes first because the unsigned 3
    // - 4 would wrap round.
    const std::string tail =
        length < kShownDigits ? number : kit::text::substringFrom16(number, length - kShownDigits);
    return "**** **** **** " + tail;
}

}  // namespace mw
