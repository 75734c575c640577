/*
 * Drives the "关于我们" screen with real taps, swipes and alerts inside a window, and checks its rows,
 * cache size, hotline call, pushed screens, account button and side menu. The fixture nests the
 * screen in a navigation container inside a side-menu container, and show() must run before a test
 * uses those members. Login state and settings are put in place before show(), while cache files
 * are written after it and become visible through reappear(), which measures again. The
 * application, the shared tab controller and the "dir" cache folder outlive a single test, so the
 * fixture resets the first two and the cache tests clear or overwrite the folder themselves.
 */
#include "info/more_view_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/tab_view_controller.h"
#include "common/sandbox_file.h"
#include "info/about_us_vc.h"
#include "info/more_notice_vc.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/files.h"
#include "kit/foundation/notification_center.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/base_navigation_vc.h"
#include "signin/login_view_controller.h"
#include "src/test_roles.h"
#include "user/user_info.h"

namespace mw {
namespace more_view_controller_test {
namespace {

// The roles are the first member, so they are installed before the constructor body runs and are
// taken down after the window and the screens are gone.
class MoreViewControllerTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The application and the tab controller are process-wide. Without these resets, a delegate
    // set by logIn() or a tab controller built in an earlier test could decide what the next one
    // sees.
    MoreViewControllerTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }
    // A destructor body runs before the members are destroyed, so the shared objects are reset
    // while the window, the screen and the roles still exist.
    ~MoreViewControllerTest() override {
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    // The screen as the side menu shows it: in a navigation container that
    // is the content of the side-menu container.
    void show() {
        // Built from the inside out, since each container takes its content when it is made. The
        // closing drain() lets queued work finish, so a test starts from a settled screen.
        more = kit::make<MoreViewController>();
        navigation = kit::make<kit::NavigationController>(more);
        container = kit::make<kit::SideMenuController>(navigation, kit::make<kit::ViewController>());
        window = kit::make<kit::Window>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        drain();
    }
    // A delegate holding a UserInfo is enough to count as logged in; none of its fields are filled
    // here. Call it before show(), so that the screen already finds the user when it first
    // appears.
    void logIn() {
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        kit::Application::shared().setDelegate(delegate);
    }
    // The size is measured off the main loop and shown when it is known.
    void reappear() {
        // A full disappearance followed by a full appearance, both without animation. The drain()
        // is needed because the new size arrives later through the main loop; without it
        // cacheDetail() could still read the old text.
        more->beginAppearanceTransition(false, false);
        more->endAppearanceTransition();
        more->beginAppearanceTransition(true, false);
        more->endAppearanceTransition();
        drain();
    }
    // Laying out the table first gives the row a cell to find. The result can still be null, so
    // callers check it before use.
    std::shared_ptr<kit::TableViewCell> cell(int section) {
        more->moreTableView->layoutIfNeeded();
        return more->moreTableView->cellForRowAtIndexPath({section, 0});
    }
    // The marker keeps a missing cell apart from an empty text, which is a valid result for less
    // than a kilobyte.
    std::string cacheDetail() {
        auto row = cell(MoreViewController::kCacheSection);
        return row ? row->detailTextLabel()->text() : std::string("(no cell)");
    }
    // The same "dir" folder that the tests remove with deleteDirForCaches("dir").
    static std::filesystem::path cacheFolder() {
        return SandboxFile::CreateList(SandboxFile::GetCachePath(), "dir");
    }
    // Creates missing parents, so it also works right after the folder was deleted. An existing
    // file is replaced, not extended. The stream is a temporary that closes at the end of the
    // statement, so the bytes are written out before anything measures them.
    static void write(const std::filesystem::path& file, std::size_t bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
    }

    // Filled by show(). The tab bar test does not call show() and sets just the window, so there
    // the other three stay null.
    std::shared_ptr<MoreViewController> more;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::Window> window;
    kit::testing::Driver driver;
};

TEST_F(MoreViewControllerTest, FourOneRowSectionsUnderTheLogoAndVersion) {
    show();
    EXPECT_EQ(navigation->navigationBar()->displayedTitle(), "关于我们");
    auto& table = *more->moreTableView;
    // An assertion rather than an expectation: the loop below asks for four sections and should
    // not run on a table with fewer.
    ASSERT_EQ(table.numberOfSections(), 4);
    const std::vector<std::string> titles{"最新公告", "关于我们", "联系我们", "清除缓存"};
    for (int section = 0; section < 4; ++section) {
        EXPECT_EQ(table.numberOfRowsInSection(section), 1) << section;
        auto row = cell(section);
        ASSERT_NE(row, nullptr) << section;
        EXPECT_EQ(row->textLabel()->text(), titles[static_cast<std::size_t>(section)]);
        EXPECT_EQ(row->reuseIdentifier(), "settingCell");
        EXPECT_EQ(row->textLabel()->font(), kit::Font::systemFont(13));
        EXPECT_EQ(row->detailTextLabel()->font(), kit::Font::systemFont(12));
        // Only the cache row has no arrow.
        EXPECT_EQ(row->accessoryType == kit::TableViewCellAccessoryType::DisclosureIndicator, section != 3)
            << section;
        EXPECT_EQ(table.rectForRowAtIndexPath({section, 0}).height(), 40) << section;
    }
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), 118);
    EXPECT_EQ(table.rectForHeaderInSection(2).height(), 2);
    EXPECT_EQ(table.rectForFooterInSection(3).height(), 2);

