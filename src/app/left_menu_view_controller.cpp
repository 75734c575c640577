/*
 * Builds the side menu's header and table and turns taps into account screens, a login or a
 * log-out. The current user is the state the menu shares with the app: update() derives isLogin
 * from it and redraws the header. The "update2" notification leads through requestData to
 * httpResponseSuccess, which replaces the user in the app delegate and posts "loginSuccess".
 * logOut works the other way: it clears what is remembered and the user first and posts
 * afterwards, so that observers find the new state.
 */
#include "app/left_menu_view_controller.h"

#include "account/account_info_view_controller.h"
#include "account/bill_manage_view_controller.h"
#include "account/capital_view_controller.h"
#include "account/two_code_view_controller.h"
#include "app/app_delegate.h"
#include "app/left_menu_cell.h"
#include "app/menu_inset.h"
#include "app/tab_view_controller.h"
#include "calculator/calculator_view_controller.h"
#include "funds/authorise_name_vc.h"
#include "funds/bank_card_manage_view_controller.h"
#include "funds/baofoo_register_vc.h"
#include "info/more_view_controller.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/side_menu_controller.h"
#include "messages/system_message_view_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/base_navigation_vc.h"
#include "screen/image_address.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/re_login.h"
#include "screen/ui_init_method.h"
#include "security/accuont_safe_view_controller.h"
#include "signin/login_reply.h"
#include "signin/login_view_controller.h"
#include "user/app_default_util.h"

namespace mw {

namespace {
constexpr const char* kCellIdentifier = "cellid";
constexpr const char* kPlaceholderAvatar = "default_head";
constexpr const char* kLoggedOutGreeting = "请登录";
// The kind of the one request the menu sends.
constexpr int kReloginRequest = 1;

constexpr double kHeaderHeight = 175;
constexpr double kAvatarSize = 56;
// Rows count from 0, so this is the last of the kRowCount rows; it has to stay the index of "quit"
// in iconArray and of its title in titleArray.
constexpr int kLogOutRow = 8;

const kit::Color kHeaderColor = kit::Color::rgb(171, 101, 104, 0.85);
const kit::Color kGreetingColor = kit::Color::rgb(255, 225, 200);

// The greeting for the hour of the day on the platform's clock, GMT+0800
// whatever the device's zone.
std::string greeting(const std::optional<std::string>& userName) {
    // "HH" is the two-digit hour of a 24-hour clock, so the result runs from 0 to 23.
    const int hour = kit::intValue(kit::formatDate(kit::Clock::current().now(), "HH", kit::TimeZone::gmt8()));
    const char* band = "晚上好!  %@";
    // Only the whole hour counts, so each band runs to the end of its last hour: 0:00 to 9:59 gets
    // the first greeting, 10:00 to 12:59 the second, 13:00 to 18:59 the third, and 19:00 to 23:59
    // keeps the evening one set above.
    if (hour <= 9) {
        band = "早上好!  %@";
    } else if (hour <= 12) {
        band = "上午好!  %@";
    } else if (hour <= 18) {
        band = "下午好!  %@";
    }
    return kit::format(band, userName.value_or(""));
}
}  // namespace

LeftMenuViewController::~LeftMenuViewController() = default;

void LeftMenuViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    auto& center = kit::NotificationCenter::defaultCenter();
    auto self = sharedAs<LeftMenuViewController>();
    center.addObserver(self, "update", &LeftMenuViewController::update);
    center.addObserver(self, "update2", &LeftMenuViewController::refreshBtnClick);
    // Before initView, because the table made there takes its rows from the arrays filled here.
    initData();
    initView();
    // Without a user the header keeps the text and the placeholder picture that initView gave it.
    if (currentUser()) update();
}

void LeftMenuViewController::viewWillDisappear(bool animated) {
    BasicViewController::viewWillDisappear(animated);
    // Cancels a re-login still running when the menu leaves the screen. The client is null until
    // the first request has been sent.
    if (requestClient) requestClient->cancel();
}

