#pragma once

#include <memory>
#include <string>

#include "kit/ui/button.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A followed user's row, shared by the followed-users screen and the member
// pages' follow list: the round avatar, the name, a mail button under it and
// a grey "- 已关注" tag on the right. The screens fill the views and wire the
// button.
class AttentionUserCell : public kit::TableViewCell {
  public:
    static constexpr const char* kMailImage = "Loan_mail";
    static constexpr const char* kFollowedTag = "- 已关注";
    static constexpr double kTagWidth = 80;

    AttentionUserCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~AttentionUserCell() override;

    std::string className() const override { return "AttentionUserCell"; }
    // Keeps the tag grey after the table recolours the row.
    void layoutSubviews() override;

    std::shared_ptr<kit::ImageView> headImgView;
    std::shared_ptr<kit::Label> NameLabel;
    std::shared_ptr<kit::Button> mailBtn;
    std::shared_ptr<kit::View> bgView;
    std::shared_ptr<kit::Label> followedLabel;
};

}  // namespace mw
