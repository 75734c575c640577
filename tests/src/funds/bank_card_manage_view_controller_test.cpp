/*
 * Checks the bank card list against a scripted server: loading, masking, deleting, failures, the
 * navigation bar's colours and the ways in and out. show() pushes the list on a navigation
 * container, its appearance sends a list request, and the test answers that request by hand before
 * looking at the table. Requests are kept by index, so a test can answer them out of order, as
 * when a reload overtakes a delete. A second fixture reaches the same screen through the side menu
 * of the real main container, where `navigation` and `screen` are taken from what the menu built
 * instead of from show(). Each card is a table section with a single row.
 */
#include "funds/bank_card_manage_view_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "app/left_menu_view_controller.h"
#include "app/tab_view_controller.h"
#include "funds/add_bank_v_card_view_controller.h"
#include "funds/bank_card_manage_cell.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/format.h"
#include "kit/net/reachability.h"
#include "kit/testing/driver.h"
#include "kit/testing/environment.h"
#include "kit/testing/scripted_transport.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/window.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/side_menu_controller.h"
#include "screen/bar_look.h"
#include "screen/base_navigation_vc.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"

namespace mw {
namespace bank_card_manage_view_controller_test {
namespace {

using Params = std::map<std::string, std::string>;

// `id` and `number` go into the JSON as they are, so the caller decides their type: "\"6225\""
// with its quotes makes a string, bare digits a number, and null a null. `bank` is quoted here.
std::string cardReply(const std::string& id, const std::string& bank, const std::string& number) {
    return R"({"error": "-1", "msg": "", "totalNum": 1, "userBanks": {"card_id": )" + id +
           R"(, "bank_name": ")" + bank + R"(", "bankNo": )" + number + R"(, "accountName": "王小明"}})";
}
// The card most tests start from. Its id, 501, is what a delete request must carry and what tells
// it from card 502 in the reload test.
std::string icbc() {
    return cardReply("501", "中国工商银行", R"("6222020200112345678")");
}

// The pixel of its picture that an image view filling itself by aspect fill
// (its picture scaled to cover it, centred, the rest cut) shows at `point`.
kit::Image::Pixel pixelShownAt(const kit::ImageView& view, const kit::Point& point) {
    // Undoes the aspect fill. A 200 x 100 picture in a 100 x 100 box has scale max(0.5, 1) = 1 and
    // left (100 - 200) / 2 = -50, so the box's x = 0 shows the picture's x = 50. With two pixels
    // to the point that is pixel column 100. The view must have an image, since it is dereferenced
    // unchecked.
    const auto& picture = *view.image;
    const kit::Size box = view.bounds().size;
    const double scale = std::max(box.width / picture.size().width, box.height / picture.size().height);
    const double left = (box.width - picture.size().width * scale) / 2;
    const double top = (box.height - picture.size().height * scale) / 2;
    const double pixels = picture.scale();
    return picture.pixelAt(static_cast<int>((point.x - left) / scale * pixels),
                           static_cast<int>((point.y - top) / scale * pixels));
}

class BankCardListTest : public kit::testing::TestCase {
  protected:
    // logIn() must follow the reset, or the delegate it installs would not be the one left in
    // place for the test.
    BankCardListTest() {
        kit::Application::shared().reset();
        kit::Bundle::main().overrideSetting("serverBaseAddress", "http://server.test");
        kit::Reachability::setNetworkAvailable(true);
        logIn();
    }
    // The body runs before the members are destroyed, so the transport can still drop what is
    // waiting. Reachability is restored for whichever test comes next.
    ~BankCardListTest() override {
        transport->abandonPending();
        kit::Reachability::setNetworkAvailable(true);
        kit::Application::shared().reset();
    }