void LeftMenuViewController::initData() {
    isLogin = false;
    // This list and titleArray are parallel: index n of both describes row n, and the switch in
    // didSelectRowAtIndexPath follows the same order. Moving a row means changing all three. Both
    // need kRowCount entries, because cellForRowAtIndexPath reads them with at(), which throws
    // past the end.
    iconArray = {"sidebar_capital",   "sidebar_Transaction_detail", "sidebar_Fund_custodian",
                 "sidebar_bank_card", "sidebar_Promotion_Award",    "sidebar_mail",
                 "sidebar_security",  "sidebar_personal_data",      "quit"};
    titleArray = {"我的账户", "我的投资", "宝付托管", "银行卡",  "推广有奖",
                  "系统消息", "账户安全", "实名认证", "退出登录"};
}

void LeftMenuViewController::initView() {
    const auto root = view();
    const auto self = sharedAs<LeftMenuViewController>();
    const kit::Size screen = mainScreenSize();
    root->backgroundColor = kMenuBackground;

    sideBarImageView = kit::make<kit::ImageView>(root->bounds());
    sideBarImageView->image = kit::Image::named("sidebar_bg");

    auto header = kit::make<kit::View>(kit::Rect(0, 0, screen.width, kHeaderHeight));
    header->backgroundColor = kHeaderColor;
    root->addSubview(header);

    loginView = kit::Button::withType(kit::ButtonType::Custom);
    loginView->setFrame(kit::Rect(52, 50, kAvatarSize, kAvatarSize));
    // Half the side, 28 of 56, makes the square button a circle; masksToBounds clips the picture
    // to it.
    loginView->layer.cornerRadius = kAvatarSize / 2;
    loginView->layer.masksToBounds = true;
    loginView->setBackgroundImage(kit::Image::named(kPlaceholderAvatar), kit::ControlState::Normal);
    loginView->setBackgroundImage(nullptr, kit::ControlState::Highlighted);
    loginView->addTarget(self, &LeftMenuViewController::login, kit::ControlEvent::TouchUpInside);
    header->addSubview(loginView);

    const kit::Rect avatar = loginView->frame();
    // The label goes into the root view, though its place is worked out from the avatar's frame in
    // the header. That works because the header's origin is (0, 0). It is added after the header
    // and so lies over it, from 50 + 56 + 10 = 116 to 141 of the header's 175 points.
    loginUser = UIInitLabel(
        kit::Rect(avatar.x(), avatar.maxY() + 10, 200, 25),
        LabelLook{.font = kit::Font::systemFont(15), .textColor = kGreetingColor, .background = std::nullopt},
        "立即登录", root.get());

    // 175 + 20 = 195. On a 667-point screen that leaves 472 points, enough for nine rows of 44
    // (396); on a 480-point one it leaves 285, and the rows scroll.
    const double tableTop = header->frame().maxY() + 20;
    tableView =
        kit::make<kit::TableView>(kit::Rect(0, tableTop, screen.width - kMenuInset, screen.height - tableTop),
                                  kit::TableViewStyle::Plain);
    tableView->backgroundColor = kit::Color::clear();
    tableView->separatorStyle = kit::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(self);
    tableView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    root->addSubview(tableView);

    infoBtn = kit::Button::withType(kit::ButtonType::Custom);
    infoBtn->setFrame(kit::Rect(15, tableView->frame().maxY() + 5, 50, 30));
    infoBtn->setTitle("关于", kit::ControlState::Normal);
    infoBtn->setTitleColor(kit::Color::lightGrayColor(), kit::ControlState::Normal);
    infoBtn->titleLabel()->setFont(kit::Font::systemFont(13));
    infoBtn->addTarget(self, &LeftMenuViewController::info, kit::ControlEvent::TouchUpInside);
}

void LeftMenuViewController::update(const kit::Notification&) {
    update();
}

void LeftMenuViewController::update() {
    const auto user = currentUser();
    // Being logged in takes both a user and a flag on it that reads as true; a user without the
    // flag gets the logged-out header.
    isLogin = user && kit::boolValue(user->isLogin.value_or(""));
    if (isLogin) {
        kit::ImageLoader::setBackgroundImage(*loginView, imageAddress(user->userImg.value_or("")),
                                             kPlaceholderAvatar, kit::ControlState::Normal);
        loginUser->setText(greeting(user->userName));
        return;
    }
    loginUser->setText(kLoggedOutGreeting);
    // Through the loader, so a previous user's picture still on its way is
    // not shown when it arrives.
    kit::ImageLoader::setBackgroundImage(*loginView, "", kPlaceholderAvatar, kit::ControlState::Normal);
    loginView->setBackgroundImage(nullptr, kit::ControlState::Highlighted);
}

