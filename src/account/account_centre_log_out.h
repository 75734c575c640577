#pragma once

namespace mw {

// Ends the session from an account-centre screen: the gesture code goes
// (only when someone is logged in, as its removal names the user), the
// remembered account, enciphered password and avatar are cleared (the
// cipher's key ships with the client, so a kept cipher text is the password),
// nobody is logged in any more and "update" lets the side menu redraw its
// header. The remembered name and the remember flag stay for the next login
// form; "exitSuccess" is not posted, so no login screen comes up. The calling
// screen then closes itself.
void accountCentreLogOut();

// The index of the log-out alert's "确定" button, the one that logs out.
inline constexpr int kLogOutConfirmButton = 0;

}  // namespace mw
