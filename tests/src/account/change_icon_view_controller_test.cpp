/*
 * Drives the avatar screen with simulated taps and checks what it shows, what the picture sheet
 * offers, what a picked picture changes and what a confirmed log-out clears. The fixture builds a
 * side-menu container with its menu out and presents the screen over it. The tests then read the
 * outcome from the screen, the user object, the stored defaults, the posted notifications and the
 * request count. Tests that need a user call logIn() before open(), so that the user is in place
 * when the screen is built.
 */
#include "account/change_icon_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/left_menu_view_controller.h"
#include "app/tab_view_controller.h"
#include "kit/foundation/notification_center.h"
#include "kit/testing/driver.h"
#include "kit/testing/image_picker_tester.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_codec.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/side_menu_controller.h"
#include "src/net/net_fixture.h"
#include "user/app_default_util.h"

namespace mw {
namespace change_icon_view_controller_test {
namespace {

constexpr const char* kAvatar = "http://server.test/images/avatar.png";

class ChangeIconTest : public testing::NetTestCase {
  protected:
    // The application, tab controller and image loader are shared by the whole process, so what an
    // earlier test left there is dropped before this test's delegate goes in.
    ChangeIconTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
        kit::ImageLoader::reset();
        kit::Application::shared().setDelegate(app);
    }
    // A test can end with the camera switched on, as the sheet test does. That flag is static, so
    // without this line it would reach later tests that expect no camera.
    ~ChangeIconTest() override {
        transport->abandonPending();
        kit::ImagePickerController::setCameraAvailable(false);
        kit::Application::shared().reset();
        TabViewController::resetShared();
        kit::ImageLoader::reset();
    }

    // Passing std::nullopt gives a logged-in user without an avatar. Each call makes a new
    // UserInfo, and `user` and app->userInfo point to the same object, which lets a test check by
    // pointer that the user was left alone.
    void logIn(std::optional<std::string> avatar = kAvatar) {
        user = kit::make<UserInfo>();
        user->userId = "10086";
        user->userName = "lender88";
        user->userImg = std::move(avatar);
        user->isLogin = "1";
        app->userInfo = user;
    }

    // Presented over the side-menu container with its menu out, the menu
    // handed in.
    void open() {
        menu = kit::make<LeftMenuViewController>();
        container = kit::make<kit::SideMenuController>(TabViewController::shareTableView(), menu);
        window = kit::make<kit::Window>();
        app->setWindow(window);
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        container->presentMenuViewController();
        advance(1);
        // Counted after the menu and tabs are up but before the screen exists, so requests made by
        // the surroundings are left out and any request from the screen itself shows as a
        // difference.
        base = transport->count();
        screen = kit::make<ChangeIconViewController>();
        // The container and the screen get the same menu object, so a label the screen changes
        // through lefeMenuVc can be read back from `menu`.
        screen->lefeMenuVc = menu;
        container->presentViewController(kit::make<kit::NavigationController>(screen), false);
        advance(1);
    }
    // Returns void because the fatal ASSERT macros need it. A failure here leaves this helper but
    // not the calling test. The 4 by 4 rectangle is the crop handed over with the picture.
    void pickFromAlbum(const std::shared_ptr<const kit::Image>& picture) {
        ASSERT_TRUE(driver.tap(driver.findButton("选择图片")));
        ASSERT_TRUE(driver.tapActionSheetButton("从手机相册选择"));
        advance(1);
        ASSERT_TRUE(kit::testing::ImagePickerTester::pick(picture, kit::Rect(0, 0, 4, 4)));
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }

    std::shared_ptr<AppDelegate> app = kit::make<AppDelegate>();
    std::shared_ptr<UserInfo> user;
    std::shared_ptr<LeftMenuViewController> menu;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<ChangeIconViewController> screen;
    kit::testing::Driver driver;
    std::size_t base = 0;
};

TEST_F(ChangeIconTest, TheAvatarShowsTheUsersAddressOverThePlaceholder) {
    struct Case {
        const char* name;
        bool loggedIn;
        std::optional<std::string> avatar;
        std::string shown;
    };
    // A user without an avatar and no user at all both have to end as an empty address, not as a
    // missing load: the placeholder is still expected in both.
    const std::vector<Case> cases{
        {"avatar", true, kAvatar, kAvatar},
        {"no avatar", true, std::nullopt, ""},
        {"nobody", false, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case leaves its user behind, so it is cleared first; otherwise "nobody" would
        // run with the user of the case before it.
        app->userInfo = nullptr;
        if (c.loggedIn) logIn(c.avatar);
        open();
        EXPECT_EQ(screen->title(), "更换头像");
        EXPECT_EQ(screen->logoStr, c.shown);
        // The record holds what the image view was asked to load, so address and placeholder can
        // be checked without any picture arriving.
        const auto record = kit::ImageLoader::record(*screen->iconView);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->url, c.shown);
        EXPECT_EQ(record->placeholder, "news_image_default");
        EXPECT_EQ(screen->iconView->frame().size, (kit::Size{100, 100}));
    }
}

TEST_F(ChangeIconTest, TheSheetOffersCameraAndAlbumWithCancelInRed) {
    logIn();
    open();
    // The avatar itself opens the sheet here; further down the "选择图片" button opens it, which
    // covers both ways in.
    ASSERT_TRUE(driver.tap(screen->iconView));
    auto sheet = kit::ActionSheet::topSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title, "选择图片");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"拍照", "从手机相册选择", "取消"}));
    EXPECT_EQ(sheet->destructiveButtonIndex, 2);

    // No camera: an error banner and no picker.
    ASSERT_TRUE(driver.tapActionSheetButton(0));
    EXPECT_EQ(bannerText(), "该设备没有摄像头");
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Error);
    EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);

    ASSERT_TRUE(driver.tap(driver.findButton("选择图片")));
    // Index 2 is the cancel button, so the sheet goes away and no picker may follow even after a
    // second.
    ASSERT_TRUE(driver.tapActionSheetButton(2));
    advance(1);
    EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);

    kit::ImagePickerController::setCameraAvailable(true);
    struct Case {
        int index;
        kit::ImagePickerSourceType source;
    };
    // With a camera present, button 0 must lead to the camera and button 1 to the photo library.
    // Cancelling either picker has to leave hearImg null.
    for (const Case c :
         {Case{0, kit::ImagePickerSourceType::Camera}, Case{1, kit::ImagePickerSourceType::PhotoLibrary}}) {
        ASSERT_TRUE(driver.tap(driver.findButton("选择图片")));
        ASSERT_TRUE(driver.tapActionSheetButton(c.index));
        advance(1);
        auto picker = kit::testing::ImagePickerTester::shown();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->sourceType, c.source);
        EXPECT_TRUE(picker->allowsEditing);
        ASSERT_TRUE(kit::testing::ImagePickerTester::cancel());
        advance(1);
        EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);
        EXPECT_EQ(screen->hearImg, nullptr);
    }
}

TEST_F(ChangeIconTest, APickedPictureChangesOnlyThisScreensButtonAndUploadSendsNothing) {
    logIn();
    AppDefaultUtil::sharedInstance()->setDefaultHeaderImageUrl(kAvatar);
    open();
    // Names posted while logging in and opening are dropped, so the empty list expected at the end
    // speaks for picking and uploading alone.
    kit::NotificationCenter::defaultCenter().clearLog();
    // "上 传" before a picture: nothing.
    ASSERT_TRUE(driver.tap(driver.findButton("上 传")));

    // An 8 by 8 picture of 4 bytes a pixel. Being wider than the 4 by 4 crop, it lets the width
    // check tell the cropped picture from the whole one.
    const auto picture = kit::Image::withBitmap(kit::Bitmap{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 200)});
    pickFromAlbum(picture);
    // The picture arrives late: 0.4 s after the pick the picker is gone but hearImg is still null,
    // and by 0.5 s it is set. The two steps pin that delay, which a single longer step would hide.
    advance(0.4);
    EXPECT_EQ(kit::testing::ImagePickerTester::shown(), nullptr);
    EXPECT_EQ(screen->hearImg, nullptr);
    advance(0.1);
    ASSERT_NE(screen->hearImg, nullptr);
    EXPECT_EQ(screen->hearImg->pixelWidth(), 4);  // the crop
    EXPECT_EQ(screen->iconView->imageForState(kit::ControlState::Normal), screen->hearImg);

    ASSERT_TRUE(driver.tap(driver.findButton("上 传")));
    advance(1);
    // `base` dates from before the screen was built, so equality means that opening, picking and
    // uploading together sent no request.
    EXPECT_EQ(transport->count(), base);
    EXPECT_EQ(user->userImg, kAvatar);
    EXPECT_EQ(AppDefaultUtil::sharedInstance()->getDefaultHeaderImageUrl(), kAvatar);
    EXPECT_TRUE(kit::NotificationCenter::defaultCenter().postedNames().empty());
    EXPECT_EQ(screen->iconView->imageForState(kit::ControlState::Normal), screen->hearImg);
}