    // The fixture keeps no pointer to this delegate; a test that needs it goes through
    // AppDelegate::shared(), and one that wants no user installs another delegate.
    void logIn() {
        auto delegate = kit::make<AppDelegate>();
        delegate->userInfo = kit::make<UserInfo>();
        delegate->userInfo->userId = "10086";
        kit::Application::shared().setDelegate(delegate);
    }

    // The list pushed on a navigation container in the key window (as the
    // profile pushes it); the first list request has gone out. The root
    // leaves the bar as `styleBelow` dresses it.
    void show(const std::function<void(kit::NavigationBar&)>& styleBelow = nullptr) {
        root = kit::make<kit::ViewController>();
        navigation = kit::make<BaseNavigationVC>(root);
        window = kit::make<kit::Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Dressed before the push, so the list finds the bar already styled, as it would above a
        // real screen.
        if (styleBelow) styleBelow(*navigation->navigationBar());
        screen = kit::make<BankCardManageViewController>();
        screen->backTypeNum = 1;
        // Pushed without animation, so draining is enough to get the first request out and no
        // transition has to be waited for.
        navigation->pushViewController(screen, false);
        drain();
    }

    // Answers the newest request, so at least one must have been sent: the index is count() - 1 on
    // an unsigned count.
    void respondLast(const std::string& body) {
        transport->respond(transport->count() - 1, 200, "text/plain", body);
        drain();
    }
    // Answers a chosen request, for replies that arrive in another order than their requests.
    void respond(std::size_t index, const std::string& body) {
        transport->respond(index, 200, "text/plain", body);
        drain();
    }
    // Drops two keys so that the rest can be compared with an exact map.
    Params sent(std::size_t index) const {
        Params params;
        for (const auto& [key, value] : transport->request(index).query) {
            if (key != "_t" && key != "_s") params[key] = value;
        }
        return params;
    }
    Params lastSent() const { return sent(transport->count() - 1); }

    int sections() const { return screen->tableView->numberOfSections(); }
    // Lays out the table and then the cell, because the cell writes its texts only at layout;
    // without the second step the labels would still be empty. Returns null when the section
    // doesn't exist.
    std::shared_ptr<BankCardManageCell> cell(int section) {
        screen->tableView->layoutIfNeeded();
        auto found = std::dynamic_pointer_cast<BankCardManageCell>(
            screen->tableView->cellForRowAtIndexPath({section, 0}));
        if (found) found->layoutIfNeeded();
        return found;
    }
    std::string bannerText() const { return driver.banner().visible ? driver.banner().text : ""; }
    // Swipes the card's row and taps the table's delete button.
    void deleteCard(int section) {
        // The driver takes the row first and the section second, the reverse of the index paths
        // used above. Cards differ by section, so the row is always 0.
        ASSERT_TRUE(driver.swipeRow(screen->tableView, 0, section));
        ASSERT_TRUE(driver.confirmDelete(screen->tableView));
        drain();
    }

