/*
 * Shows the three security rows and opens the matching screen for a tapped one. On loading, it
 * builds the table, fills the row lists, starts listening for "updatelist" and asks the server for
 * the account's flags. A successful reply goes into the screen's own flag members and from there,
 * through setView, into the current user; a broadcast changes the current user directly. Row order
 * ties the titles, the icons and the tap handling together. The request is cancelled when the
 * screen disappears.
 */
#include "security/accuont_safe_view_controller.h"

#include "kit/ui/application.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "security/account_secure_cell.h"
#include "security/change_login_password_view_controller.h"
#include "security/set_safe_phone_num_view_controller.h"
#include "signin/gesture_lock_view_controller.h"
#include "user/current_user.h"

namespace mw {

namespace {
constexpr const char* kSecureCellIdentifier = "cellid";
constexpr double kFirstHeaderHeight = 20;
constexpr double kBarTitleSize = 20;
constexpr double kNavigationBarSpace = 44;

// Row numbers as didSelectRowAtIndexPath switches on them; they must follow the order of dataArr
// and iconArr.
enum SecurityRow { kSafePhoneRow = 0, kLoginPasswordRow = 1, kGestureRow = 2 };

// The text a broadcast carries as its object, or nothing.
std::optional<std::string> objectText(const kit::Notification& notification) {
    // std::any_cast matches the exact type only, so a text posted as a std::string and one posted
    // as a plain literal each need their own try. A null pointer counts as no text.
    if (const auto* text = std::any_cast<std::string>(&notification.object)) return *text;
    if (const auto* text = std::any_cast<const char*>(&notification.object); text && *text) return *text;
    return std::nullopt;
}
}  // namespace

AccuontSafeViewController::~AccuontSafeViewController() = default;

void AccuontSafeViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The table has to exist before the request goes out, since its reply ends in setView, which
    // reloads the table without a check. Until initData fills dataArr the table is told it has no
    // rows.
    initView();
    initData();
    requestData();
    if (auto navigation = navigationController())
        navigation->navigationBar()->barStyle = kit::BarStyle::Default;
}

void AccuontSafeViewController::initView() {
    if (auto navigation = navigationController()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(kBarTitleSize);
        navigation->navigationBar()->ownTitleTextAttributes = title;
    }
    setTitle("安全");
    auto self = sharedAs<AccuontSafeViewController>();
    const kit::Size screen = mainScreenSize();
    const double applicationHeight = screen.height - kit::Application::statusBarHeight;
    // The height leaves out the status bar and the 44-pt navigation bar, so the last row is not
    // pushed below the screen's edge.
    tableView = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                                kit::TableViewCellSeparatorStyle::SingleLine,
                                kit::Rect(0, 0, screen.width, applicationHeight - kNavigationBarSpace));
    DataHelper::setExtraCellLineHidden(tableView);
}

void AccuontSafeViewController::initData() {
    kit::NotificationCenter::defaultCenter().addObserver(sharedAs<AccuontSafeViewController>(), "updatelist",
                                                         &AccuontSafeViewController::updatelist);
    isSecretStatus = false;
    // Titles and icons are matched by index, and the index is also the SecurityRow a tap acts on:
    // entry 1 is the login password in all three. A new row needs a change in each place.
    dataArr = {"更换手机号码", "修改登录密码", "修改手势密码"};
    iconArr = {"Secure_mobile_phone", "secure_login_password", "secure_gesture_password"};
}

void AccuontSafeViewController::requestData() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<AccuontSafeViewController>());
        return;
    }
    // One client serves every request of this screen. It gets the screen as a weak delegate,
    // because the screen owns the client and a strong link back would keep both alive.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<AccuontSafeViewController>());
    }
    // The operation "138" is repeated as the numeric tag kRequestFlags, by which
    // httpResponseSuccess knows the reply. A user without an id is sent as an empty text.
    requestClient->requestGet(
        kServicePath, {{"OPT", "138"}, {"body", ""}, {"user_id", user->userId.value_or("")}}, kRequestFlags);
}

