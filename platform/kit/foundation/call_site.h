#pragma once

namespace kit {

// Where a call was made, taken as a default argument so that it names the
// caller: the compilers' built-ins, which both give, where the standard
// library's source_location is not there for every compiler the project
// builds with.
struct CallSite {
    const char* file = "";
    unsigned line = 0;
    const char* function = "";

    static constexpr CallSite current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                      const char* function = __builtin_FUNCTION()) {
        return {file, line, function};
    }
};

}  // namespace kit