    kit::testing::ScopedScriptedTransport transport;
    kit::testing::Driver driver;
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<BaseNavigationVC> navigation;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<BankCardManageViewController> screen;
};

// ---- Loading

TEST_F(BankCardListTest, EachAppearanceAsksForTheCardAndShowsItMasked) {
    show();
    EXPECT_EQ(screen->title(), "银行卡");
    const auto bar = navigation->navigationBar();
    EXPECT_EQ(bar->barStyle, kit::BarStyle::Default);
    ASSERT_TRUE(bar->ownTitleTextAttributes.has_value());
    EXPECT_EQ(bar->ownTitleTextAttributes->foregroundColor, kit::Color::rgb(215, 0, 41));
    ASSERT_EQ(transport->count(), 1u);
    // The list request names the user `id`, while the delete request further down uses `user_id`.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "98"}, {"body", ""}, {"id", "10086"}}));
    EXPECT_EQ(driver.hud().label, "加载中...");

    respondLast(icbc());
    EXPECT_FALSE(driver.hud().shown);
    ASSERT_EQ(sections(), 1);
    auto row = cell(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nameL->text(), "中国工商银行");
    EXPECT_EQ(row->bankNumLabel->text(), "**** **** **** 5678");
    ASSERT_EQ(row->dashedLine->layer.dashedLines.size(), 1u);
    const kit::DashedLine& dashes = row->dashedLine->layer.dashedLines.front();
    EXPECT_EQ(dashes.strokeColor, kit::Color::whiteColor());
    EXPECT_EQ(dashes.dashPattern, (std::vector<double>{3, 3}));
    // The id is held as a number, although the delete request sends it back as text.
    EXPECT_EQ(screen->dataArrays[0].bankCardId, 501);
    EXPECT_EQ(screen->dataArrays[0].accountName, "王小明");
    EXPECT_EQ(screen->total, 1);

    // Coming back into view asks again.
    navigation->pushViewController(kit::make<kit::ViewController>(), false);
    navigation->popViewController(false);
    drain();
    // The pop brought the list back into view, and that alone must produce the second request.
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(lastSent().at("OPT"), "98");
    // A pull-down too.
    respondLast(icbc());
    // The request from the reappearance has been answered by now, so the third one counted below
    // can only come from the pull.
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(transport->count(), 3u);
    respondLast(icbc());
    // The reply has to end the refresh as well as fill the list, or the header would keep
    // spinning.
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
}

TEST_F(BankCardListTest, AnythingButACardObjectListsNoCard) {
    // All of these report success, so they test the shape of `userBanks` alone: absent, null,
    // empty, an array and a string. The array holds a plausible card and two replies claim a total
    // of 1, yet none may produce a row.
    const std::vector<std::string> replies{
        R"({"error": "-1", "msg": "", "totalNum": 0})",
        R"({"error": "-1", "msg": "", "totalNum": 0, "userBanks": null})",
        R"({"error": "-1", "msg": "", "totalNum": 0, "userBanks": {}})",
        R"({"error": "-1", "msg": "", "totalNum": 1, "userBanks": [{"card_id": 1, "bankNo": "1234"}]})",
        R"({"error": "-1", "msg": "", "totalNum": 1, "userBanks": "6222"})",
    };
    show();
    for (const auto& reply : replies) {
        // Each pass first answers a waiting request with a card, so that the list is seen to go
        // from one section to none. On the first pass that request comes from show(), later from
        // the pull that ends the pass before.
        respondLast(icbc());
        ASSERT_EQ(sections(), 1);
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        respondLast(reply);
        EXPECT_EQ(sections(), 0) << reply;
        EXPECT_EQ(bannerText(), "") << reply;
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    }
}

TEST_F(BankCardListTest, TheNumberShowsItsLastFourOrWholeWhenShorter) {
    struct Case {
        std::string bankNo;
        std::string shown;
    };
    // Bare digits must survive exactly. A double can't hold 6222020200112345678, as its neighbours
    // at that size lie 1024 apart, so a detour through one would change the 5678 at the end.
    // Numbers under four digits appear whole, and empty or null leaves just the stars and the
    // trailing space.
    const std::vector<Case> cases{
        {R"("6222020200112345678")", "**** **** **** 5678"},
        {"6222020200112345678", "**** **** **** 5678"},  // a number, not text
        {R"("6225")", "**** **** **** 6225"},
        {R"("123")", "**** **** **** 123"},
        {R"("")", "**** **** **** "},
        {"null", "**** **** **** "},
    };
    show();
    for (const auto& c : cases) {
        respondLast(cardReply("7", "招商银行", c.bankNo));
        ASSERT_EQ(sections(), 1) << c.bankNo;
        EXPECT_EQ(cell(0)->bankNumLabel->text(), c.shown) << c.bankNo;
        // Sends the request that the next case answers; the one from the last pass stays open
        // until the fixture drops it.
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    }
}

TEST_F(BankCardListTest, TheCellShowsOnlyABankCardItself) {
    // Adds nothing to BankCard, so if the cell ignores it, the cell must be testing for the exact
    // type and not for anything that is a BankCard.
    struct Derived : BankCard {};
    BankCard card;
    card.bankName = "中国银行";
    card.account = "**** **** **** 0001";
    Derived derived;
    derived.bankName = "交通银行";

    auto cell = kit::make<BankCardManageCell>(kit::TableViewCellStyle::Default, "cell");
    cell->fillCellWithObject(std::string("中国银行"));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->nameL->text(), "");
    // Both rejected objects leave the label empty even after a layout, so the text seen later can
    // come only from `card`.
    cell->fillCellWithObject(derived);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->nameL->text(), "");
    cell->fillCellWithObject(card);
    EXPECT_EQ(cell->nameL->text(), "");  // shown at layout
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->nameL->text(), "中国银行");
    EXPECT_EQ(cell->banknameLabel->text(), "中国银行");
    EXPECT_EQ(cell->bankNumLabel->text(), "**** **** **** 0001");
    // The name's other label and the picture are made but not on screen.
    EXPECT_EQ(cell->banknameLabel->superview(), nullptr);
    EXPECT_EQ(cell->bankCardImage->superview(), nullptr);
}

