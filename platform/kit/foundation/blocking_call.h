#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "kit/foundation/call_site.h"

namespace kit {

// A call that may hold its thread for as long as a disk, another thread, a
// process or a server takes: every such call of kit declares itself here, one
// scope around the whole call, before it blocks. On the main loop in a turn
// (MainLoopTurn) one is an error that names the call and the code that asked
// for it, whatever the machine's speed: a disk that answers a sync at once on
// this machine takes a second on a busy one, and a phone's screen would
// freeze for it. Work handed off the main loop (dispatchGlobalThen) blocks as
// it likes.
//
// A blocking call inside another (a durable write's sync and rename) is part
// of it: only the outermost is judged. What may still block on the main loop
// is listed, with why, in blocking_exceptions.cpp.
class BlockingCall {
  public:
    enum class Kind {
        FileAccess,     // a file opened, read or written, a folder read, made or removed
        FileSync,       // a file's content or a folder's entry flushed to the disk
        FileRename,     // a file renamed into place
        KeyDerivation,  // a key stretched out of a password or secret
        SecretService,  // the desktop's secret keeper asked over D-Bus
        Sleep,          // the thread put to sleep
        ThreadWait,     // a wait for another thread's work or end
        Network,        // a request answered before the call returns
        Process,        // another program started
    };

    BlockingCall(Kind kind, const char* call, const CallSite& caller);
    ~BlockingCall();
    BlockingCall(const BlockingCall&) = delete;
    BlockingCall& operator=(const BlockingCall&) = delete;

    // Where an error goes: "a blocking call on the main loop: fsync (a file
    // synced) asked for by src/net/change_ledger_file.cpp:242". The test
    // programs report a test failure; with none set, a debug build prints it
    // and aborts, and the release program only counts it. Empty: the default.
    using Report = std::function<void(const std::string& error)>;
    static void setReport(Report report);
    // The blocking calls made on the main loop so far (the exceptions left out).
    static std::size_t onMainLoop();

    static const char* name(Kind kind);
};

// Whether a blocking call of `kind` asked for by `caller` may run on the main
// loop (blocking_exceptions.cpp).
bool blockingCallExcepted(BlockingCall::Kind kind, const CallSite& caller);

}  // namespace kit