    ASSERT_NE(more->Versionlabel, nullptr);
    EXPECT_EQ(more->Versionlabel->text(), "版本:" + kit::Bundle::main().version());
    EXPECT_EQ(more->Versionlabel->textColor, kit::Color::rgb(127, 127, 127));
    auto logo = std::dynamic_pointer_cast<kit::ImageView>(driver.findByImage("logo_text"));
    ASSERT_NE(logo, nullptr);
    // The logo is centred across 375 points: 58 + 259 + 58 = 375. It ends at 27 + 64 = 91, which
    // is where the version label begins.
    EXPECT_EQ(logo->frame(), kit::Rect(58, 27, 259, 64));
    EXPECT_EQ(more->Versionlabel->frame(), kit::Rect(0, 91, 375, 20));
}

TEST_F(MoreViewControllerTest, TheCacheRowShowsWholeKilobytesMeasuredOnEveryAppearance) {
    show();
    // The size is divided by 1024 and the rest dropped: 1023 gives 0 and an empty text, while 1024
    // and 1536 both give 1.
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* shown;
    } cases[] = {
        {"no folder", [] { SandboxFile::deleteDirForCaches("dir"); }, ""},
        {"1,023 bytes", [] { write(cacheFolder() / "a", 1023); }, ""},
        {"1,024 bytes", [] { write(cacheFolder() / "a", 1024); }, "1 kb"},
        {"1,536 bytes", [] { write(cacheFolder() / "a", 1536); }, "1 kb"},
    };
    for (const auto& c : cases) {
        // Starts each case from no folder, so the size comes from what prepare() writes and
        // nothing left by the case before.
        SandboxFile::deleteDirForCaches("dir");
        c.prepare();
        reappear();
        EXPECT_EQ(cacheDetail(), c.shown) << c.what;
        // Below a kilobyte a tap asks nothing.
        ASSERT_TRUE(driver.tapRow(more->moreTableView, 0, MoreViewController::kCacheSection)) << c.what;
        // The alert and the text go together: an empty detail means no alert, any other detail
        // means one.
        EXPECT_EQ(driver.alerts().empty(), std::string(c.shown).empty()) << c.what;
        if (!driver.alerts().empty()) {
            // The alert has to be closed here, or the next case would still find it in alerts().
            ASSERT_TRUE(driver.tapAlertButton("取消")) << c.what << ": " << driver.lastRefusal();
        }
    }

    // Files at any depth count, with the sub-folders' own entries as the
    // shared measure reports them.
    SandboxFile::deleteDirForCaches("dir");
    write(cacheFolder() / "a", 1024);
    write(cacheFolder() / "home" / "list", 1024);
    write(cacheFolder() / "home" / "deeper" / "page2", 1536);
    // What a folder's own entry takes depends on the file system, so it is measured instead of
    // written as a number. The two sub-folders count; "dir" itself does not.
    const auto entries = kit::files::itemSize(cacheFolder() / "home") +
                         kit::files::itemSize(cacheFolder() / "home" / "deeper");
    reappear();
    // The files add up to 1024 + 1024 + 1536 = 3584 bytes. If each of the two folder entries took
    // 4096, the sum would be 11776 and the row would read "11 kb".
    EXPECT_EQ(cacheDetail(), std::to_string((3584 + entries) / 1024) + " kb");
    EXPECT_EQ(cell(MoreViewController::kCacheSection)->detailTextLabel()->textColor,
              kit::Color::rgb(215, 0, 41));
}