// The bank's name is written in white straight on the card's red: nothing
// the card picture draws (its chip) lies under it, on any phone's width,
// however the picture is scaled to the card's frame.
TEST_F(BankCardListTest, TheBanksNameLiesOnTheCardsPlainGround) {
    for (const kit::Size phone : {kit::Size{320, 568}, kit::Size{375, 667}, kit::Size{414, 736}}) {
        SCOPED_TRACE(kit::format("%.0f pt wide", phone.width));
        // Set before show(), since the window and the card's frame are laid out for the screen
        // size in force at that time.
        kit::Application::shared().setMainScreenSize(phone);
        show();
        respondLast(icbc());
        const auto row = cell(0);
        ASSERT_NE(row, nullptr);
        const auto& card = *row->cardImage;
        ASSERT_EQ(card.contentMode, kit::ContentMode::ScaleAspectFill);
        ASSERT_TRUE(card.image && card.image->hasPixels());
        // Brought into the card picture's own coordinates, which is what pixelShownAt() expects of
        // its point.
        const kit::Rect name = row->nameL->convertRect(row->nameL->bounds(), &card);
        int underName = 0;
        // Samples every half point, so a label of 100 x 20 points is checked at 200 x 40 = 8000
        // places.
        for (double y = name.minY(); y < name.maxY(); y += 0.5) {
            for (double x = name.minX(); x < name.maxX(); x += 0.5) {
                const auto pixel = pixelShownAt(card, kit::Point{x, y});
                // Transparent pixels show nothing of the picture and aren't counted. The check
                // after the loops that some were counted keeps the test from passing when the name
                // lies wholly outside the drawn card.
                if (pixel.alpha == 0) continue;
                ++underName;
                // The card's red, at most a little lightened.
                ASSERT_LT(pixel.green, 0x40) << "at " << x << ", " << y << " of the card";
            }
        }
        EXPECT_GT(underName, 0);
        // Clears the transport's waiting requests before the next width builds a new screen.
        transport->abandonPending();
    }
}

// ---- Deleting

