#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/net/parameters.h"
#include "user/user_info.h"

namespace mw {

// The login, as every login path speaks it: the request (operation 1), the
// reply read into a new current user, and what a login leaves remembered on
// the device. The paths differ only in which of these they use.

// The operation 1 request. `cipherPassword` is the password already through
// the wire cipher: the unlock paths send the stored cipher text as it is.
kit::Parameters loginRequestParameters(const std::string& name, const std::string& cipherPassword);
// The typed password as the login sends and remembers it (the wire cipher
// under the application's key).
std::string loginCipherText(const std::string& typedPassword);

// A successful operation 1 reply as a new current user.
//
// Texts the server sends are kept as they are, numbers as their "%@" text (an
// id sent as a number still identifies the user); a member that is missing,
// null or of another kind leaves its property as nothing. Picture paths become absolute
// addresses (imageAddress), the two amounts are read in double precision and
// written with two decimals ("0.00" when unreadable), and the e-mail and
// mobile flags follow the platform's yes/no reading of text and numbers.
std::shared_ptr<UserInfo> userInfoFromLoginReply(const kit::Value& reply);

// The operation 1 request of the unlock paths: the remembered account and the
// remembered password, which is stored as cipher text and goes as it is.
kit::Parameters unlockLoginParameters();

// How a login path treats the device type of the user it makes.
enum class LoginDeviceType { Set, LeftUnset };

// A successful login reply made the current user and announced: "update"
// (object: the user's name, none when the reply has none), then
// "loginSuccess". The unlock paths leave the device type unset.
std::shared_ptr<UserInfo> adoptLoginReply(const kit::Value& reply,
                                          LoginDeviceType deviceType = LoginDeviceType::Set);

// The remembered login names with `typedName` added at the end unless an
// entry equals it exactly (case-sensitive); stored, and returned.
std::vector<std::string> rememberLoginName(std::vector<std::string> names, const std::string& typedName);
// The remembered login after a successful one, in this order: the user's
// name, the account as typed, the password (loginCipherText of it: the clear
// text is never stored), the avatar address and the device type. Answers
// whether the secure store kept the password.
bool rememberLoginAccount(const std::string& typedName, const std::string& cipherPassword,
                          const UserInfo& user);
// What a password login remembers: the name list as stored now, extended,
// then the account as above.
void rememberLogin(const std::string& typedName, const std::string& cipherPassword, const UserInfo& user);

}  // namespace mw
