#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "invest/pledge_info_vc_delegate.h"
#include "kit/ui/button.h"
#include "kit/ui/scroll_view.h"
#include "screen/base_vc.h"

namespace mw {

// A bid's pledge pictures as a horizontal strip of 60 × 60 thumbnails, 80 pt
// high; a tapped thumbnail goes to the delegate by the strip's kind.
class PledgeInfoVC : public BaseVC {
  public:
    static constexpr int kAttachments = 0;
    static constexpr int kInvestigations = 1;
    static constexpr double kStripHeight = 80;
    static constexpr double kThumbnailSpacing = 70;
    // Tags of a thumbnail and its button: this plus the index.
    static constexpr int kThumbnailTagBase = 100;

    PledgeInfoVC() = default;
    // The picture paths (relative to the server, or whole addresses) and the kind.
    PledgeInfoVC(std::vector<std::string> contentArr, int pledgeType);
    ~PledgeInfoVC() override;

    void viewDidLoad() override;

    std::vector<std::string> contentArr;
    // kAttachments or kInvestigations; with any other kind taps do nothing.
    int pledgeType = kAttachments;
    std::weak_ptr<PledgeInfoVCDelegate> delegate;
    std::shared_ptr<kit::ScrollView> imageScrollV;
    // Kept for an opener; nothing sets or calls it.
    std::function<void()> choosePledge;

    void createView();
    // Every thumbnail's tap.
    void btnClick(kit::Button& sender);
};

}  // namespace mw