TEST_F(BankCardListTest, ASwipeDeleteSendsTheCardAndRemovesItOnlyAfterSuccess) {
    show();
    respondLast(icbc());
    deleteCard(0);
    ASSERT_EQ(transport->count(), 2u);
    // `accountId` is the card's id as text. The count of 2 is the first list request plus this
    // one.
    EXPECT_EQ(lastSent(), (Params{{"OPT", "133"}, {"body", ""}, {"user_id", "10086"}, {"accountId", "501"}}));
    EXPECT_EQ(sections(), 1);  // until the reply

    // A refused delete leaves the row in place and usable, which the second deleteCard() relies
    // on.
    respondLast(R"({"error": "-2", "msg": "该银行卡有未完成的提现"})");
    EXPECT_EQ(sections(), 1);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Text);
    EXPECT_EQ(bannerText(), "该银行卡有未完成的提现");

    deleteCard(0);
    respondLast(R"({"error": "-1", "msg": "删除成功"})");
    // No new list has been answered in between, so the row goes on the strength of the delete
    // reply alone.
    EXPECT_EQ(sections(), 0);
    EXPECT_TRUE(screen->dataArrays.empty());
    EXPECT_EQ(screen->tableView->lastRowAnimation(), kit::TableViewRowAnimation::Bottom);
    EXPECT_EQ(driver.banner().kind, kit::BannerKind::Success);
    EXPECT_EQ(bannerText(), "删除成功");
}

// A reload that lands between a delete and its reply: the reply removes the
// card it was sent for, wherever it now is, and nothing else.
TEST_F(BankCardListTest, ADeleteReplyRemovesItsOwnCardAfterAReload) {
    struct Case {
        const char* name;
        std::string reload;
        // Sections expected once both replies are in.
        int left;
    };
    // The reply is matched by card id, not by position. After the first reload, section 0 holds
    // 502, so the reply for 501 must find nothing and leave one section. After the last, 501 is
    // listed again and must go, leaving none.
    const std::vector<Case> cases{
        {"another card now", cardReply("502", "招商银行", R"("6225880212345678")"), 1},
        {"no card now", R"({"error": "-1", "msg": "", "totalNum": 0})", 0},
        {"the same card again", icbc(), 0},
    };
    for (const auto& c : cases) {
        show();
        respondLast(icbc());
        deleteCard(0);
        // Remembered because the pull adds a newer request: respondLast() then answers the reload,
        // and the delete is answered afterwards through this index.
        const std::size_t deleting = transport->count() - 1;
        ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
        respondLast(c.reload);
        respond(deleting, R"({"error": "-1", "msg": "删除成功"})");
        EXPECT_EQ(sections(), c.left) << c.name;
        if (c.left == 1) {
            EXPECT_EQ(screen->dataArrays[0].bankCardId, 502) << c.name;
        }
        EXPECT_EQ(bannerText(), "删除成功") << c.name;
    }
}

// ---- Failures, the user and the controls

TEST_F(BankCardListTest, FailuresShowTheirBannersAndKeepTheList) {
    show();
    respondLast(icbc());
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    transport->failLast(kit::Error::timedOut());
    drain();
    // Unlike a successful reply without a card, which empties the list, a failed request must
    // leave the old card showing. The refresh header and the HUD still have to stop.
    EXPECT_EQ(bannerText(), "网络异常");
    EXPECT_EQ(sections(), 1);
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
    EXPECT_FALSE(driver.hud().shown);

    // Gives the last banner time to go, so the next text read is the new one.
    advance(10);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    respondLast(R"({"error": "-3", "msg": "系统繁忙"})");
    EXPECT_EQ(bannerText(), "系统繁忙");
    EXPECT_EQ(sections(), 1);

    advance(10);
    kit::Reachability::setNetworkAvailable(false);
    ASSERT_TRUE(driver.pullToRefresh(screen->tableView));
    EXPECT_EQ(bannerText(), "无可用网络");
    EXPECT_FALSE(driver.hud().shown);
    // Checked straight after the pull: with no network there is no reply to wait for, so the
    // refresh must be ended on the spot.
    EXPECT_FALSE(kit::RefreshHeader::of(*screen->tableView)->isRefreshing());
}

TEST_F(BankCardListTest, WithoutAUserThePromptAndNothingSent) {
    // Replaces the logged-in delegate before the screen opens, so the very first list request is
    // the one held back in favour of the login prompt.
    kit::Application::shared().setDelegate(kit::make<AppDelegate>());
    show();
    EXPECT_EQ(transport->count(), 0u);
    auto alert = driver.topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, ReLogin::kTitle);
}

