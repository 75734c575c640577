#pragma once

namespace mw {

// Ends the session from an account-centre screen: the gesture code goes
// (only when someone is logged in, as its removal names the user), the
// remembered account and avatar are cleared, nobody is logged in any more and
// "update" lets the side menu redraw its header. The remembered name, the
// enciphered password and the remember flag stay, because the login's
// remember-password choice relies on them; "exitSuccess" is not posted, so no
// login screen comes up. The calling screen then closes itself.
void accountCentreLogOut();

// The index of the log-out alert's "确定" button, the one that logs out.
inline constexpr int kLogOutConfirmButton = 0;

}  // namespace mw
