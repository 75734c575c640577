#pragma once

#include <functional>
#include <optional>

#include "kit/net/error.h"
#include "kit/widgets/share_service.h"

namespace kit {

// How a share ended; the numbers are the ones screens compare with.
enum class ShareState { Success = 1, Failure = 2, Cancel = 3 };

const char* toString(ShareState state);

// The end of one share, as its handler receives it.
struct ShareResult {
    ShareState state = ShareState::Cancel;
    // The service the user picked; none when the sheet itself was cancelled.
    std::optional<ShareService> service;
    // Set on failure only: the code and the description a screen shows.
    std::optional<Error> error;

    bool operator==(const ShareResult&) const = default;
};

// Receives the result of a share, once, on the main loop.
using ShareHandler = std::function<void(const ShareResult&)>;

}  // namespace kit
