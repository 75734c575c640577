#pragma once

#include <memory>
#include <string>

#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "news/news_object.h"

namespace mw {

// A news row: the picture at the left, the title beside it with the digest
// below, the date under the picture and the view count at the bottom right.
// The parts are laid out only while the cell holds a record.
class XTTableViewCell : public kit::TableViewCell {
  public:
    static constexpr const char* kPlaceholderImage = "news_image_default";
    static constexpr double kRowHeight = 95;

    XTTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~XTTableViewCell() override;

    std::string className() const override { return "XTTableViewCell"; }

    void fillCellWithObject(std::shared_ptr<NewsObject> record);
    static double rowHeightForObject(const NewsObject& record);
    // "浏览数:" shows this: the count as sent up to 9999, else in 万 with one decimal.
    static std::string replyCount(const std::string& count);

    void layoutSubviews() override;
    void prepareForReuse() override;
    void describeExtra(kit::Json& out) const override;

    std::shared_ptr<NewsObject> object;
    std::shared_ptr<kit::ImageView> showImageView;
    std::shared_ptr<kit::Label> titleLabel;
    std::shared_ptr<kit::Label> timeLabel;
    std::shared_ptr<kit::Label> digestLabel;
    std::shared_ptr<kit::Label> replyCountLabel;
};

}  // namespace mw
