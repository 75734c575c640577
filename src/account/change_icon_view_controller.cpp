/*
 * Shows the current user's avatar, lets a new picture be taken or picked, and offers the log-out.
 * The avatar button and "选择图片" open the same sheet, the sheet's answer opens the picker, and the
 * picker's picture reaches saveImage after a short delay. saveImage puts it on the button and
 * keeps it in hearImg, which is what yesCLick looks at. Logging out runs through an alert first,
 * and the session ends in the alert's answer, not in the bar button's handler.
 */
#include "account/change_icon_view_controller.h"

#include <optional>
#include <vector>

#include "account/account_centre_log_out.h"
#include "account/avatar_upload_request.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/reply.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

// These follow the order of the titles handed to the sheet in changeIconClick: 0 is "拍照", 1 is
// "从手机相册选择". Reordering the titles means changing these too.
constexpr int kCameraButton = 0;
constexpr int kAlbumButton = 1;

std::shared_ptr<kit::Button> colouredButton(const std::string& title, const kit::Color& colour,
                                            const kit::Rect& frame) {
    auto button = UIInitButton(frame, ButtonLook{.background = colour, .cornerRadius = 6}, title);
    button->titleLabel()->setFont(arial(14));
    button->layer.masksToBounds = true;
    return button;
}

}  // namespace

ChangeIconViewController::~ChangeIconViewController() = default;

void ChangeIconViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The address has to be read first, because initContentView hands logoStr to the image loader
    // while it builds the avatar button.
    initData();
    initView();
}

void ChangeIconViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The pointer may be null, since nothing in this class fills it.
    if (requestClient) requestClient->cancel();
}

void ChangeIconViewController::initData() {
    const auto user = currentUser();
    // Nobody logged in and a user without a picture end the same way, with an empty address, so
    // the views need no case of their own for either.
    logoStr = user ? user->userImg.value_or("") : "";
}

void ChangeIconViewController::initView() {
    initNavigationBar();
    initContentView();
}

void ChangeIconViewController::initNavigationBar() {
    setTitle("更换头像");
    view()->backgroundColor = kit::Color::whiteColor();
    // The bar belongs to the navigation controller, so the dressing is skipped when the screen is
    // not inside one.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    const auto self = sharedAs<ChangeIconViewController>();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &ChangeIconViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    auto quit =
        kit::make<kit::BarButtonItem>(kit::Image::named("order_icon_2010"), kit::BarButtonItemStyle::Done);
    quit->tintColor = kit::Color::whiteColor();
    quit->setTargetAction(self, &ChangeIconViewController::canceClick);
    navigationItem()->setRightBarButtonItem(quit);
}

void ChangeIconViewController::initContentView() {
    const auto self = sharedAs<ChangeIconViewController>();
    const double middle = view()->bounds().width() / 2;

    iconView = kit::Button::withType(kit::ButtonType::Custom);
    iconView->setFrame(kit::Rect(middle - kIconSize / 2, 84, kIconSize, kIconSize));
    // A radius of half the side turns the square into a circle, 50 for a side of 100. The mask on
    // the next line is needed to cut the picture itself to that shape.
    iconView->layer.cornerRadius = kIconSize / 2;
    iconView->layer.masksToBounds = true;
    kit::ImageLoader::setImage(*iconView, logoStr, std::string(kPlaceholder), kit::ControlState::Normal);
    iconView->addTarget(self, &ChangeIconViewController::changeIconClick, kit::ControlEvent::TouchUpInside);
    view()->addSubview(iconView);

    auto choose = colouredButton("选择图片", kBorrowGreen, kit::Rect(middle - 75, 200, 150, 35));
    choose->addTarget(self, &ChangeIconViewController::changeIconClick, kit::ControlEvent::TouchUpInside);
    view()->addSubview(choose);

    auto upload = colouredButton("上 传", kBorrowRed, kit::Rect(middle - 75, 250, 150, 35));
    upload->addTarget(self, &ChangeIconViewController::yesCLick, kit::ControlEvent::TouchUpInside);
    view()->addSubview(upload);
}

void ChangeIconViewController::backClick() {
    dismissViewController(true);
}