TEST_F(BankCardListTest, TheAddButtonOpensAnEmptyFormAndComingBackReloads) {
    show();
    respondLast(icbc());
    auto add = screen->navigationItem()->rightBarButtonItem();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->tintColor, kit::Color::rgb(215, 0, 41));
    EXPECT_EQ(add->image->name(), "add_bank_card");
    ASSERT_EQ(navigation->navigationBar()->rightItemViews().size(), 1u);
    // Taps the view the bar really shows for the item, so the test also fails if the button was
    // set but never placed on the bar.
    ASSERT_TRUE(driver.tap(navigation->navigationBar()->rightItemViews()[0]));
    advance(kit::ViewController::transitionDuration);
    auto form = std::dynamic_pointer_cast<AddBankVCardViewController>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->editType, 0);
    ASSERT_NE(form->bankCard, nullptr);  // the form's own empty card
    EXPECT_EQ(form->bankCard->bankCardId, 0);
    // Still only the list's own request: opening the form asks the server for nothing.
    EXPECT_EQ(transport->count(), 1u);

    navigation->popViewController(false);
    drain();
    // Popping the form makes the list appear again, and the reload follows from that, with no call
    // from the form needed.
    ASSERT_EQ(transport->count(), 2u);
    EXPECT_EQ(lastSent().at("OPT"), "98");
}

TEST_F(BankCardListTest, PushedItsBackPopsAndLeavesTheSwipe) {
    show();
    respondLast(icbc());
    ASSERT_TRUE(driver.swipeRow(screen->tableView, 0, 0));
    // Confirms that the swipe really opened the row; otherwise the check after leaving would hold
    // without proving anything.
    EXPECT_TRUE(screen->tableView->isEditing());
    auto back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(driver.tap(back->customView));
    advance(kit::ViewController::transitionDuration);
    EXPECT_FALSE(screen->tableView->isEditing());
    EXPECT_EQ(navigation->topViewController(), root);
}

// The list sets its red title on the bar it finds; closing it leaves the bar
// as it was while the list showed, for the screen below, which set its blue
// look once, when it loaded.
TEST_F(BankCardListTest, ClosingLeavesItsLookOnTheBarForTheScreenBelow) {
    show([](kit::NavigationBar& bar) { dressAccountBar(bar); });
    respondLast(icbc());
    const auto& bar = navigation->navigationBar();
    // Copied while the list is showing, to be compared once it has gone. The checks below make
    // sure it is the red look and not the one set by dressAccountBar().
    const BarLook listLook = BarLook::of(*bar);
    ASSERT_TRUE(listLook.titleTextAttributes.has_value());
    EXPECT_EQ(listLook.titleTextAttributes->foregroundColor, kit::Color::rgb(215, 0, 41));

    ASSERT_TRUE(driver.tap(screen->navigationItem()->leftBarButtonItem()->customView))
        << driver.lastRefusal();
    advance(kit::ViewController::transitionDuration);
    ASSERT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(BarLook::of(*bar), listLook);
    // The look compares the bar's settings; this checks the colour of the title label the bar
    // displays for the root.
    const auto title = std::dynamic_pointer_cast<kit::Label>(bar->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textColor, kit::Color::rgb(215, 0, 41));
}

// ---- Opened from the side menu

// The card list as a person reaches it: the main container that start-up
// builds is the window's root and the menu's "银行卡" row makes the list its
// content, the root of a new navigation container.
class BankCardsFromTheMenuTest : public BankCardListTest {
  protected:
    // The base constructor has already logged a user in, so AppDelegate::shared() is ready. The
    // shared tabs are reset before mainContainer() builds, so none from an earlier test are picked
    // up.
    BankCardsFromTheMenuTest() {
        TabViewController::resetShared();
        window = kit::make<kit::Window>();
        app()->setWindow(window);
        window->setRootViewController(AppDelegate::mainContainer());
        window->makeKeyAndVisible();
        drain();
    }
    // Runs before the base destructor, so animations still under way can finish while the window
    // and the delegate exist.
    ~BankCardsFromTheMenuTest() override {
        advance(1);
        TabViewController::resetShared();
    }

