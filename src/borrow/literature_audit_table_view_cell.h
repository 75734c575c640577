#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "borrow/audit_data_cell.h"
#include "kit/ui/label.h"

namespace mw {

// A row of the material audit list: the material row with the server's
// status word on a coloured badge below the name. The list fills the texts,
// places the validity word and chooses the badge's colour.
class LiteratureAuditTableViewCell : public AuditDataCell {
  public:
    static constexpr const char* kIdentifier = "cellid";

    LiteratureAuditTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~LiteratureAuditTableViewCell() override;

    // The badge's colour: 0, 3 and 4 red, 1 blue, 2 gray; any other value
    // leaves the colour it has.
    void setStatus(std::int64_t status);

    std::shared_ptr<kit::Label> stateLabel;
};

}  // namespace mw
