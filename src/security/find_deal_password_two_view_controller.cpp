/*
 * Supplies the texts, positions and next screen for a safety-answer check on the way to a new deal
 * password, and leaves loading, checking and replies to the base class. The layout is fixed at
 * construction; the base reads it when the view loads and calls addHeading before it builds the
 * question rows. Once the server accepts the answers, the base calls verifySuccess, which pushes
 * the next screen.
 */
#include "security/find_deal_password_two_view_controller.h"

#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_controller.h"
#include "screen/ui_init_method.h"
#include "security/set_new_deal_pass_word_view_controller.h"

namespace mw {

namespace {
SafeQuestionCheckViewController::Layout recoveryLayout() {
    SafeQuestionCheckViewController::Layout layout;
    layout.title = "修改交易密码";
    layout.confirmTitle = "下一步";
    layout.captionX = 15;
    layout.confirmY = 400;
    // The field starts at 450, so it must be cleared; otherwise the base would put its reset link
    // at 450 to 465, over the hint at 448 to 463.
    layout.resetLinkY.reset();
    layout.namesMissingAnswer = true;
    return layout;
}
}  // namespace

FindDealPasswordTwoViewController::FindDealPasswordTwoViewController()
    : SafeQuestionCheckViewController(recoveryLayout()) {}

FindDealPasswordTwoViewController::~FindDealPasswordTwoViewController() = default;

void FindDealPasswordTwoViewController::addHeading(const std::shared_ptr<kit::View>& content) {
    // Icon and heading share a line: the icon's middle is 78 + 12.5 = 90.5, the heading's 70 + 20
    // = 90.
    auto icon = kit::make<kit::ImageView>(kit::Rect(15, 78, 25, 25));
    icon->image = kit::Image::named("dealpassword_safe");
    content->addSubview(icon);

    UIInitLabel(kit::Rect(50, 70, 300, 40),
                LabelLook{.font = kit::Font::boldSystemFont(18),
                          .textColor = kit::Color::darkGrayColor(),
                          .background = std::nullopt},
                "请回答安全问题来验证身份", content.get());

    // Forgotten questions cannot be reset from here.
    UIInitLabel(kit::Rect(10, 448, content->bounds().width(), 15),
                LabelLook{.font = kit::Font::boldSystemFont(12),
                          .textColor = kit::Color::grayColor(),
                          .background = std::nullopt},
                "温馨提示:忘记安全问题,请登录PC端找回。", content.get());
}

void FindDealPasswordTwoViewController::verifySuccess() {
    auto next = kit::make<SetNewDealPassWordViewController>();
    next->ispayPasswordStatus = false;
    next->statuStr = SetNewDealPassWordViewController::kPushedStatus;
    if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}

}  // namespace mw