void ChangeIconViewController::changeIconClick() {
    // Neither of the two separate titles is given, so all three buttons come from the list and are
    // numbered in its order from 0.
    auto sheet = kit::make<kit::ActionSheet>(
        "选择图片", std::static_pointer_cast<kit::ActionSheetDelegate>(sharedAs<ChangeIconViewController>()),
        std::nullopt, std::nullopt, std::vector<std::string>{"拍照", "从手机相册选择", "取消"});
    // The last button, shown in red.
    sheet->destructiveButtonIndex = 2;
    sheet->showInView(view());
}

// The picker is prepared before the index is looked at. "取消" has index 2 and matches neither
// branch, so the picker is then dropped without being shown.
void ChangeIconViewController::actionSheetClickedButtonAtIndex(kit::ActionSheet&, int buttonIndex) {
    auto picker = kit::make<kit::ImagePickerController>();
    // The delegate method below reads editedImage, the result of the editing step, so this must
    // stay on.
    picker->allowsEditing = true;
    picker->delegate =
        std::static_pointer_cast<kit::ImagePickerControllerDelegate>(sharedAs<ChangeIconViewController>());
    if (buttonIndex == kAlbumButton) {
        picker->sourceType = kit::ImagePickerSourceType::PhotoLibrary;
        presentViewController(picker, true);
    } else if (buttonIndex == kCameraButton) {
        // The camera is checked before it is set as the source; a device without one gets the
        // banner and no picker.
        if (!kit::ImagePickerController::isSourceTypeAvailable(kit::ImagePickerSourceType::Camera)) {
            showErrorBanner(kNoCamera);
            return;
        }
        picker->sourceType = kit::ImagePickerSourceType::Camera;
        presentViewController(picker, true);
    }
}

void ChangeIconViewController::imagePickerController(kit::ImagePickerController& picker,
                                                     const kit::ImagePickerInfo& info) {
    picker.dismissViewController(true);
    // The delayed call holds the screen weakly, so a screen released within the half second is not
    // kept alive and the picture is simply dropped. The picture is copied into the call as a
    // shared pointer, because `info` belongs to the picker's call and may be gone by then.
    std::weak_ptr<ChangeIconViewController> weak = sharedAs<ChangeIconViewController>();
    kit::dispatchAfter(kPickDelay, [weak, image = info.editedImage] {
        if (auto self = weak.lock()) self->saveImage(image);
    });
}

void ChangeIconViewController::imagePickerControllerDidCancel(kit::ImagePickerController& picker) {
    picker.dismissViewController(true);
}

void ChangeIconViewController::saveImage(const std::shared_ptr<const kit::Image>& image) {
    // The avatar still on its way must not cover the picture when it lands.
    kit::ImageLoader::setImage(*iconView, "", std::nullopt, kit::ControlState::Normal);
    iconView->setImage(image, kit::ControlState::Normal);
    // Kept for yesCLick, which does nothing while this is null, that is, until a first picture has
    // been picked.
    hearImg = image;
}

void ChangeIconViewController::yesCLick() {
    if (!hearImg) return;
    // The request is made as the profile makes it and never sent.
    avatarUploadRequest(currentUserId(), *hearImg);
}

void ChangeIconViewController::canceClick() {
    // "确定" is passed apart from the list that holds "取消". The answer handler compares the reported
    // index with kLogOutConfirmButton, so a change to the buttons here must keep that constant
    // matching.
    auto alert = kit::make<kit::AlertView>(
        "退出账户", "确定要退出此账户吗？",
        std::static_pointer_cast<kit::AlertViewDelegate>(sharedAs<ChangeIconViewController>()),
        std::string("确定"), std::vector<std::string>{"取消"});
    alert->show();
}

void ChangeIconViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    // The user is looked up again because the session may have ended while the alert was up; in
    // that case nothing is logged out and the screen stays open.
    if (buttonIndex != kLogOutConfirmButton || !currentUser()) return;
    accountCentreLogOut();
    // The menu is held weakly and may be gone, or may sit in no container. Either way only the
    // hiding is skipped, and the screen still closes.
    if (const auto menu = lefeMenuVc.lock()) {
        if (auto container = kit::SideMenuController::containing(*menu)) container->hideMenuViewController();
    }
    dismissViewController(true);
}

void ChangeIconViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                   const kit::Json& reply) {
    // An accepted reply changes nothing on the screen; a refused one shows the server's own
    // message.
    if (!isSuccess(reply)) showErrorBanner(replyMessage(reply));
}

void ChangeIconViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
