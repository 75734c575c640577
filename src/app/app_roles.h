#pragma once

namespace mw {

// Installs the application's session, navigator and screen factory (one
// each, for the whole process) and wires the change ledger to them: what
// AppDelegate does as it is made, and what a test does for the screens it
// shows the application's way without making one.
void installAppRoles();
// Has the change ledger ask the installed session who is signed in, speak in
// the screen floor's banners and alerts, and hold what it tells while an
// unlock is up; part of installAppRoles().
void wireChangeLedger();
// Whether the ledger of changes may tell an outcome now, as wireChangeLedger
// has it ask: only where the person sees it, so not in the background, nor
// while a lock is up, nor while a login's gesture set-up is in front.
bool ledgerMayTell();

}  // namespace mw
