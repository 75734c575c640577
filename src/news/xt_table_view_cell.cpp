/*
 * Shows one news record in a table row whose views are built once and reused. The constructor
 * creates the parts with empty frames, fillCellWithObject() only stores the record and asks for a
 * layout, and layoutSubviews() then sets both positions and contents. prepareForReuse() drops the
 * record and collapses the parts, so the row shows nothing until it is filled again. The record
 * held in object is the state that links these steps.
 */
#include "news/xt_table_view_cell.h"

#include "common/abbreviated_count.h"
#include "kit/widgets/image_loader.h"
#include "screen/ui_init_method.h"

namespace mw {

XTTableViewCell::XTTableViewCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    // The parts go into the cell's content view; their frames stay empty because the row's width
    // is only read at layout time.
    auto content = contentView();
    showImageView = kit::make<kit::ImageView>(kit::Rect());
    showImageView->contentMode = kit::ContentMode::ScaleToFill;
    content->addSubview(showImageView);

    titleLabel = UIInitLabel(kit::Rect(),
                             LabelLook{.font = kit::Font::boldSystemFont(13),
                                       .textColor = kit::Color::darkGrayColor(),
                                       .numberOfLines = 0,
                                       .lineBreak = kit::LineBreak::WordWrapping},
                             std::nullopt, content.get());
    timeLabel = UIInitLabel(
        kit::Rect(), LabelLook{.font = kit::Font::systemFont(11), .textColor = kit::Color::lightGrayColor()},
        std::nullopt, content.get());
    digestLabel = UIInitLabel(kit::Rect(),
                              LabelLook{.font = kit::Font::systemFont(12),
                                        .textColor = kit::Color::lightGrayColor(),
                                        .numberOfLines = 0,
                                        .lineBreak = kit::LineBreak::WordWrapping},
                              std::nullopt, content.get());
    replyCountLabel = UIInitLabel(kit::Rect(),
                                  LabelLook{.font = kit::Font::systemFont(11),
                                            .textColor = kit::Color::lightGrayColor(),
                                            .alignment = kit::TextAlignment::Right},
                                  std::nullopt, content.get());
}

XTTableViewCell::~XTTableViewCell() = default;

void XTTableViewCell::fillCellWithObject(std::shared_ptr<NewsObject> record) {
    object = std::move(record);
    // Nothing is drawn from the record here. Without this request a reused row could keep its
    // collapsed parts, since its size need not change.
    setNeedsLayout();
}

// The height does not depend on the record, because layoutSubviews() places the parts at fixed
// vertical positions.
double XTTableViewCell::rowHeightForObject(const NewsObject&) {
    return kRowHeight;
}

std::string XTTableViewCell::replyCount(const std::string& count) {
    return abbreviatedCount(count);
}

void XTTableViewCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // Without a record the parts keep the frames they have: empty ones in a new or recycled row.
    if (!object) return;
    const double width = bounds().width();
    // Each part is placed from its neighbour: the title 5 pt right of the
    // picture, the date under it, the digest under the title, the count under
    // the digest.
    showImageView->setFrame({13, 10, 75, 60});
    kit::ImageLoader::setImage(*showImageView, object->imageSRC, kPlaceholderImage);
    // Widths follow the row: at 320 pt the title is 217 wide and the digest 207, and the count
    // spans x = 227 to 297. A change of width therefore needs a new layout pass.
    titleLabel->setFrame({93, 5, width - 103, 40});
    titleLabel->setText(object->title);
    timeLabel->setFrame({18, 73, 75, 20});
    timeLabel->setText(object->timeStr);
    digestLabel->setFrame({93, 46, width - 113, 30});
    digestLabel->setText(object->digest);
    replyCountLabel->setFrame({width - 93, 77, 70, 20});
    replyCountLabel->setText("浏览数:" + replyCount(object->replyCount));
}

void XTTableViewCell::prepareForReuse() {
    kit::TableViewCell::prepareForReuse();
    // With the record gone, a layout pass before the next fill returns early and cannot bring back
    // the old contents.
    object.reset();
    // Clears the previous picture so that it does not appear under the next record's title.
    showImageView->image = nullptr;
    for (const auto& part :
         {std::static_pointer_cast<kit::View>(showImageView), std::static_pointer_cast<kit::View>(titleLabel),
          std::static_pointer_cast<kit::View>(timeLabel), std::static_pointer_cast<kit::View>(digestLabel),
          std::static_pointer_cast<kit::View>(replyCountLabel)}) {
        part->setFrame(kit::Rect());
    }
}

void XTTableViewCell::describeExtra(kit::Json& out) const {
    kit::TableViewCell::describeExtra(out);
    // A row without a record still reports the key, with an empty text.
    out["newsId"] = object ? object->newsId : std::string();
}

}  // namespace mw
