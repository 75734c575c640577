/*
 * Builds the fixed subviews of an investment row and keeps its expand button green. init() has to
 * run once before the labels or buttons are used, because the constructor leaves the pointers
 * null; a second call would add a second set of subviews.
 */
#include "account/receiving_money_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

ReceivingMoneyCell::~ReceivingMoneyCell() = default;

void ReceivingMoneyCell::init() {
    const double screenWidth = mainScreenSize().width;
    auto content = contentView();
    titleLabel = UIInitLabel(kit::Rect(5, 5, frame().width(), 20),
                             LabelLook{.font = kit::Font::boldSystemFont(14)}, std::nullopt, content.get());
    stateLabel = UIInitLabel(kit::Rect(10, 35, 40, 20),
                             LabelLook{.font = kit::Font::systemFont(10),
                                       .textColor = kit::Color::whiteColor(),
                                       .alignment = kit::TextAlignment::Center},
                             std::nullopt, content.get());
    stateLabel->backgroundColor = kBorrowGreen;

    expandBtn = kit::Button::withType(kit::ButtonType::Custom);
    // Both buttons are placed from the screen's width, not the cell's: on a 375-point screen this
    // one spans x 315 to 375 and moreBtn 340 to 360. Where they overlap, moreBtn lies on top
    // because it is added later.
    expandBtn->setFrame(kit::Rect(screenWidth - 60, 17.5, 60, 30));
    expandBtn->backgroundColor = kBorrowGreen;
    expandBtn->layer.borderColor = kit::Color::whiteColor();
    expandBtn->layer.borderWidth = 0.8;
    expandBtn->setImage(kit::Image::named(kExpandImage), kit::ControlState::Normal);
    expandBtn->setImage(kit::Image::named(kExpandSelectedImage), kit::ControlState::Selected);
    content->addSubview(expandBtn);

    moreBtn = kit::Button::withType(kit::ButtonType::Custom);
    moreBtn->setFrame(kit::Rect(screenWidth - 35, 35, 20, 20));
    moreBtn->setImage(kit::Image::named(kMoreImage), kit::ControlState::Normal);
    // The same image serves both states, so selecting the button does not change its picture.
    moreBtn->setImage(kit::Image::named(kMoreImage), kit::ControlState::Selected);
    content->addSubview(moreBtn);

    moneyLabel =
        UIInitLabel(kit::Rect(65, 35, 200, 20),
                    LabelLook{.font = kit::Font::boldSystemFont(13), .textColor = kit::Color::grayColor()},
                    std::nullopt, content.get());
}

void ReceivingMoneyCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // Whatever changed it meanwhile, the expand button shows green again.
    if (expandBtn) expandBtn->backgroundColor = kBorrowGreen;
}

}  // namespace mw
