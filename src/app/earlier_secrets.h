#pragma once

namespace mw {

// An earlier version kept the remembered password and the gesture code in the
// user defaults, enciphered with the key that ships with the client, which is
// as good as in the clear. At the first start of an install that has no secure
// store yet the password moves to the store; the gesture code is dropped (the
// next password login offers a new setup). The move is recorded in the store,
// and at every start the old entries are removed unread, even when the move
// failed: losing them costs one password login, keeping them would leave the
// secrets in the preferences, and reading them later would take whatever
// someone wrote there.
void moveEarlierSecrets();

}  // namespace mw
