#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/foundation/json.h"
#include "numbered_log.h"

namespace frontend {

// The banners the client has shown, numbered from 1 as they came. A banner is
// up for a fraction of a second (0.3 s and 0.06 s a character), which a busy
// page may spend between two drawings, so the published state carries the
// recent ones ("bannersShown"): a test asks what the phone said even after the
// banner has gone. The page draws none of this.
//
// A banner lies over everything, the lock too, and is no screen's: what a
// screen of the session said just before the lock came up ("删除成功") would
// still be up, and listed, under it. So while the client is locked, only the
// banners said since the lock came up are drawn and listed (the lock's own
// screens' words, which the person at the lock must read); once it is
// released, all of them are again.
class BannerLog {
  public:
    static constexpr std::size_t kKept = NumberedLog::kKept;

    // Notes the banner the windows' dump shows at the end of a turn, unless it
    // is the one noted at the end of the last turn. While `locked`, takes out
    // of the dump a banner said before the lock came up.
    void note(kit::Json& windows, bool locked);
    // The kept ones, oldest first: {"number", "text"}; while locked, only
    // those said since the lock came up.
    kit::Json recent() const { return shown_.recent(lockedAfter_.value_or(0)); }

  private:
    NumberedLog shown_;
    // The text of the banner up at the last note, and its number.
    std::optional<std::string> up_;
    std::uint64_t upNumber_ = 0;
    // While locked, the number of the last banner said before the lock came up.
    std::optional<std::uint64_t> lockedAfter_;
};

}  // namespace frontend
