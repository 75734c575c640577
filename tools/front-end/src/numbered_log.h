#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "kit/foundation/json.h"

namespace frontend {

// Things that come and go between two of the page's drawings (a banner, a
// blocking call on the main loop), numbered from 1 as they came, the latest
// kept: the published state lists them so that a run asks after them later,
// and counts only the ones past a number it saw.
class NumberedLog {
  public:
    static constexpr std::size_t kKept = 20;

    // Keeps {"number": the next number, `member`: `text`}.
    void add(const std::string& member, const std::string& text);
    // The kept ones numbered past `after`, oldest first.
    kit::Json recent(std::uint64_t after = 0) const;
    // The number of the last one added; 0 before any.
    std::uint64_t count() const { return count_; }

  private:
    std::deque<kit::Json> kept_;
    std::uint64_t count_ = 0;
};

}  // namespace frontend
