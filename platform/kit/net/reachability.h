#pragma once

#include <optional>
#include <string>

namespace kit {

// The synchronous reachability probe. There is no radio to ask: the answer
// comes from a process-wide switch that the application leaves on and tests
// (and the browser front end) turn off to play a phone without network.
class Reachability {
  public:
    enum Flag : unsigned {
        TransientConnection = 1u << 0,
        Reachable = 1u << 1,
        ConnectionRequired = 1u << 2,
    };

    explicit Reachability(std::string hostName) : hostName_(std::move(hostName)) {}

    const std::string& hostName() const { return hostName_; }
    // The probe's flags, read at once; nullopt when they cannot be read.
    std::optional<unsigned> flags() const;

    // Posted on the default notification center when the switch turns the
    // network back on: what waited for it may go now.
    static constexpr const char* kReturnedNotification = "kit.NetworkReturned";

    static void setNetworkAvailable(bool available);
    static bool networkAvailable();

  private:
    std::string hostName_;
};

}  // namespace kit