void LeftMenuViewController::refreshBtnClick(const kit::Notification&) {
    requestData();
}

// Made at the first request and kept for later ones, so that viewWillDisappear has one client to
// cancel.
std::shared_ptr<NetWorkClient> LeftMenuViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<LeftMenuViewController>());
    }
    return requestClient;
}

// Logs in again with the remembered account and password. This is only for a menu that already has
// a user; without one, ReLogin takes over and no request is sent from here.
void LeftMenuViewController::requestData() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<kit::ViewController>());
        return;
    }
    const auto defaults = AppDefaultUtil::sharedInstance();
    client()->requestGet(kServicePath,
                         loginRequestParameters(defaults->getDefaultAccount().value_or(""),
                                                defaults->getDefaultUserPassword().value_or("")),
                         kReloginRequest);
}

void LeftMenuViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Json& reply) {
    // The tag set in requestData marks the menu's own request; a reply without it is ignored.
    if (!task || !task->hasTag(kReloginRequest)) return;
    // A refused re-login shows the server's message and leaves the user held so far in place.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    // Unlike a login from the login screen, this one remembers nothing and
    // leaves the avatar as it is.
    auto user = userInfoFromLoginReply(reply);
    user->deviceType.reset();
    // The user is replaced before "loginSuccess" is posted, so observers that look it up get the
    // new one.
    if (auto delegate = AppDelegate::shared()) delegate->userInfo = user;
    // Written directly and not through update(), so isLogin also keeps the value of the last
    // redraw.
    loginUser->setText(greeting(user->userName));
    kit::NotificationCenter::defaultCenter().post("loginSuccess");
}

void LeftMenuViewController::networkError() {
    showErrorBanner("无可用网络");
}

void LeftMenuViewController::login() {
    kit::Application::shared().setStatusBarStyle(kit::StatusBarStyle::LightContent, false);
    if (isLogin) {
        MenuContent::show(*this, kit::make<AccountInfoViewController>());
        return;
    }
    // The login is presented over what is showing, whereas the profile above is handed to
    // MenuContent.
    presentViewController(kit::make<BaseNavigationVC>(kit::make<LoginViewController>()), true);
}

void LeftMenuViewController::info() {
    kit::Application::shared().setStatusBarStyle(kit::StatusBarStyle::LightContent, false);
    MenuContent::showContainer(*this, kit::make<kit::NavigationController>(kit::make<MoreViewController>()));
}

void LeftMenuViewController::calculator() {
    presentViewController(kit::make<kit::NavigationController>(kit::make<CalculatorViewController>()), true);
}

void LeftMenuViewController::codeClick() {
    auto navigation = kit::make<kit::NavigationController>(kit::make<TwoCodeViewController>());
    navigation->modalTransitionStyle = kit::ModalTransitionStyle::FlipHorizontal;
    presentViewController(navigation, true);
}

int LeftMenuViewController::numberOfRowsInSection(kit::TableView&, int) {
    return kRowCount;
}

std::shared_ptr<kit::TableViewCell> LeftMenuViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null when the table has no cell to reuse, and a new one is made under the
    // same identifier.
    auto cell = std::dynamic_pointer_cast<LeftMenuCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = kit::make<LeftMenuCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::Gray;
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->imageView()->image = kit::Image::named(iconArray.at(row));
    cell->textLabel()->setText(titleArray.at(row));
    // Set for every row and not just the first, since a reused cell may still carry the flag from
    // row 0.
    cell->isShowLine = indexPath.row == 0;
    // The flag takes effect only in LeftMenuCell::layoutSubviews; without this request a reused
    // cell could keep the top line of its former row.
    cell->setNeedsLayout();
    return cell;
}

double LeftMenuViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void LeftMenuViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    // Clears the selection at once, so the row is not still marked when the menu is opened again.
    table.deselectRowAtIndexPath(indexPath, true);
    // The screens ask for a login themselves when they need one.
    switch (indexPath.row) {
        case 0:
            MenuContent::show(*this, kit::make<CapitalViewController>());
            break;
        case 1:
            MenuContent::show(*this, kit::make<BillManageViewController>());
            break;
        case 2:
            MenuContent::show(*this, kit::make<BaofooRegisterVC>());
            break;
        case 3: {
            auto cards = kit::make<BankCardManageViewController>();
            cards->backTypeNum = 0;
            MenuContent::show(*this, cards);
            break;
        }
        case 4: {
            auto referral = kit::make<TwoCodeViewController>();
            referral->backTypeNum = 0;
            MenuContent::show(*this, referral);
            break;
        }
        case 5:
            MenuContent::show(*this, kit::make<SystemMessageViewController>());
            break;
        case 6: {
            auto security = kit::make<AccuontSafeViewController>();
            security->backTypeNum = 0;
            MenuContent::show(*this, security);
            break;
        }
        case 7:
            MenuContent::show(*this, kit::make<AuthoriseNameVC>());
            break;
        case kLogOutRow:
            logOut();
            break;
        default:
            break;
    }
}

// Forgets the user, tells the rest of the app, then puts the tabs with a login over them in place
// of the current content. The order matters: the gesture code is removed by user name, so that has
// to happen while the user is still set, and the user has to be gone before "update" is posted, or
// the menus would redraw as logged in.
void LeftMenuViewController::logOut() {
    const auto defaults = AppDefaultUtil::sharedInstance();
    if (const auto user = currentUser()) defaults->removeGesturesPasswordWithAccount(user->userName);
    // Without the account the next launch or return from the background does
    // not lock. The enciphered password goes too: its key ships with the
    // client, so kept it would be the password in the clear.
    defaults->setDefaultAccount(std::string());
    defaults->setDefaultUserPassword(std::string());
    defaults->setDefaultHeaderImageUrl(std::string());
    // From here on update() finds no user.
    if (auto delegate = AppDelegate::shared()) delegate->userInfo = nullptr;

    auto& center = kit::NotificationCenter::defaultCenter();
    // Reaches this menu too, through the observer added in viewDidLoad, so its header changes to
    // the logged-out greeting.
    center.post("update");
    center.post("exitSuccess");

    const auto tabs = TabViewController::shareTableView();
    // Null when the menu is in no container; the login is then still presented on the tabs, and
    // only the steps on the container are skipped.
    const auto container = kit::SideMenuController::containing(*this);
    if (container) container->setContentViewController(tabs);
    auto login = kit::make<LoginViewController>();
    // Set before the login is presented, so that it is in force when the screen appears.
    login->isHideLeftBtn = true;
    tabs->presentViewController(kit::make<BaseNavigationVC>(login), false);
    // Closed last, when the tabs are already the content and the login has been presented on them
    // without animation.
    if (container) container->hideMenuViewController();
}

void LeftMenuViewController::initinfo() {
    IDstr = kShortcutOwner;
    db = std::make_unique<UserSet>();
    // If the table cannot be opened, nothing is seeded or read.
    if (!db->openCreatingTable()) return;
    // The defaults go only into a table that holds no shortcut: a table seeded
    // before, or filled by the account centre, keeps its rows as they are.
    if (db->count() == 0) {
        for (const int tag : {201, 101, 1}) db->insert(IDstr, tag, 1);
    }
    readdata();
}

// Joins the stored orders with the bundled property list by Tag: the table says which shortcuts
// there are, the list supplies their names and icons. Without an open table object, or without the
// property list, it returns early.
void LeftMenuViewController::readdata() {
    if (!db) return;
    if (db->hasTable()) {
        const auto orders = db->ordersWithId(IDstr);
        if (OrderArr) OrderArr->insert(OrderArr->end(), orders.begin(), orders.end());
    }
    const auto list = kit::Bundle::main().propertyList("menu_collection_list");
    if (!list || !OrderArr || !collectionArrays) return;
    for (const auto& order : *OrderArr) {
        for (const auto& entry : kit::Value(*list).items()) {
            // The whole list is searched for each order; an order whose Tag is not in it adds no
            // item.
            if (replyInteger(entry["Tag"]) != order.Tag) continue;
            MenuToolItem item;
            item.name = displayText(entry["name"]);
            item.icon = displayText(entry["icon"]);
            item.Tag = replyInt(entry["Tag"]);
            // Inserting at the front reverses the sequence: orders 201, 101, 1 would come out as
            // 1, 101, 201.
            collectionArrays->insert(collectionArrays->begin(), item);
        }
    }
}

}  // namespace mw
