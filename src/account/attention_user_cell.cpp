#include "account/attention_user_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"

namespace mw {

AttentionUserCell::AttentionUserCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    // The cell is not shared yet while it is made, so its views go into its
    // content view, which lies over the whole cell.
    kit::View& content = *contentView();

    headImgView = kit::make<kit::ImageView>();
    headImgView->setFrame(kit::Rect(10, 10, 50, 50));
    headImgView->layer.cornerRadius = 25;
    headImgView->layer.masksToBounds = true;
    headImgView->clipsToBounds = true;
    headImgView->userInteractionEnabled = false;
    content.addSubview(headImgView);

    NameLabel = kit::make<kit::Label>();
    NameLabel->setFrame(kit::Rect(70, 5, 200, 30));
    NameLabel->setFont(kit::Font::boldSystemFont(15));
    NameLabel->textColor = kit::Color::darkGrayColor();
    content.addSubview(NameLabel);

    mailBtn = kit::Button::withType(kit::ButtonType::Custom);
    mailBtn->setFrame(kit::Rect(60, 35, 45, 25));
    mailBtn->setImage(kit::Image::named(kMailImage), kit::ControlState::Normal);
    content.addSubview(mailBtn);

    const double screenWidth = mainScreenSize().width;
    bgView = kit::make<kit::View>();
    bgView->setFrame(kit::Rect(screenWidth - kTagWidth, 0, kTagWidth, frame().height() + 20));
    bgView->backgroundColor = kit::Color::lightGrayColor();
    content.addSubview(bgView);

    followedLabel = kit::make<kit::Label>();
    followedLabel->setFrame(kit::Rect(0, 20, kTagWidth, 20));
    followedLabel->setFont(kit::Font::boldSystemFont(13));
    followedLabel->textAlignment = kit::TextAlignment::Center;
    followedLabel->textColor = kit::Color::whiteColor();
    followedLabel->setText(kFollowedTag);
    bgView->addSubview(followedLabel);
}

AttentionUserCell::~AttentionUserCell() = default;

void AttentionUserCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    bgView->backgroundColor = kit::Color::lightGrayColor();
}

}  // namespace mw
