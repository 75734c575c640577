#pragma once

#include <any>
#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// The row of one referred member: name at the left, join day at the right and
// a green badge under the name. The record is shown at layout, and only when
// it is a Member. The badge reads "有效" whatever the member's state: the list
// has never told active and inactive members apart on the row.
class MemberTableViewCell : public kit::TableViewCell {
  public:
    static constexpr const char* kBadgeText = "有效";

    MemberTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~MemberTableViewCell() override;

    // Lays the labels on the cell itself, sized from the cell's width now.
    void init();

    // Keeps the record for the next layout.
    void fillCellWithObject(std::any record);
    void layoutSubviews() override;

    std::any object;
    std::shared_ptr<kit::Label> name;
    std::shared_ptr<kit::Label> dateTime;
    std::shared_ptr<kit::Label> youxiao;
};

}  // namespace mw
