#include <gtest/gtest.h>

#include <fstream>

#include "app/app_delegate.h"
#include "app/bar_button_item.h"
#include "app/base_navigation_vc.h"
#include "app/custom_tabbar_button.h"
#include "common/sandbox_file.h"
#include "info/active_channel_vc.h"
#include "info/more_view_controller.h"
#include "kit/foundation/notification_center.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "signin/login_view_controller.h"

namespace mw {
namespace {

class TabRootsTest : public kit::testing::TestCase {
  protected:
    TabRootsTest() { kit::Application::shared().reset(); }
    ~TabRootsTest() override { kit::Application::shared().reset(); }

    template <class Root>
    std::shared_ptr<Root> showRoot() {
        auto root = kit::make<Root>();
        window = kit::make<kit::Window>();
        window->setRootViewController(kit::make<BaseNavigationVC>(root));
        window->makeKeyAndVisible();
        return root;
    }

    std::shared_ptr<kit::Window> window;
};

template <class Root>
void checkAccountButton(TabRootsTest& test, const std::shared_ptr<Root>& root) {
    auto item = root->navigationItem()->leftBarButtonItem();
    ASSERT_NE(item, nullptr);
    auto button = std::dynamic_pointer_cast<kit::Button>(item->customView);
    ASSERT_EQ(button, root->leftButton);
    EXPECT_EQ(button->frame().size, (kit::Size{32, 32}));
    EXPECT_EQ(button->currentImage()->name(), "ic_account_normal");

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

TEST_F(TabRootsTest, MoreRootHasTitleAndAccountButton) {
    auto root = showRoot<MoreViewController>();
    EXPECT_EQ(root->title(), "更多");
    checkAccountButton(*this, root);
}

TEST_F(TabRootsTest, AccountButtonOpensTheSideMenuForALoggedInUser) {
    auto delegate = std::make_shared<AppDelegate>();
    delegate->userInfo = std::make_shared<UserInfo>();
    kit::Application::shared().setDelegate(delegate);

    auto events = kit::make<ActiveChannelVC>();
    auto more = kit::make<MoreViewController>();
    for (const std::shared_ptr<kit::ViewController>& root :
         {std::static_pointer_cast<kit::ViewController>(events), std::static_pointer_cast<kit::ViewController>(more)}) {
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
        EXPECT_TRUE(kit::testing::Driver().tap(item->customView));
        EXPECT_TRUE(container->isMenuVisible());
        EXPECT_EQ(root->presentedViewController(), nullptr);  // no login screen
    }
}

TEST_F(TabRootsTest, MoreClearsTheListCacheAfterConfirmation) {
    auto root = showRoot<MoreViewController>();
    const auto folder = SandboxFile::CreateList(SandboxFile::GetCachePath(), "dir");
    auto write = [&](const std::string& name, std::size_t bytes) {
        std::ofstream(folder / name, std::ios::binary) << std::string(bytes, 'x');
    };
    const kit::IndexPath row{0, 0};
    auto detail = [&] {
        root->tableView->reloadData();
        root->tableView->layoutIfNeeded();
        auto cell = root->tableView->cellForRowAtIndexPath(row);
        return cell ? cell->detailTextLabel()->text() : std::string("(no cell)");
    };

    // Below one kilobyte: no size, and a tap asks nothing.
    write("a", 1023);
    EXPECT_EQ(detail(), "");
    kit::testing::Driver driver;
    driver.tapRow(root->tableView, row);
    EXPECT_TRUE(driver.alerts().empty());

    write("a", 2048);
    EXPECT_EQ(detail(), "2 kb");
    EXPECT_TRUE(driver.tapRow(root->tableView, row));
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message, "清除缓存数据");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));

    EXPECT_TRUE(driver.tapAlertButton("取消"));
    EXPECT_TRUE(SandboxFile::IsFileExists(folder));
    EXPECT_TRUE(driver.tapRow(root->tableView, row));
    EXPECT_TRUE(driver.tapAlertButton("确定"));
    EXPECT_FALSE(SandboxFile::IsFileExists(folder));
    EXPECT_EQ(detail(), "");
}

TEST_F(TabRootsTest, CustomTabbarButtonLaysOutPictureAndTitle) {
    auto button = kit::make<CustomTabbarButton>(kit::Rect(0, 0, 80, 49));
    EXPECT_EQ(button->cusImageView->frame(), kit::Rect(0, 0, 80, 35));
    EXPECT_EQ(button->cusImageView->contentMode, kit::ContentMode::Center);
    EXPECT_EQ(button->cusTitleLabel->frame(), kit::Rect(0, 30, 80, 13));
    EXPECT_EQ(button->cusTitleLabel->textAlignment, kit::TextAlignment::Center);
    EXPECT_EQ(button->cusImageView->superview(), button);
    EXPECT_EQ(button->cusTitleLabel->superview(), button);
}

class Counter : public kit::Object {
  public:
    void first() { firstCalls++; }
    void second() { secondCalls++; }
    int firstCalls = 0;
    int secondCalls = 0;
};

TEST_F(TabRootsTest, PictureBarItemKeepsItsTargetAndSwapsActions) {
    auto counter = std::make_shared<Counter>();
    std::weak_ptr<Counter> weakCounter = counter;
    auto item = BarButtonItem::barItemWithImage(
        kit::Image::named("home"), kit::Image::named("home－Selected"), counter, &Counter::first);
    counter.reset();
    ASSERT_FALSE(weakCounter.expired());  // the item holds its target
    auto button = item->customButton;
    ASSERT_EQ(item->customView, button);
    EXPECT_EQ(button->frame().size, (kit::Size{30, 30}));
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->name(), "home");
    EXPECT_EQ(button->imageForState(kit::ControlState::Highlighted)->name(), "home－Selected");

    button->tap();
    item->setCustomAction(BarButtonItem::actionOf(&Counter::second));
    button->tap();
    auto target = weakCounter.lock();
    EXPECT_EQ(target->firstCalls, 1);
    EXPECT_EQ(target->secondCalls, 1);

    item->setNormalImage(kit::Image::named("more"));
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->name(), "more");
}

}  // namespace
}  // namespace mw
