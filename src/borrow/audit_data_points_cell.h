#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A row of the audit-point list: the material's name with its points on a
// small red badge after it and the audit date at the right, the auditor's
// view below. The list fills it.
class AuditDataPointsCell : public kit::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "cellid";

    AuditDataPointsCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~AuditDataPointsCell() override;

    std::shared_ptr<kit::Label> DocumentNameLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::ImageView> backView;
    std::shared_ptr<kit::Label> scoreLabel;
    std::shared_ptr<kit::Label> resultLabel;
};

}  // namespace mw
