#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/net/error.h"

namespace mw {

// Fetches a portal address: a plain GET that ignores locally cached data and
// gives up after kTimeout seconds.
class XTDataLayer {
  public:
    static constexpr double kTimeout = 5.0;

    using Completion =
        std::function<void(const std::optional<std::string>& body, const std::optional<kit::Error>& error)>;

    // Waits on the calling thread. The body of a reply with a success status;
    // nothing for a transport failure, a time-out or an error status.
    static std::optional<std::string> shareNewsListDataWithURL(const std::string& address);
    // The same request on the background lane; `completion` runs there too,
    // with the body and the error as the request produced them.
    static void shareNewsListDataWithURL(const std::string& address, Completion completion);
};

}  // namespace mw
