/*
 * Lays out one row of the applications list once, at construction, from the screen's width rather
 * than from the cell's own bounds. The labels and the picture start empty, and the list's data
 * source writes them each time it hands the row out.
 */
#include "borrow/apply_record_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kRecordLeft = 15;
constexpr double kRecordTimeWidth = 90;
constexpr double kMoreWidth = 16;
constexpr double kMoreHeight = 9;

}  // namespace

ApplyRecordCell::ApplyRecordCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    const double width = mainScreenSize().width;
    const auto content = contentView();
    const kit::Color grey = kit::Color::grayColor();

    moneyLabel = UIInitLabel(kit::Rect(kRecordLeft, 8, width / 2, 20),
                             LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = grey},
                             std::nullopt, content.get());
    stateImg = kit::make<kit::ImageView>(kit::Rect(kRecordLeft, 32, 40, 20));
    content->addSubview(stateImg);
    // Placed from the right edge so that a gap of 15 stays before the arrow: on a width of 320 the
    // date starts at 320 - 90 - 30 - 16 = 184 and ends at 274, and the arrow starts at 289.
    timeLabel = UIInitLabel(
        kit::Rect(width - kRecordTimeWidth - 2 * kRecordLeft - kMoreWidth, 8, kRecordTimeWidth, 20),
        LabelLook{
            .font = kit::Font::boldSystemFont(12), .textColor = grey, .alignment = kit::TextAlignment::Right},
        std::nullopt, content.get());

    moreBtn = kit::Button::withType(kit::ButtonType::Custom);
    const auto arrow = kit::Image::named("cell_more_btn");
    moreBtn->setImage(arrow, kit::ControlState::Normal);
    moreBtn->setImage(arrow, kit::ControlState::Highlighted);
    // Centred by hand in a height of 60, which gives a top of 25.5; another row height needs this
    // number changed too.
    moreBtn->setFrame(
        kit::Rect(width - kRecordLeft - kMoreWidth, (60 - kMoreHeight) / 2, kMoreWidth, kMoreHeight));
    // It has no action of its own: a finger on it opens the row, as anywhere
    // else on the row.
    moreBtn->userInteractionEnabled = false;
    content->addSubview(moreBtn);
}

ApplyRecordCell::~ApplyRecordCell() = default;

}  // namespace mw