    static std::shared_ptr<AppDelegate> app() { return AppDelegate::shared(); }
    std::shared_ptr<kit::SideMenuController> container() const {
        return std::dynamic_pointer_cast<kit::SideMenuController>(window->rootViewController());
    }
    // The list's reply, to the list request still waiting.
    void answerList(const std::string& body) {
        // Goes from newest to oldest, because the newest request need not be the list's in the
        // full app. The index is an int since an unsigned one would never fall below zero and end
        // the loop.
        for (auto i = static_cast<int>(transport->count()) - 1; i >= 0; --i) {
            if (sent(static_cast<std::size_t>(i))["OPT"] != "98") continue;
            respond(static_cast<std::size_t>(i), body);
            return;
        }
        ADD_FAILURE() << "no list request";
    }
    // Channels run from 0 to 1, so they are scaled by 255 to read like the values given to
    // Color::rgb(). Used for the failure message.
    static std::string rgb(const kit::Color& colour) {
        return kit::format("rgb(%.0f, %.0f, %.0f)", colour.red * 255, colour.green * 255, colour.blue * 255);
    }
    // The colour of the title the bar shows.
    static kit::Color titleColour(const kit::NavigationBar& bar) {
        auto title = std::dynamic_pointer_cast<kit::Label>(bar.titleView());
        return title ? title->textColor : kit::Color::clear();
    }
};

TEST_F(BankCardsFromTheMenuTest, TheAddFormTitleShowsOnItsBarAndTheListGetsItsLookBack) {
    ASSERT_TRUE(driver.tap(driver.findByImage("ic_account_hight")));
    advance(1);
    auto menu = std::dynamic_pointer_cast<LeftMenuViewController>(container()->menuViewController());
    ASSERT_NE(menu, nullptr);
    // Rows count from 0, so this is the menu's fourth.
    ASSERT_TRUE(driver.tapRow(menu->tableView, 3));
    advance(1);
    // show() isn't used here, so the inherited members are pointed at what the menu built; helpers
    // such as cell() and sections() read them.
    navigation = std::dynamic_pointer_cast<BaseNavigationVC>(container()->contentViewController());
    ASSERT_NE(navigation, nullptr);
    screen = std::dynamic_pointer_cast<BankCardManageViewController>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);
    answerList(icbc());
    const auto& bar = navigation->navigationBar();
    const BarLook listLook = BarLook::of(*bar);
    EXPECT_EQ(titleColour(*bar), kit::Color::rgb(215, 0, 41));

    ASSERT_TRUE(driver.tap(bar->rightItemViews().at(0)));
    advance(1);
    ASSERT_NE(std::dynamic_pointer_cast<AddBankVCardViewController>(navigation->topViewController()),
              nullptr);
    EXPECT_EQ(bar->displayedTitle(), "添加银行卡");
    // A bar without a tint of its own counts as clear. The test then demands only that the title's
    // colour differ from the bar's, since equal colours would make the title invisible.
    const kit::Color barColour = bar->barTintColor.value_or(kit::Color::clear());
    EXPECT_NE(titleColour(*bar), barColour)
        << "title " << rgb(titleColour(*bar)) << " on a bar of " << rgb(barColour);

    ASSERT_TRUE(driver.tap(driver.findByImage("nav_back")));
    advance(1);
    EXPECT_EQ(navigation->topViewController(), screen);
    // The form may restyle the bar for itself, but after going back the list must have exactly the
    // look recorded before the form opened.
    EXPECT_EQ(BarLook::of(*bar), listLook);
}

}  // namespace
}  // namespace bank_card_manage_view_controller_test
}  // namespace mw
