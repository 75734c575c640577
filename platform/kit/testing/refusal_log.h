#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kit::testing {

// Every touch and key press the driver refused since the log was last
// cleared, one line each ("tap on UIButton \"提交\": covered by the keyboard").
// A test fixture clears it as a test starts and prints it when the test
// fails, so a failing step shows why the driver would not take it. Only the
// latest lines are kept, so a long-running driver (the browser front end's)
// does not pile them up.
class RefusalLog {
  public:
    static constexpr std::size_t kKept = 200;

    static void add(std::string line);
    static const std::vector<std::string>& lines();
    static void clear();
};

}  // namespace kit::testing
