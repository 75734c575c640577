#include "kit/foundation/blocking_call.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "kit/foundation/main_loop_turn.h"

namespace kit {
namespace {

// How deep the calling thread is in blocking calls: only the outermost is judged.
thread_local int depth = 0;
std::atomic<std::size_t> onMainLoopCount{0};

// Never destroyed: a call may be made while statics are torn down.
BlockingCall::Report& report() {
    static auto* const current = new BlockingCall::Report;
    return *current;
}

// The caller's file from the project's folder on, so that a message reads the
// same in every checkout.
std::string_view shortFile(std::string_view file) {
    constexpr std::string_view kProject = MW_SOURCE_DIR;
    if (file.starts_with(kProject)) file.remove_prefix(kProject.size());
    return file;
}

}  // namespace

BlockingCall::BlockingCall(Kind kind, const char* call, const CallSite& caller) {
    const bool outermost = depth++ == 0;
    if (!outermost || !MainLoopTurn::inTurn() || blockingCallExcepted(kind, caller)) return;
    onMainLoopCount.fetch_add(1, std::memory_order_relaxed);
    const std::string error = std::string("a blocking call on the main loop: ") + call + " (" + name(kind) +
                              ") asked for by " + std::string(shortFile(caller.file)) + ":" +
                              std::to_string(caller.line) + " in " + caller.function;
    if (const Report& current = report()) {
        current(error);
        return;
    }
#ifndef NDEBUG
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
#endif
}

BlockingCall::~BlockingCall() {
    --depth;
}

void BlockingCall::setReport(Report current) {
    report() = std::move(current);
}

std::size_t BlockingCall::onMainLoop() {
    return onMainLoopCount.load(std::memory_order_relaxed);
}

const char* BlockingCall::name(Kind kind) {
    switch (kind) {
        case Kind::FileAccess:
            return "a file read or written";
        case Kind::FileSync:
            return "a file synced";
        case Kind::FileRename:
            return "a file renamed";
        case Kind::KeyDerivation:
            return "a key derived";
        case Kind::SecretService:
            return "the secret keeper asked";
        case Kind::Sleep:
            return "a sleep";
        case Kind::ThreadWait:
            return "a wait for another thread";
        case Kind::Network:
            return "a request waited for";
        case Kind::Process:
            return "a program started";
    }
    return "";
}

}  // namespace kit
