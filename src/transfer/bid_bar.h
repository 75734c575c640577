#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/view.h"
#include "kit/ui/view_controller.h"

namespace mw {

// The green "我要竞拍" bar along the bottom of a transfer's side pages.
class BidBar {
  public:
    static constexpr double kHeight = 44;
    static constexpr const char* kTitle = "我要竞拍";

    // Whether a page offers the bar: only to a signed-in user while the
    // auction is open (`outTimeNum` is 1 once its time ran out).
    static bool isOffered(std::int64_t outTimeNum);

    // A white bar at the foot of `view` holding the green button; the caller
    // wires the button.
    static std::shared_ptr<kit::Button> addTo(const std::shared_ptr<kit::View>& view);

    // The button's tap on `page`: the bidding screen for the transfer pushed
    // on the page's navigation, or the re-login prompt without a user.
    static void openBidding(const std::shared_ptr<kit::ViewController>& page, const std::string& creditorId);
};

}  // namespace mw
