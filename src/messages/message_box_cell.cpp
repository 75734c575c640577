/*
 * Draws one message as a row whose height follows its text. The views are made once in init; a
 * record is only stored when handed over, and layoutSubviews copies it into the labels. The row
 * height and the text label's frame come from the same measure, so they agree.
 */
#include "messages/message_box_cell.h"

#include <algorithm>

#include "kit/ui/font.h"
#include "screen/string_size.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

MessageBoxCell::~MessageBoxCell() = default;

void MessageBoxCell::init() {
    auto content = contentView();
    statusV = kit::make<kit::View>(kit::Rect(13, 12, 12, 12));
    statusV->backgroundColor = kBrandRed;
    statusV->clipsToBounds = true;
    // Half of the 12-point side, which makes the square a round dot.
    statusV->layer.cornerRadius = 6;
    content->addSubview(statusV);

    titleName =
        UIInitLabel(kit::Rect(), LabelLook{.font = kit::Font::boldSystemFont(16), .background = std::nullopt},
                    std::nullopt, content.get());

    contentLabel = UIInitLabel(kit::Rect(),
                               LabelLook{.font = kit::Font::systemFont(12),
                                         .textColor = kit::Color::grayColor(),
                                         .numberOfLines = 0,
                                         .background = std::nullopt},
                               std::nullopt, content.get());

    timeLabel = UIInitLabel(kit::Rect(),
                            LabelLook{.font = kit::Font::boldSystemFont(14),
                                      .textColor = kit::Color::grayColor(),
                                      .alignment = kit::TextAlignment::Center,
                                      .background = std::nullopt},
                            std::nullopt, content.get());
}

void MessageBoxCell::fillCellWithObject(std::shared_ptr<const MessageBox> record) {
    object = std::move(record);
    // Needed for a reused cell: without a new layout pass it would go on showing the record
    // before.
    setNeedsLayout();
}

double MessageBoxCell::contentHeight(const std::string& content) {
    return std::min(StringSize::heightWithFont(content, kit::Font::boldSystemFont(12), kTextWidth),
                    kMeasureLimit);
}

double MessageBoxCell::rowHeight(const MessageBox& record) {
    const double height = contentHeight(record.content);
    // The text starts at 32, so adding 40 leaves 8 points below it: a text 50 high gives a row of
    // 90. One of 30 gives 70, so the height does not jump at the limit.
    return height < 30 ? 70 : height + 40;
}

void MessageBoxCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // A layout pass may come before a record does; the labels then stay unplaced.
    if (!object) return;
    const double width = bounds().width();
    titleName->setFrame(kit::Rect(35, 8, 200, 20));
    titleName->setText(object->titleName);
    timeLabel->setFrame(kit::Rect(width - 70, 8, 70, 20));
    timeLabel->setText(object->timeStr);
    contentLabel->setFrame(kit::Rect(35, 32, kTextWidth, contentHeight(object->content)));
    contentLabel->setText(object->content);
    statusV->hidden = object->status != MessageBox::kUnread;
}

void MessageBoxCell::describeExtra(kit::Json& out) const {
    kit::TableViewCell::describeExtra(out);
    out["unread"] = statusV && !statusV->hidden;
}

}  // namespace mw
