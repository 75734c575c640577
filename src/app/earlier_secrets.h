#pragma once

namespace mw {

// An earlier version kept the remembered password and the gesture code in the
// user defaults, enciphered with the key that ships with the client, which is
// as good as in the clear. At start-up they move to where this version keeps
// them (the password to the secure store, the gesture code as its hash) and
// the old entries are removed, even when the move fails: losing them costs one
// password login, keeping them would leave the secrets in the preferences.
void moveEarlierSecrets();

}  // namespace mw
