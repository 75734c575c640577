/*
 * Tests the top-level screens that sit behind the tab bar, the account button they share, the
 * cache row of the more screen, and two helper widgets. The fixture puts a screen into a
 * navigation container and a key window, and the tests then drive it with simulated taps, posted
 * notifications and tab changes. Work that finishes off the main loop only shows after drain(), so
 * the cache and request tests call it before they check results. The application object and the
 * shared tab controller are global state, which the fixture resets around each test. The last two
 * tests use weak pointers to prove that bar items, observers and a pending request do not keep
 * their target alive.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/app_delegate.h"
#include "app/custom_tabbar_button.h"
#include "app/tab_view_controller.h"
#include "common/sandbox_file.h"
#include "home/home_view_controller.h"
#include "info/active_channel_vc.h"
#include "info/more_view_controller.h"
#include "kit/foundation/notification_center.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_field.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/net_work_client.h"
#include "net/server_settings.h"
#include "screen/bar_button_item.h"
#include "screen/base_navigation_vc.h"
#include "screen/base_vc.h"
#include "screen/main_screen.h"
#include "signin/login_view_controller.h"
#include "src/test_roles.h"

namespace mw {
namespace tab_roots_test {
namespace {

class TabRootsTest : public kit::testing::TestCase {
  protected:
    // The application's session, navigator and screen factory, as its delegate installs them.
    const testing::ApplicationRoles applicationRoles;
    // The roles member is already constructed when this body runs, so the reset comes after the
    // roles are installed. Resetting here as well as in the destructor keeps a test independent of
    // whatever ran before it in the same process.
    TabRootsTest() {
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }
    // Members are destroyed after this body, so the application and the shared tabs are reset
    // while the window and the roles still exist.
    ~TabRootsTest() override {
        kit::Application::shared().reset();
        TabViewController::resetShared();
    }

    // Wraps a new Root in a navigation container, because the tests read its navigation item and
    // push or present from it, and shows it in a key window. The window goes into the member so
    // that it outlives this call.
    template <class Root>
    std::shared_ptr<Root> showRoot() {
        auto root = kit::make<Root>();
        window = kit::make<kit::Window>();
        window->setRootViewController(kit::make<BaseNavigationVC>(root));
        window->makeKeyAndVisible();
        return root;
    }

    // Keeps the shown window alive until the test ends; assigning a new one drops the fixture's
    // hold on the one before.
    std::shared_ptr<kit::Window> window;
};

// Works for a Root that has a leftButton member. A failing ASSERT leaves only this helper and not
// the calling test, so callers make it their last step.
template <class Root>
void checkAccountButton(TabRootsTest& test, const std::shared_ptr<Root>& root) {
    auto item = root->navigationItem()->leftBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto button = std::dynamic_pointer_cast<kit::Button>(item->customView);
    // Compares pointers: the bar must hold the very button the screen keeps, not one that looks
    // like it.
    ASSERT_EQ(button, root->leftButton);
    EXPECT_EQ(button->frame().size, (kit::Size{32, 32}));
    EXPECT_EQ(button->currentImage()->name(), "ic_account_normal");

    // Nothing is drained between a post and its check, so the picture has to change within the
    // post call itself.
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post("loginSuccess");
    EXPECT_EQ(button->currentImage()->name(), "ic_account_hight");
    center.post("exitSuccess");
    EXPECT_EQ(button->currentImage()->name(), "ic_account_normal");

    // Nobody is logged in: the login screen, in its own container, without animation.
    EXPECT_TRUE(kit::testing::Driver().tap(button));
    auto presented = std::dynamic_pointer_cast<BaseNavigationVC>(root->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_FALSE(presented->presentedAnimated());
    auto login = std::dynamic_pointer_cast<LoginViewController>(presented->topViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->isHideLeftBtn);
    (void)test;
}

TEST_F(TabRootsTest, EventsRootHasTitleAndAccountButton) {
    auto root = showRoot<ActiveChannelVC>();
    EXPECT_EQ(root->title(), "活动");
    checkAccountButton(*this, root);
}

TEST_F(TabRootsTest, HomeRootHasTitleAndAccountButton) {
    auto root = showRoot<HomeViewController>();
    EXPECT_EQ(root->title(), "首页");
    checkAccountButton(*this, root);
}

TEST_F(TabRootsTest, MoreRootHasTitleAndAccountButton) {
    auto root = showRoot<MoreViewController>();
    // The bar reads "关于我们"; the tab button keeps "更多" from the tab bar's own list.
    EXPECT_EQ(root->title(), "关于我们");
    checkAccountButton(*this, root);
}

TEST_F(TabRootsTest, AccountButtonOpensTheSideMenuForALoggedInUser) {
    // A non-null userInfo on the delegate is what counts as logged in here. It is set before the
    // screens are made, since they choose the button's picture when they are built.
    auto delegate = kit::make<AppDelegate>();
    delegate->userInfo = kit::make<UserInfo>();
    kit::Application::shared().setDelegate(delegate);

    auto events = kit::make<ActiveChannelVC>();
    auto more = kit::make<MoreViewController>();
    // The casts give both elements one type, which the braced list needs before the loop can
    // deduce it.
    for (const std::shared_ptr<kit::ViewController>& root :
         {std::static_pointer_cast<kit::ViewController>(events),
          std::static_pointer_cast<kit::ViewController>(more)}) {
        // An empty controller will do as the menu, because the test only asks whether the menu is
        // visible.
        auto container = kit::make<kit::SideMenuController>(kit::make<BaseNavigationVC>(root),
                                                            kit::make<kit::ViewController>());
        window = kit::make<kit::Window>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        auto item = root->navigationItem()->leftBarButtonItem();
        ASSERT_NE(item, nullptr);
        // Built after the login: the button already shows the logged-in picture.
        auto button = std::dynamic_pointer_cast<kit::Button>(item->customView);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->currentImage()->name(), "ic_account_hight");
        // A keyboard up in the screen goes down before the menu shows.
        auto field = kit::make<kit::TextField>(kit::Rect(10, 100, 200, 30));
        root->view()->addSubview(field);
        // Stops the test if the field never got the focus; otherwise the check after the tap would
        // pass without the button having done anything.
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_TRUE(kit::testing::Driver().tap(item->customView));
        EXPECT_FALSE(field->isFirstResponder());
        EXPECT_TRUE(container->isMenuVisible());
        EXPECT_EQ(root->presentedViewController(), nullptr);  // no login screen
    }
}

TEST_F(TabRootsTest, MoreClearsTheListCacheAfterConfirmation) {
    auto root = showRoot<MoreViewController>();
    const auto folder = SandboxFile::CreateList(SandboxFile::GetCachePath(), "dir");
    // Opening the stream truncates the file, so writing "a" with 1023 and then 2048 bytes leaves
    // 2048, not 3071. The temporary stream closes at the end of the statement, so the bytes are on
    // disk before the screen measures.
    auto write = [&](const std::string& name, std::size_t bytes) {
        std::ofstream(folder / name, std::ios::binary) << std::string(bytes, 'x');
    };
    const kit::IndexPath row{3, 0};
    // Only what the screen itself reloads: reappearing, or clearing, each
    // measured off the main loop and shown once the loop has run.
    auto detail = [&] {
        // Drains first so that a finished measurement reaches the table, then lays out so that the
        // cell exists. The "(no cell)" text keeps a missing row from passing as a row with an
        // empty size.
        drain();
        root->moreTableView->layoutIfNeeded();
        auto cell = root->moreTableView->cellForRowAtIndexPath(row);
        return cell ? cell->detailTextLabel()->text() : std::string("(no cell)");
    };
    // Plays a full disappearance and then a full appearance, without animation, which makes the
    // screen measure again without leaving the window.
    auto reappear = [&] {
        root->beginAppearanceTransition(false, false);
        root->endAppearanceTransition();
        root->beginAppearanceTransition(true, false);
        root->endAppearanceTransition();
    };

    // Below one kilobyte: no size, and a tap asks nothing.
    write("a", 1023);
    reappear();
    EXPECT_EQ(detail(), "");
    kit::testing::Driver driver;
    ASSERT_TRUE(driver.tapRow(root->moreTableView, row)) << driver.lastRefusal();
    EXPECT_TRUE(driver.alerts().empty());

    // 2048 / 1024 gives the "2 kb" expected below, while the 1023 bytes before were one short of
    // the first size shown.
    write("a", 2048);
    reappear();
    EXPECT_EQ(detail(), "2 kb");
    EXPECT_TRUE(driver.tapRow(root->moreTableView, row));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, "清除缓存数据");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));

    // Cancelling must leave the folder in place, and the row must still ask again on the next tap,
    // before the confirmed path is tried.
    EXPECT_TRUE(driver.tapAlertButton("取消"));
    EXPECT_TRUE(SandboxFile::IsFileExists(folder));
    EXPECT_TRUE(driver.tapRow(root->moreTableView, row));
    EXPECT_TRUE(driver.tapAlertButton("确定"));
    drain();
    // Clearing removes the folder itself and not just the files in it.
    EXPECT_FALSE(SandboxFile::IsFileExists(folder));
    EXPECT_EQ(detail(), "");
}

TEST_F(TabRootsTest, MoreMeasuresTheCacheAgainWhenItsTabShowsAgain) {
    auto tabs = TabViewController::shareTableView();
    window = kit::make<kit::Window>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    tabs->setSelectedIndex(3);
    auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(tabs->viewControllers().at(3));
    auto more = std::dynamic_pointer_cast<MoreViewController>(navigation->viewControllers().front());
    ASSERT_NE(more, nullptr);
    // Looks the cell up afresh on each call, since a reload may put another cell in the row. Null
    // means that there is no cell or no label.
    auto detailLabel = [&]() -> std::shared_ptr<kit::Label> {
        drain();
        more->moreTableView->layoutIfNeeded();
        auto cell = more->moreTableView->cellForRowAtIndexPath({3, 0});
        return cell ? cell->detailTextLabel() : nullptr;
    };
    ASSERT_NE(detailLabel(), nullptr);
    EXPECT_EQ(detailLabel()->text(), "");
    EXPECT_EQ(more->moreTableView->cellForRowAtIndexPath({3, 0})->reuseIdentifier(), "settingCell");

    // The home list caches a reply while the Home tab shows.
    tabs->setSelectedIndex(0);
    // Written while another tab is selected, so the size can only appear if returning to the tab
    // measures again. The file has 3 * 1024 + 100 = 3172 bytes, and the 100 left over do not show
    // in "3 kb".
    const auto folder = SandboxFile::CreateList(SandboxFile::GetCachePath(), "dir");
    std::ofstream(folder / "home", std::ios::binary) << std::string(3 * 1024 + 100, 'x');
    tabs->setSelectedIndex(3);
    ASSERT_NE(detailLabel(), nullptr);
    EXPECT_EQ(detailLabel()->text(), "3 kb");
    EXPECT_EQ(detailLabel()->textColor, kit::Color::rgb(215, 0, 41));

    // The table ends where the tab bar starts, whatever the bars took from the view.
    const kit::Rect onScreen = more->moreTableView->convertRect(more->moreTableView->bounds(), nullptr);
    EXPECT_EQ(onScreen.y(), 64);
    // On a screen 568 high, for example, the table would have to end at 519.
    EXPECT_EQ(onScreen.maxY(), mainScreenSize().height - 49);
}

TEST_F(TabRootsTest, CustomTabbarButtonLaysOutPictureAndTitle) {
    // In the 49 high button the picture covers 0 to 35 and the title 30 to 43, so they overlap by
    // 5 and 6 stay free below the title.
    auto button = kit::make<CustomTabbarButton>(kit::Rect(0, 0, 80, 49));
    EXPECT_EQ(button->cusImageView->frame(), kit::Rect(0, 0, 80, 35));
    EXPECT_EQ(button->cusImageView->contentMode, kit::ContentMode::Center);
    EXPECT_EQ(button->cusTitleLabel->frame(), kit::Rect(0, 30, 80, 13));
    EXPECT_EQ(button->cusTitleLabel->textAlignment, kit::TextAlignment::Center);
    EXPECT_EQ(button->cusImageView->superview(), button);
    EXPECT_EQ(button->cusTitleLabel->superview(), button);
}

// A target with two separate counters, so that a test can tell which action a tap ran.
class Counter : public kit::Object {
  public:
    void first() { firstCalls++; }
    void second() { secondCalls++; }
    int firstCalls = 0;
    int secondCalls = 0;
};

TEST_F(TabRootsTest, PictureBarItemHoldsItsTargetWeaklyAndSwapsActions) {
    auto counter = kit::make<Counter>();
    std::weak_ptr<Counter> weakCounter = counter;
    auto item = BarButtonItem::barItemWithImage(
        kit::Image::named("home"), kit::Image::named("home－Selected"), counter, &Counter::first);
    auto button = item->customButton;
    ASSERT_EQ(item->customView, button);
    EXPECT_EQ(button->frame().size, (kit::Size{30, 30}));
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->name(), "home");
    EXPECT_EQ(button->imageForState(kit::ControlState::Highlighted)->name(), "home－Selected");

    button->tap();
    // The new action must replace the old one: if it were merely added, the second tap would raise
    // firstCalls to 2.
    item->setCustomAction(BarButtonItem::actionOf(&Counter::second));
    button->tap();
    EXPECT_EQ(counter->firstCalls, 1);
    EXPECT_EQ(counter->secondCalls, 1);

    item->setNormalImage(kit::Image::named("more"));
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->name(), "more");

    counter.reset();
    EXPECT_TRUE(weakCounter.expired());  // the item does not keep its target
    button->tap();                       // and a tap after it is gone does nothing
}

// A screen with everything that could tie it into a cycle: bar items that
// target it, its own request client with a request in flight, observers.
class OwnItemsScreen : public BaseVC, public HTTPClientDelegate {
  public:
    // Each call below is handed a strong pointer to this screen. If one of them kept it, the
    // screen would stay alive after being popped, which is what the test using this class looks
    // for.
    void viewDidLoad() override {
        BaseVC::viewDidLoad();
        auto self = sharedAs<OwnItemsScreen>();
        navigationItem()->setRightBarButtonItem(
            BarButtonItem::barItemWithImage(kit::Image::named("more"), nullptr, self, &OwnItemsScreen::act));
        // The setter decides the side, so an item built by rightBarButtonWithName serves on the
        // left as well.
        navigationItem()->setLeftBarButtonItem(
            BaseVC::rightBarButtonWithName(std::string("完成"), std::nullopt, self, &OwnItemsScreen::act));
        kit::NotificationCenter::defaultCenter().addObserver(self, "update", &OwnItemsScreen::onUpdate);
        client = kit::make<NetWorkClient>();
        // The screen owns the client and the client points back at the screen, so an owning
        // delegate would close a cycle.
        client->delegate = std::static_pointer_cast<HTTPClientDelegate>(self);
        client->requestGet(kServicePath, {{"OPT", "1"}}, 1);
    }
    void act() {}
    void onUpdate(const kit::Notification&) {}
    std::shared_ptr<NetWorkClient> client;
};

TEST_F(TabRootsTest, AScreenWithItsOwnItemsClientAndObserversIsFreedWhenPopped) {
    // Must be in place before the screen loads, because viewDidLoad sends a request, which then
    // stays unanswered until the test replies.
    kit::testing::ScopedScriptedTransport transport;
    auto root = showRoot<ActiveChannelVC>();
    auto navigation = root->navigationController();
    std::weak_ptr<OwnItemsScreen> weakScreen;
    {
        auto screen = kit::make<OwnItemsScreen>();
        weakScreen = screen;
        navigation->pushViewController(screen, false);
        drain();
        // Proves that the view loaded and the request went out; without that, the screen being
        // freed would say little about cycles.
        ASSERT_EQ(transport->count(), 1u);
        navigation->popViewController(false);
        drain();
    }
    // The block above has ended, so the test's own strong pointer is gone and only a leftover
    // owner could keep the screen alive.
    EXPECT_TRUE(weakScreen.expired());
    // The reply that arrives afterwards finds nobody and harms nothing.
    transport->respondLast(200, "text/plain", R"({"error":"-1"})");
    drain();
    // The screen never removes its observer itself, so this post checks that a registration whose
    // observer is gone does no harm.
    kit::NotificationCenter::defaultCenter().post("update");
}

}  // namespace
}  // namespace tab_roots_test
}  // namespace mw