TEST_F(ChangeIconTest, ConfirmingLogsOutHidesTheMenuAndCloses) {
    auto defaults = AppDefaultUtil::sharedInstance();
    // Every default gets a value first, so that the cleared ones can be told from the kept ones:
    // user name and remember flag survive the log-out, while account, password, picture address
    // and gesture password do not.
    defaults->setDefaultUserName("lender88");
    defaults->setDefaultAccount("13800000000");
    defaults->setDefaultUserPassword("9F08C34383A89571");
    defaults->setRemeberUser(true);
    defaults->setDefaultHeaderImageUrl(kAvatar);
    defaults->setGesturesPasswordWithAccount("lender88", "0,3,6,7,8");
    logIn();
    open();
    ASSERT_TRUE(container->isMenuVisible());

    ASSERT_TRUE(driver.tap(driver.findByImage("order_icon_2010")));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "退出账户");
    EXPECT_EQ(alert->message, "确定要退出此账户吗？");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定", "取消"}));
    ASSERT_TRUE(driver.tapAlertButton("取消"));
    EXPECT_EQ(app->userInfo, user);

    // The end state cannot show the order of steps, so the observer samples it while "update" is
    // being posted: user, account and picture address must already be gone, and the menu must
    // still be out.
    bool menuOutAtUpdate = false;
    auto probe = std::make_shared<int>(0);
    auto& center = kit::NotificationCenter::defaultCenter();
    center.addObserver(probe, "update", [&](const kit::Notification&) {
        menuOutAtUpdate = container->isMenuVisible() && app->userInfo == nullptr &&
                          defaults->getDefaultAccount() == "" && defaults->getDefaultHeaderImageUrl() == "";
    });
    center.clearLog();
    ASSERT_TRUE(driver.tap(driver.findByImage("order_icon_2010")));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    advance(1);
    EXPECT_TRUE(menuOutAtUpdate);
    EXPECT_EQ(center.postedNames(), (std::vector<std::string>{"update"}));
    EXPECT_FALSE(container->isMenuVisible());
    EXPECT_EQ(container->presentedViewController(), nullptr);
    EXPECT_EQ(menu->loginUser->text(), "请登录");
    EXPECT_FALSE(defaults->hasGesturesPassword());
    EXPECT_EQ(defaults->getDefaultUserName(), "lender88");
    EXPECT_EQ(defaults->getDefaultUserPassword(), "");
    EXPECT_TRUE(defaults->isRemeberUser());
    // The block holds references to locals of this test, while the center is shared and outlives
    // them, so the observer has to go before the test returns. It is found by the probe's address.
    center.removeObserver(probe.get());
}

TEST_F(ChangeIconTest, WithoutAUserConfirmingChangesNothing) {
    auto defaults = AppDefaultUtil::sharedInstance();
    defaults->setDefaultAccount("13800000000");
    defaults->setDefaultHeaderImageUrl(kAvatar);
    // No logIn() comes first, so the confirmation finds no user. The defaults must keep their
    // values, nothing may be posted, and both the screen and the menu must stay.
    open();
    kit::NotificationCenter::defaultCenter().clearLog();
    ASSERT_TRUE(driver.tap(driver.findByImage("order_icon_2010")));
    ASSERT_TRUE(driver.tapAlertButton("确定"));
    advance(1);
    EXPECT_EQ(defaults->getDefaultAccount(), "13800000000");
    EXPECT_EQ(defaults->getDefaultHeaderImageUrl(), kAvatar);
    EXPECT_TRUE(kit::NotificationCenter::defaultCenter().postedNames().empty());
    EXPECT_NE(container->presentedViewController(), nullptr);
    EXPECT_TRUE(container->isMenuVisible());

    // The screen is still usable after the confirmation without effect: the back button closes it.
    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(1);
    EXPECT_EQ(container->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace change_icon_view_controller_test
}  // namespace mw
