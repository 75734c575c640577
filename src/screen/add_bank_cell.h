#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/text_field.h"

namespace mw {

// A two-part form row: the title on the left, the input on the right. The
// owning screen sets the title, the placeholder, the keyboard and the field's
// delegate, and reads the typed text.
class AddBankCell : public kit::TableViewCell {
  public:
    AddBankCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~AddBankCell() override;

    void init() { createView(); }
    void createView();

    std::shared_ptr<kit::Label> titleL;
    std::shared_ptr<kit::TextField> writeText;
};

}  // namespace mw
