#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/button.h"
#include "screen/plain_view_controller.h"

namespace mw {

// The audit state of the borrower's required materials, folded open under
// its section of a bid's detail. Empty until the opener adds the rows.
class MaterialAuditSubjectViewController : public PlainViewController {
  public:
    static constexpr double kRowSpacing = 35;
    // Tags of a row's button, state image and state label: this plus its index.
    static constexpr int kRowTagBase = 100;

    // One required material.
    struct Subject {
        std::string name;
        // "通过审核", "审核中", anything else counts as not passed.
        std::string auditStatus;
        // Nothing when the reply gave none: the picture cannot be seen.
        std::optional<std::string> imgpath;
        // The visibility flag as text; "0" hides the picture.
        std::string isVisible;
    };

    ~MaterialAuditSubjectViewController() override;

    void viewDidLoad() override;

    // Reframes the page to the rows and adds one row per subject; answers the
    // rows' picture buttons (tag 100 + index, taking touches only where a
    // picture can be seen) for the opener to wire.
    std::vector<std::shared_ptr<kit::Button>> addAuditRows(const std::vector<Subject>& subjects);

    void initView();
};

}  // namespace mw
