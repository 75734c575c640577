#pragma once

#include <string>

#include "common/base_vc.h"

namespace mw {

// The deal-password screen: sets the first deal password or changes the one
// set. Its form comes with the security work; until then it carries what its
// openers hand it and leaves through the base back button (a pushed screen pops).
class SetNewDealPassWordViewController : public BaseVC {
  public:
    // The opener's words for a screen it pushed (its back button pops).
    static constexpr const char* kPushedStatus = "正常设置";
    // The bidding screen's words: it presents the screen as the root of a
    // container of its own, so the base back button dismisses it.
    static constexpr const char* kAuctionStatus = "竞拍设置";

    ~SetNewDealPassWordViewController() override;

    void viewDidLoad() override;

    // Inputs, set before the push: whether a deal password exists already
    // (change it) or not (set the first one), and how the screen was opened.
    bool ispayPasswordStatus = false;
    std::string statuStr;
};

}  // namespace mw
