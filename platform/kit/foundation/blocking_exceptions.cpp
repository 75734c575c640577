// What may block on the main loop, and why. Each entry is a kind of blocking
// call and the source file that asks for it; anything else is an error
// (BlockingCall).
#include <array>
#include <string_view>

#include "kit/foundation/blocking_call.h"

namespace kit {
namespace {

struct Exception {
    BlockingCall::Kind kind;
    std::string_view callerFile;  // the end of the caller's path
    std::string_view why;
    // Part of the calling function's name, where only one function of the
    // file may; empty: any.
    std::string_view callerFunction = {};
};

using Kind = BlockingCall::Kind;

// Each read once and kept, or small and never synced: what a phone's own
// flash answers before the next frame. The rest are debts, named so: the
// secure store asked by flows that need its answer before they go on (the
// launch's choice of first screen, a login's "kept or not"); moving them off
// the loop changes the order of those flows.
constexpr std::array kExceptions{
    Exception{Kind::FileAccess, "kit/foundation/bundle.cpp",
              "the program's own resources (settings, tables), read-only files of its bundle, read once "
              "each and kept"},
    Exception{Kind::FileAccess, "kit/ui/font_book.cpp", "the fonts table, read once at the first text"},
    Exception{Kind::FileAccess, "kit/ui/font_face.cpp", "a font file, opened once at its first use and kept"},
    Exception{Kind::FileAccess, "kit/ui/image.cpp",
              "a picture of the album's stand-in library, read as the album shows it (a phone's photo "
              "picker hands over pictures in memory)"},
    Exception{Kind::FileAccess, "kit/foundation/user_defaults.cpp",
              "the defaults, a small file read once into memory at their first use (the launch)"},
    Exception{Kind::FileRename, "kit/foundation/user_defaults.cpp",
              "the defaults: a small file written aside and renamed into place, never synced, so the "
              "write ends in the page cache"},
    Exception{Kind::FileAccess, "src/net/change_ledger_file.cpp",
              "the ledger of changes, read once (at most 4 MiB) when it is first asked; its writes and "
              "syncs run aside",
              "load"},
    Exception{Kind::SecretService, "src/user/app_default_util.cpp",
              "a debt: the remembered login and gesture, asked of the secure store as the lock and login "
              "screens draw and answer"},
    Exception{Kind::SecretService, "src/app/earlier_secrets.cpp",
              "a debt: secrets an earlier version kept in the defaults, moved into the secure store once "
              "at launch"},
    Exception{Kind::SecretService, "src/app/app_delegate.cpp",
              "a debt: the secure store's state, asked once at launch before the first screen"},
    Exception{Kind::Sleep, "src/app/app_delegate.cpp",
              "the launch picture's pause, before the window exists: nothing can be touched or answered "
              "yet"},
};

}  // namespace

bool blockingCallExcepted(BlockingCall::Kind kind, const CallSite& caller) {
    const std::string_view file(caller.file);
    const std::string_view function(caller.function);
    for (const Exception& exception : kExceptions)
        if (exception.kind == kind && file.ends_with(exception.callerFile) &&
            function.find(exception.callerFunction) != std::string_view::npos)
            return true;
    return false;
}

}  // namespace kit