TEST_F(MoreViewControllerTest, ClearingAsksFirstAndEmptiesTheRow) {
    show();
    write(cacheFolder() / "list", 4096);
    reappear();
    ASSERT_EQ(cacheDetail(), "4 kb");
    ASSERT_TRUE(driver.tapRow(more->moreTableView, 0, MoreViewController::kCacheSection));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "");
    EXPECT_EQ(alert->message, "清除缓存数据");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_TRUE(driver.tapAlertButton("取消"));
    // Cancelling leaves both the files and the text, so the second tap below can ask again.
    EXPECT_EQ(cacheDetail(), "4 kb");

    ASSERT_TRUE(driver.tapRow(more->moreTableView, 0, MoreViewController::kCacheSection));
    EXPECT_TRUE(driver.tapAlertButton("确定"));
    drain();
    // Confirming removes the folder itself, not just its files. The row must turn empty without
    // reappear(), so the screen has to update it on its own once the clearing is done.
    EXPECT_FALSE(SandboxFile::IsFileExists(SandboxFile::GetPathForCaches("dir")));
    EXPECT_EQ(cacheDetail(), "");
}

TEST_F(MoreViewControllerTest, TheHotlineAlertDialsTheTenDigitsOfTheSettings) {
    // Set before the screen is built and the alert is raised, so that both the message and the
    // dialed address come from this value.
    kit::Bundle::main().overrideSetting("customerHotline", "4001234567");
    show();
    ASSERT_TRUE(driver.tapRow(more->moreTableView, 0, MoreViewController::kHotlineSection));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "客服热线");
    // The ten digits are grouped 3-3-4 for reading, while the tel address below keeps them
    // unbroken.
    EXPECT_EQ(alert->message, "400-123-4567");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "拨打"}));
    EXPECT_TRUE(driver.tapAlertButton("取消"));
    EXPECT_TRUE(kit::Application::shared().openedURLs().empty());

    ASSERT_TRUE(driver.tapRow(more->moreTableView, 0, MoreViewController::kHotlineSection));
    EXPECT_TRUE(driver.tapAlertButton("拨打"));
    EXPECT_EQ(kit::Application::shared().openedURLs(), (std::vector<std::string>{"tel://4001234567"}));
}

TEST_F(MoreViewControllerTest, TheShippedHotlineIsTenDigits) {
    const std::string digits = MoreViewController::hotlineNumber();
    // Ten digits are what the 3-3-4 grouping in the alert relies on. The length is checked first
    // because the search for a non-digit would also find nothing in an empty text.
    ASSERT_EQ(digits.size(), 10u);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
}

TEST_F(MoreViewControllerTest, NoticesAndAboutUsArePushedWithoutTheTabBar) {
    show();
    ASSERT_TRUE(driver.tapRow(more->moreTableView, 0, MoreViewController::kNoticeSection));
    auto notices = std::dynamic_pointer_cast<MoreNoticeVC>(navigation->topViewController());
    ASSERT_NE(notices, nullptr);
    EXPECT_TRUE(notices->hidesBottomBarWhenPushed);
    // Goes back first, so that the next tap lands on this screen's table and the next top
    // controller comes from that tap.
    navigation->popViewController(false);
    drain();

    ASSERT_TRUE(driver.tapRow(more->moreTableView, 0, MoreViewController::kAboutSection));
    auto about = std::dynamic_pointer_cast<AboutUsVC>(navigation->topViewController());
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->hidesBottomBarWhenPushed);
}

