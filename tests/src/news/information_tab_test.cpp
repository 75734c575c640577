/*
 * Exercises a scrolling bar of names by itself, then the information screen, whose tab builds that
 * bar and a carousel of pages from one server reply. The bar tests read frames, offsets and edge
 * marks straight back from the control. The screen tests run on a scripted transport: show() puts
 * the screen in a window and leaves the types request open, answerTypes() replies to it, and the
 * driver then taps or swipes. Queued work has to be drained before results are read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "info/info_news_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/window.h"
#include "kit/widgets/side_menu_controller.h"
#include "news/information_view_controller.h"
#include "news/infromation_tab_view_controller.h"
#include "news/xt_segment_control.h"
#include "screen/base_navigation_vc.h"

namespace mw {
namespace information_tab_test {
namespace {

// Two-character names are 28 pt wide in the 14-pt system font.
std::shared_ptr<XTSegmentControl> bar(double width, int names,
                                      XTSegmentControl::SelectedBlock block = nullptr) {
    // Equal titles give equal item widths, so positions follow by multiplying: n names take n × 52
    // pt. The count must not be negative, as the cast would turn it into a huge size.
    std::vector<std::string> titles(static_cast<std::size_t>(names), "新闻");
    return kit::make<XTSegmentControl>(kit::Rect(0, 0, width, 40), titles, std::move(block));
}

class Listener : public XTSegmentControlDelegate {
  public:
    void segmentControl(XTSegmentControl&, long selectedIndex) override { heard.push_back(selectedIndex); }
    std::vector<long> heard;
};

class SegmentBarTest : public kit::testing::TestCase {};

// An item is its text plus 12 pt on either side: 28 + 24 = 52, so two names make 104 pt. The
// underline spans the text alone, so for name 1 it starts at 52 + 12 = 64; at 3 pt high in a 40-pt
// bar its top is at 37.
TEST_F(SegmentBarTest, NamesAreLaidSideBySideWithTheUnderlineInsideThem) {
    auto control = bar(320, 2);
    ASSERT_EQ(control->itemFrames.size(), 2u);
    EXPECT_EQ(control->itemFrames[0], kit::Rect(0, 0, 52, 40));
    EXPECT_EQ(control->itemFrames[1], kit::Rect(52, 0, 52, 40));
    EXPECT_EQ(control->contentView->contentSize().width, 104);
    EXPECT_EQ(control->underlineRect(1), kit::Rect(64, 37, 28, 3));
    EXPECT_EQ(control->lineView->frame(), kit::Rect(12, 37, 28, 3));
    EXPECT_EQ(control->currentIndex, 0);
    EXPECT_EQ(control->items[1]->titleLabel->frame(), kit::Rect(12, 0, 28, 40));
    // Narrower than the bar, at its start: neither edge mark shows.
    EXPECT_TRUE(control->leftShadowView->hidden);
    EXPECT_TRUE(control->rightShadowView->hidden);
}

TEST_F(SegmentBarTest, ChoosingANameBringsItTowardsTheMiddle) {
    // Names centred at 100, 300 and 550 in 600 pt of content, in a 320-pt bar.
    auto control = bar(320, 1);
    control->itemFrames = {kit::Rect(75, 0, 50, 40), kit::Rect(275, 0, 50, 40), kit::Rect(525, 0, 50, 40)};
    control->contentView->setContentSize({600, 40});
    // The offset is the name's centre less half the bar, held between 0 and content minus bar: 100
    // − 160 = −60 becomes 0, 300 − 160 = 140 stays, and 550 − 160 = 390 becomes 600 − 320 = 280.
    const std::vector<std::pair<long, double>> table = {{0, 0}, {1, 140}, {2, 280}};
    for (const auto& [index, offset] : table) {
        control->setScrollOffset(index);
        EXPECT_EQ(control->contentView->contentOffset().x, offset) << index;
    }
    // Content narrower than the bar: a name right of the middle gives S − 2h.
    control->itemFrames = {kit::Rect(0, 0, 200, 40), kit::Rect(200, 0, 100, 40)};
    control->contentView->setContentSize({300, 40});
    control->setScrollOffset(1);
    // The name's centre is 250, and 250 − 160 = 90 is over the upper limit of 300 − 320 = −20, so
    // the limit wins although it is negative. Raising the result to 0 afterwards would break this
    // case.
    EXPECT_EQ(control->contentView->contentOffset().x, -20);
}

// The left mark tells of names scrolled off before the bar's start, the right one of names still
// beyond its end. The furthest offset is 208 − 100 = 108, where the right mark goes.
TEST_F(SegmentBarTest, EdgeMarksFollowTheOffset) {
    auto control = bar(100, 4);  // 208 pt of content in 100
    EXPECT_TRUE(control->leftShadowView->hidden);
    EXPECT_FALSE(control->rightShadowView->hidden);
    control->contentView->setContentOffset({50, 0});
    EXPECT_FALSE(control->leftShadowView->hidden);
    EXPECT_FALSE(control->rightShadowView->hidden);
    control->contentView->setContentOffset({108, 0});
    EXPECT_FALSE(control->leftShadowView->hidden);
    EXPECT_TRUE(control->rightShadowView->hidden);
    // A negative offset changes nothing.
    control->contentView->setContentOffset({-10, 0});
    // The marks stand as offset 108 left them. Had −10 been treated like the offsets above, they
    // would have gone back to their state at the start.
    EXPECT_FALSE(control->leftShadowView->hidden);
    EXPECT_TRUE(control->rightShadowView->hidden);
}

// Progress is an index with a fraction between two names. The underlines are 28 pt wide centred at
// 26 and 56 pt wide centred at 92, so at 0.5 the line is 42 pt wide and centred at 59.
TEST_F(SegmentBarTest, TheUnderlineFollowsASwipe) {
    std::vector<std::string> titles = {"新闻", "公司动态"};  // 52 and 80 pt
    auto control = kit::make<XTSegmentControl>(kit::Rect(0, 0, 320, 40), titles);
    const kit::Rect first = control->underlineRect(0);
    const kit::Rect second = control->underlineRect(1);
    control->moveIndexWithProgress(0.5);
    const kit::Rect half = control->lineView->frame();
    EXPECT_DOUBLE_EQ(half.width(), (first.width() + second.width()) / 2);
    EXPECT_DOUBLE_EQ(half.midX(), (first.midX() + second.midX()) / 2);
    EXPECT_EQ(half.height(), 3);
    EXPECT_EQ(control->currentIndex, 0);
    control->moveIndexWithProgress(1.2);
    EXPECT_EQ(control->currentIndex, 1);
    // Past the last name nothing moves.
    const kit::Rect before = control->lineView->frame();
    control->moveIndexWithProgress(1.5);
    EXPECT_EQ(control->lineView->frame(), before);
    EXPECT_EQ(control->currentIndex, 1);
    control->moveIndexWithProgress(0.5);  // back halfway
    EXPECT_DOUBLE_EQ(control->lineView->frame().midX(), half.midX());
}

// A delegate takes the block's place. With none set, the tap on item 2 reaches the block; once the
// listener is set, the tap on item 1 reaches the listener alone and blockHeard keeps its single
// entry.
TEST_F(SegmentBarTest, ATapReportsToTheDelegateBeforeTheBlock) {
    std::vector<long> blockHeard;
    auto control = bar(320, 3, [&blockHeard](long index) { blockHeard.push_back(index); });
    auto window = kit::make<kit::Window>();
    auto host = kit::make<kit::ViewController>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    host->view()->addSubview(control);
    kit::testing::Driver driver(window);

    ASSERT_TRUE(driver.tapAtPlace(control->items[2]));
    EXPECT_EQ(blockHeard, std::vector<long>{2});
    EXPECT_EQ(control->currentIndex, 2);
    EXPECT_EQ(control->lineView->frame(), control->underlineRect(2));

    auto listener = std::make_shared<Listener>();
    control->delegate = listener;
    ASSERT_TRUE(driver.tapAtPlace(control->items[1]));
    EXPECT_EQ(listener->heard, std::vector<long>{1});
    EXPECT_EQ(blockHeard, std::vector<long>{2});
}

// ---- The information screen and its tab

class InformationTabTest : public kit::testing::TestCase {
  protected:
    // Application, bundle settings and reachability are shared across tests, so each test starts
    // by setting them. The server address is also the prefix expected on relative image paths.
    InformationTabTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
    }
    ~InformationTabTest() override {
        // Open requests are dropped before the application is reset. The network is switched back
        // on because a test may have left it off, and a later one could then start offline.
        transport->abandonPending();
        kit::Application::shared().reset();
        kit::Reachability::setNetworkAvailable(true);
    }

    // The container is on screen and drained before the tab is added. A further call replaces the
    // screen, tab, window and driver, but the transport keeps its earlier requests, so lookups
    // must prefer the newest.
    void show() {
        screen = kit::make<InformationViewController>();
        navigation = kit::make<kit::NavigationController>(screen);
        container = kit::make<kit::SideMenuController>(navigation, kit::make<kit::ViewController>());
        window = kit::make<kit::Window>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        drain();
        tab = kit::make<InfromationTabViewController>();
        screen->setViewControllers({tab});
        drain();
        driver = kit::testing::Driver(window);
    }
    // The latest types request.
    std::size_t typesRequest() const {
        // The loop counts one above the index it reads, because an unsigned index could not drop
        // below zero to end the search. Without a match the result is count(), which is no valid
        // index; callers compare against it before use.
        for (std::size_t i = transport->count(); i > 0; --i) {
            if (transport->request(i - 1).parameter("OPT") == "130") return i - 1;
        }
        return transport->count();
    }
    void answerTypes(const std::string& body) {
        transport->respond(typesRequest(), 200, "text/plain", body);
        drain();
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<InformationViewController> screen;
    std::shared_ptr<InfromationTabViewController> tab;
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<kit::SideMenuController> container;
    std::shared_ptr<kit::Window> window;
};

// An "error" of "-1" marks a good reply here. The entries mix the shapes that must be accepted:
// ids as numbers and as strings, a null name, and images given as a server path, a full address or
// null.
constexpr const char* kTypes = R"({"error": "-1", "msg": "",
    "types": [{"name": "平台公告", "id": 11}, {"name": "行业资讯", "id": "12"}, {"name": null, "id": 13}],
    "ads": [{"title": "活动", "image_filename": "/upload/a.jpg", "id": 9001},
            {"title": "外链", "image_filename": "http://cdn.test/b.jpg", "id": "9002"},
            {"title": "无图", "image_filename": null, "id": 9003}]})";

TEST_F(InformationTabTest, TheScreenHasItsTitleBarAndMenuButton) {
    show();
    EXPECT_EQ(screen->title(), "资讯");
    EXPECT_EQ(navigation->navigationBar()->barTintColor, kit::Color::rgb(58, 164, 249));
    ASSERT_TRUE(screen->navigationItem()->leftBarButtonItem());
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->leftItemViews().at(0)));
    drain();
    advance(1);
    EXPECT_TRUE(container->isMenuVisible());
}

TEST_F(InformationTabTest, TypesBuildTheBarAndOnePagePerType) {
    show();
    ASSERT_LT(typesRequest(), transport->count());
    EXPECT_EQ(transport->request(typesRequest()).parameter("body"), "");
    EXPECT_FALSE(tab->segmentControl);
    answerTypes(kTypes);
    ASSERT_TRUE(tab->segmentControl);
    // The type without a name keeps its place with an empty title, so titles and idArrays stay
    // aligned and index 2 still stands for id 13.
    EXPECT_EQ(tab->segmentControl->titles(), (std::vector<std::string>{"平台公告", "行业资讯", ""}));
    EXPECT_EQ(tab->idArrays, (std::vector<std::string>{"11", "12", "13"}));
    ASSERT_EQ(tab->tempArr.size(), 3u);
    EXPECT_EQ(tab->tempArr[0]->image, "http://server.test/upload/a.jpg");
    EXPECT_EQ(tab->tempArr[1]->image, "http://cdn.test/b.jpg");
    EXPECT_EQ(tab->tempArr[2]->image, "");
    EXPECT_EQ(tab->tempArr[0]->idStr, "9001");
    EXPECT_EQ(tab->carousel->numberOfItems(), 3);

    // The page in sight loads its type and knows the screen to open articles on.
    ASSERT_TRUE(tab->listView1);
    EXPECT_EQ(tab->listView1->typeIdStr, "11");
    EXPECT_EQ(tab->listView1->InformationView.lock(), screen);
    // Three ads give five banner items: the ring adds a copy of the last ad in front and of the
    // first ad behind.
    EXPECT_EQ(tab->listView1->adScrollView->imageItems().size(), 5u);

    // A tap on a name turns to its page, which loads its own type.
    ASSERT_TRUE(driver.tapAtPlace(tab->segmentControl->items[1]));
    drain();
    EXPECT_EQ(tab->carousel->currentItemIndex(), 1);
    // listView1 follows the page in sight; before the tap it was the page of type 11.
    EXPECT_EQ(tab->listView1->typeIdStr, "12");
    EXPECT_EQ(transport->last().parameter("id"), "12");
}

TEST_F(InformationTabTest, APageOpensArticlesOnTheScreensNavigation) {
    show();
    answerTypes(kTypes);
    auto page = tab->listView1;
    ASSERT_TRUE(page);
    // More than one list request may be open, so each pending one gets the same reply. count() is
    // read again on every pass, which also covers requests sent while the loop runs.
    for (std::size_t i = 0; i < transport->count(); ++i) {
        if (transport->request(i).parameter("OPT") == "131" && transport->isPending(i)) {
            transport->respond(i, 200, "text/plain",
                               R"({"error": "-1", "list": [{"title": "标题", "entityId": 9011}]})");
        }
    }
    drain();
    // The arguments are row, then section: articles are in section 1, below a placeholder section.
    ASSERT_TRUE(driver.tapRow(page->contentTableView, 0, 1));
    drain();
    auto detail = std::dynamic_pointer_cast<InfoNewsViewController>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->newsId, "9011");
}

TEST_F(InformationTabTest, SwipingThePagesMovesTheUnderline) {
    show();
    answerTypes(kTypes);
    ASSERT_TRUE(driver.swipeCarouselToNext(tab->carousel));
    advance(1);
    EXPECT_EQ(tab->segmentControl->currentIndex, 1);
    EXPECT_EQ(tab->segmentControl->lineView->frame(), tab->segmentControl->underlineRect(1));
}

TEST_F(InformationTabTest, NothingIsBuiltWithoutTypesOrOnFailure) {
    // An empty second member means that the banner is not checked for that body.
    const std::vector<std::pair<std::string, std::string>> table = {
        {R"({"error": "-1", "types": [], "ads": []})", ""},
        {R"({"error": "-1", "types": null, "ads": "x"})", ""},
        {R"({"error": "-2", "msg": "系统维护"})", "系统维护"},
    };
    for (const auto& [body, banner] : table) {
        show();
        answerTypes(body);
        SCOPED_TRACE(body);
        EXPECT_FALSE(tab->segmentControl);
        EXPECT_FALSE(tab->carousel);
        if (!banner.empty()) {
            EXPECT_EQ(driver.banner().text, banner);
        }
        transport->abandonPending();
    }
}

TEST_F(InformationTabTest, OfflineTheTabSaysSo) {
    // This has to come before show(), because the tab asks for its types during show() and the
    // banner is read straight after.
    kit::Reachability::setNetworkAvailable(false);
    show();
    EXPECT_EQ(driver.banner().text, "无可用网络");
    EXPECT_FALSE(tab->carousel);
}

// The bar of type names sits right under the navigation bar and the pages
// reach the foot of the screen, however the screen is opened: as the menu's
// content in a container whose bar is opaque, as the client shows it, or
// pushed over a screen that left the bar opaque or translucent.
TEST_F(InformationTabTest, TheTypeBarSitsRightUnderTheNavigationBar) {
    enum class Opened { AsMenuContent, OverAnOpaqueBar, OverATranslucentBar };
    const std::pair<const char*, Opened> ways[] = {
        {"as the menu's content", Opened::AsMenuContent},
        {"pushed over an opaque bar", Opened::OverAnOpaqueBar},
        {"pushed over a translucent bar", Opened::OverATranslucentBar},
    };
    // A null target gives window coordinates, in which views with different parents can be
    // compared with the window's own bounds.
    const auto inWindow = [](const std::shared_ptr<kit::View>& view) {
        return view->convertRect(view->bounds(), nullptr);
    };
    for (const auto& [how, opened] : ways) {
        SCOPED_TRACE(how);
        screen = kit::make<InformationViewController>();
        // As menu content the screen is the navigation root and the bar keeps the look
        // BaseNavigationVC gives it. Otherwise a plain controller is the root, translucency is set
        // by hand, and the screen is pushed once the window has settled.
        if (opened == Opened::AsMenuContent) {
            navigation = kit::make<BaseNavigationVC>(screen);
        } else {
            navigation = kit::make<BaseNavigationVC>(kit::make<kit::ViewController>());
            navigation->navigationBar()->translucent = opened == Opened::OverATranslucentBar;
        }
        container = kit::make<kit::SideMenuController>(navigation, kit::make<kit::ViewController>());
        window = kit::make<kit::Window>();
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        drain();
        if (opened != Opened::AsMenuContent) {
            navigation->pushViewController(screen, false);
            drain();
        }
        tab = kit::make<InfromationTabViewController>();
        screen->setViewControllers({tab});
        drain();
        answerTypes(kTypes);
        ASSERT_TRUE(tab->segmentControl);
        const auto bar = navigation->navigationBar();
        ASSERT_FALSE(bar->hidden);
        const double barFoot = inWindow(bar).maxY();
        EXPECT_EQ(inWindow(tab->segmentControl).y(), barFoot);
        EXPECT_EQ(inWindow(tab->carousel).y(), barFoot + InfromationTabViewController::kBarHeight);
        EXPECT_EQ(inWindow(tab->carousel).maxY(), window->bounds().maxY());
        transport->abandonPending();
    }
}

// The switcher gets a window of its own and does not use show(). Both children belong to it, but
// just the selected one has its view in the hierarchy. With two children index 2 is past the end,
// so the selection stays at 0.
TEST_F(InformationTabTest, TheSwitcherShowsOneChildAndIgnoresIndexesPastThem) {
    auto switcher = kit::make<InfromationBaseTabBarViewController>();
    window = kit::make<kit::Window>();
    window->setRootViewController(switcher);
    window->makeKeyAndVisible();
    auto first = kit::make<kit::ViewController>();
    auto second = kit::make<kit::ViewController>();
    switcher->setViewControllers({first, second});
    drain();
    EXPECT_EQ(switcher->childViewControllers().size(), 2u);
    EXPECT_EQ(switcher->selectedViewController.lock(), first);
    EXPECT_EQ(first->view()->superview(), switcher->view());
    EXPECT_FALSE(second->view()->superview());

    switcher->selecteViewControllerWithIndex(2);
    drain();
    EXPECT_EQ(switcher->selectedIndex, 0u);
    EXPECT_EQ(switcher->selectedViewController.lock(), first);

    switcher->selecteViewControllerWithIndex(1);
    drain();
    EXPECT_EQ(switcher->selectedIndex, 1u);
    EXPECT_EQ(switcher->selectedViewController.lock(), second);
    EXPECT_EQ(second->view()->superview(), switcher->view());
    EXPECT_FALSE(first->view()->superview());
    ASSERT_TRUE(switcher->lastChildTransition());
    EXPECT_EQ(switcher->lastChildTransition()->duration, 0);
    EXPECT_FALSE(switcher->lastChildTransition()->hasAnimations);
}

}  // namespace
}  // namespace information_tab_test
}  // namespace mw
