#pragma once

#include <string>

#include "escrow_account.h"

namespace standin {

// The pages of the escrow authorisation, as the payment company's
// authorisation screen would show them inside the client: the form that asks
// the user to confirm, and the answers to a confirmation. Everything taken
// from a request is escaped before it goes into a page.
class AuthorizationPage {
  public:
    // Where the form sends its confirmation (a form POST of "userId").
    static constexpr const char* kConfirmPath = "/authorization/confirm";

    // The form for `userId`, whose escrow account `escrow` is registered.
    static std::string form(const std::string& userId, const EscrowAccount& escrow);
    // The answer once the account is bound (also to a second confirmation).
    static std::string bound(const EscrowAccount& escrow);
    // A short page with a heading and one line.
    static std::string notice(const std::string& heading, const std::string& line);

    // `text` safe inside an element and inside a quoted attribute.
    static std::string escaped(const std::string& text);
};

}  // namespace standin