TEST_F(MoreViewControllerTest, LoggedOutTheButtonOpensTheLoginAndASwipeDoesNothing) {
    show();
    EXPECT_EQ(more->leftButton->currentImage()->name(), "ic_account_normal");
    // The same straight swipe that opens the menu for a logged-in user. pan() returning true shows
    // that the gesture was delivered, so a closed menu is the screen's decision.
    EXPECT_TRUE(driver.pan(more->view(), {120, 0}, {600, 0}));
    EXPECT_FALSE(container->isMenuVisible());
    ASSERT_TRUE(driver.tap(more->leftButton));
    // The login comes wrapped in its own navigation container, presented over the screen without
    // animation, so the login screen itself has to be read from the top of that container.
    auto presented = std::dynamic_pointer_cast<BaseNavigationVC>(more->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_FALSE(presented->presentedAnimated());
    auto login = std::dynamic_pointer_cast<LoginViewController>(presented->topViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isHideLeftBtn);
    EXPECT_FALSE(container->isMenuVisible());
}

TEST_F(MoreViewControllerTest, LoggedInOnlyAStraightSwipeRightOrTheButtonOpensTheMenu) {
    logIn();
    show();
    EXPECT_EQ(more->leftButton->currentImage()->name(), "ic_account_hight");
    // Opening takes a rightward speed and a vertical speed of exactly zero: with 600 to the right,
    // even -1 vertically keeps the menu shut. No movement and a leftward one keep it shut too.
    const struct {
        kit::Point velocity;
        bool opens;
    } swipes[] = {
        {{600, 40}, false}, {{600, -1}, false}, {{-600, 0}, false}, {{0, 0}, false}, {{600, 0}, true},
    };
    for (const auto& swipe : swipes) {
        // The distance is the same in all cases, so the velocity alone decides.
        EXPECT_TRUE(driver.pan(more->view(), {120, 0}, swipe.velocity));
        EXPECT_EQ(container->isMenuVisible(), swipe.opens) << swipe.velocity.x << "," << swipe.velocity.y;
        // Closes the menu whether or not it opened, then moves the clock past the closing
        // animation, so the next swipe begins with a hidden menu.
        container->hideMenuViewController();
        advance(kit::SideMenuController::animationDuration);
    }
    ASSERT_TRUE(driver.tap(more->leftButton));
    EXPECT_TRUE(container->isMenuVisible());
    EXPECT_EQ(more->presentedViewController(), nullptr);
}

TEST_F(MoreViewControllerTest, TheIconFollowsLoginAndLogoutWhileAnotherTabShows) {
    auto tabs = TabViewController::shareTableView();
    window = kit::make<kit::Window>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // The fourth tab holds a screen of its own, made by the tab controller; the fixture's "more"
    // is not used here.
    auto moreNavigation = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers().at(3));
    auto tabRoot = std::dynamic_pointer_cast<MoreViewController>(moreNavigation->viewControllers().front());
    ASSERT_NE(tabRoot, nullptr);
    // With another tab selected the screen does not reappear between the checks, so the icon can
    // change only through the notifications.
    tabs->setSelectedIndex(0);
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post("loginSuccess");
    // Checked right after post() without a drain(), so the handler has to update both the stored
    // name and the button before post() returns.
    EXPECT_EQ(tabRoot->accountImageStr, "ic_account_hight");
    EXPECT_EQ(tabRoot->leftButton->currentImage()->name(), "ic_account_hight");
    center.post("exitSuccess");
    EXPECT_EQ(tabRoot->leftButton->currentImage()->name(), "ic_account_normal");
    // The tab button keeps its own title while the screen reads "关于我们".
    EXPECT_EQ(tabRoot->title(), "关于我们");
    EXPECT_EQ(tabs->btnArray.at(3)->cusTitleLabel->text(), "更多");
}

}  // namespace
}  // namespace more_view_controller_test
}  // namespace mw
