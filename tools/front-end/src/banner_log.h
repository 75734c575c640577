#pragma once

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
class BannerLog {
  public:
    static constexpr std::size_t kKept = NumberedLog::kKept;

    // Notes the banner the windows' dump shows at the end of a turn, unless it
    // is the one noted at the end of the last turn.
    void note(const kit::Json& windows);
    // The kept ones, oldest first: {"number", "text"}.
    kit::Json recent() const { return shown_.recent(); }

  private:
    NumberedLog shown_;
    // The text of the banner up at the last note.
    std::optional<std::string> up_;
};

}  // namespace frontend
