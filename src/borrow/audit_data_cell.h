#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A material row, 60 points high: the material's name with its validity word
// right after it (the list places it), an image view below, and the expiry at
// the right. On its own no list uses it; the audit list's row adds the status
// badge to it.
class AuditDataCell : public kit::TableViewCell {
  public:
    AuditDataCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~AuditDataCell() override;

    // The two bold names and the expiry's gray again, whatever a caller set.
    void layoutSubviews() override;

    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> validLabel;
    std::shared_ptr<kit::ImageView> stateView;
    std::shared_ptr<kit::Label> timeLabel;
};

}  // namespace mw
