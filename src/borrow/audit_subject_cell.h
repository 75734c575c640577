#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "kit/widgets/check_box.h"

namespace mw {

// One audit subject in the picker: the box that ticks it at the left, its
// name over its kind badge, its fee badge at the top right and what it asks
// for on the lower line. The screen fills the texts and the box's state.
class AuditSubjectCell : public kit::TableViewCell {
  public:
    AuditSubjectCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~AuditSubjectCell() override;

    std::shared_ptr<kit::Label> nameLabel;
    std::shared_ptr<kit::Label> imgLabel;
    std::shared_ptr<kit::Label> depictLabel;
    std::shared_ptr<kit::Label> payLabel;
    std::shared_ptr<kit::CheckBox> checkBox;
};

}  // namespace mw
