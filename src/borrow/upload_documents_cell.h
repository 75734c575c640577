#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// One audit subject of an over-limit application: its name, a state badge
// and the button that uploads its photo. Each screen fills the row and sets
// the badge's colour itself; the details screen removes the button.
class UploadDocumentsCell : public kit::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "cellid";
    static constexpr const char* kUploadImage = "upload _documents_btn";

    UploadDocumentsCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~UploadDocumentsCell() override;

    std::shared_ptr<kit::Label> NameLabel;
    std::shared_ptr<kit::Label> stateLabel;
    std::shared_ptr<kit::Button> uploadBtn;
};

}  // namespace mw
