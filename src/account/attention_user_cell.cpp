/*
 * Builds the followed-user row once, in the constructor, at fixed positions. The avatar picture
 * and the name are left empty for the screens to fill, while the mail icon and the tag text are
 * set here. Later layout passes only repaint the tag strip and move nothing, so its place and
 * height stay as they were measured at construction.
 */
#include "account/attention_user_cell.h"

#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"

namespace mw {

AttentionUserCell::AttentionUserCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    // The cell is not shared yet while it is made, so its views go into its
    // content view, which lies over the whole cell.
    kit::View& content = *contentView();

    headImgView = kit::make<kit::ImageView>();
    headImgView->setFrame(kit::Rect(10, 10, 50, 50));
    // Half of the 50-point side, so the masked square shows as a circle.
    headImgView->layer.cornerRadius = 25;
    headImgView->layer.masksToBounds = true;
    headImgView->clipsToBounds = true;
    headImgView->userInteractionEnabled = false;
    content.addSubview(headImgView);

    NameLabel = UIInitLabel(kit::Rect(70, 5, 200, 30),
                            LabelLook{.font = kit::Font::boldSystemFont(15),
                                      .textColor = kit::Color::darkGrayColor(),
                                      .background = std::nullopt},
                            std::nullopt, &content);

    mailBtn = kit::Button::withType(kit::ButtonType::Custom);
    mailBtn->setFrame(kit::Rect(60, 35, 45, 25));
    mailBtn->setImage(kit::Image::named(kMailImage), kit::ControlState::Normal);
    content.addSubview(mailBtn);

    const double screenWidth = mainScreenSize().width;
    bgView = kit::make<kit::View>();
    // Flush with the screen's right edge: on a 320-point screen the strip starts at 320 - 80 =
    // 240.
    bgView->setFrame(kit::Rect(screenWidth - kTagWidth, 0, kTagWidth, frame().height() + 20));
    bgView->backgroundColor = kit::Color::lightGrayColor();
    content.addSubview(bgView);

    // The frame is relative to bgView, its parent, so x 0 and the full tag width centre the text
    // in the strip.
    followedLabel = UIInitLabel(kit::Rect(0, 20, kTagWidth, 20),
                                LabelLook{.font = kit::Font::boldSystemFont(13),
                                          .textColor = kit::Color::whiteColor(),
                                          .alignment = kit::TextAlignment::Center,
                                          .background = std::nullopt},
                                kFollowedTag, bgView.get());
}

AttentionUserCell::~AttentionUserCell() = default;

void AttentionUserCell::layoutSubviews() {
    // The base layout runs first, so the grey set after it is the colour that stays.
    kit::TableViewCell::layoutSubviews();
    bgView->backgroundColor = kit::Color::lightGrayColor();
}

}  // namespace mw