void AccuontSafeViewController::setView() {
    // The user is looked up afresh, as it may have gone since the request was sent; the table is
    // redrawn either way. The e-mail and mobile flags are not part of the reply and stay
    // untouched.
    if (const auto user = currentUser()) {
        user->isTeleStatus = isTeleStatus;
        user->isPayPasswordStatus = isPayPasswordStatus;
        user->isSecretStatus = isSecretStatus;
    }
    tableView->reloadData();
}

// Flags are only ever raised here, never cleared. An object that is no text, or another code,
// marks nothing but still redraws. The change goes to the user and not to this screen's members,
// so the next setView writes the payment-password and secret flags of the last reply over it.
void AccuontSafeViewController::updatelist(const kit::Notification& notification) {
    const std::string which = objectText(notification).value_or("");
    if (const auto user = currentUser()) {
        if (which == "3") user->isPayPasswordStatus = true;
        if (which == "0") user->isSecretStatus = true;
        if (which == "2") user->isEmailStatus = true;
        if (which == "1") user->isMobileStatus = true;
    }
    if (tableView) tableView->reloadData();
}

void AccuontSafeViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // A reply still on its way when a row opens another screen, or the screen
    // is left, is dropped.
    if (requestClient) requestClient->cancel();
}

void AccuontSafeViewController::backToSuperView() {
    backClick();
}

void AccuontSafeViewController::backClick() {
    // Only 1 and 0 have a meaning of their own; every other value, negative ones included, ends in
    // the dismissal.
    if (backTypeNum == 1) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
    } else if (backTypeNum == 0) {
        MenuContent::backToTabs(*this);
    } else {
        dismissViewController(true);
    }
}

// ---- The list

int AccuontSafeViewController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(dataArr.size());
}

std::shared_ptr<kit::TableViewCell> AccuontSafeViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null both when no cell is free for reuse and when the free one is of another
    // type; a new cell is made in either case.
    auto cell =
        std::dynamic_pointer_cast<AccountSecureCell>(table.dequeueReusableCell(kSecureCellIdentifier));
    if (!cell) {
        cell = kit::make<AccountSecureCell>(kit::TableViewCellStyle::Default, kSecureCellIdentifier);
        // Style and arrow are the same for all rows, so they are set once and survive reuse.
        cell->selectionStyle = kit::TableViewCellSelectionStyle::Gray;
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A reused cell still carries its former row's title and icon, so both are set on each call.
    // The checks are separate because the two lists could differ in length.
    if (row < dataArr.size()) cell->titleL->setText(dataArr[row]);
    if (row < iconArr.size()) cell->iconImageV->image = kit::Image::named(iconArr[row]);
    return cell;
}

double AccuontSafeViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double AccuontSafeViewController::heightForHeaderInSection(kit::TableView&, int section) {
    return section == 0 ? kFirstHeaderHeight : 0;
}

void AccuontSafeViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                        const kit::IndexPath& indexPath) {
    // Deselected first, so the row is not left grey when the user comes back.
    table.deselectRowAtIndexPath(indexPath, true);
    std::shared_ptr<kit::ViewController> next;
    switch (indexPath.row) {
        case kSafePhoneRow:
            next = kit::make<SetSafePhoneNumViewController>();
            break;
        case kLoginPasswordRow:
            next = kit::make<ChangeLoginPasswordViewController>();
            break;
        case kGestureRow: {
            // Kept in a variable of its own type, since isModify cannot be reached through the
            // base pointer; it is set before the screen is pushed and its view loads.
            auto gesture = kit::make<GestureLockViewController>();
            gesture->isModify = true;
            next = gesture;
            break;
        }
        default:
            // A row without a screen leaves before the push, so next is never null below.
            return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}

// ---- Replies

void AccuontSafeViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    // Replies without a task or with another tag are ignored before their contents are looked at.
    if (!task || !task->hasTag(kRequestFlags)) return;
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    // Stored in the members first, because setView reads them from there.
    const kit::Value flags(reply);
    isPayPasswordStatus = kit::boolValue(flags["payPasswordStatus"]);
    isTeleStatus = kit::boolValue(flags["teleStatus"]);
    isSecretStatus = kit::boolValue(flags["SecretStatus"]);
    setView();
}

void AccuontSafeViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                    const kit::Error&) {
    // A failed reading shows nothing; the flags stay as they were.
}

void AccuontSafeViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
