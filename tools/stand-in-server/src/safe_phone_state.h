#pragma once

#include <chrono>
#include <optional>

namespace standin {

// What the server remembers of a safe-phone change under way: when the demo
// lender last proved to hold the current number (operation 175). The change
// itself (171) carries no proof of that step, so the server accepts it only
// within kProofLasts of the proof, once. Lives for one run.
class SafePhoneState {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    static constexpr std::chrono::minutes kProofLasts{10};

    // The current number was proved at `moment`.
    void proved(TimePoint moment) { provedAt_ = moment; }
    // Whether a proof is recent enough at `now` for the number to move.
    bool mayChange(TimePoint now) const;
    // The number moved: the proof is used up.
    void changed() { provedAt_.reset(); }

  private:
    std::optional<TimePoint> provedAt_;
};

}  // namespace standin
