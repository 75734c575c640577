/*
 * Lets the user pick a bank from the server's list and announces the choice by notification.
 * Coming into view asks for the names unless an ask is still out; httpResponseSuccess puts them
 * into bankNameArr and reloads the table, which looks up an icon for each name. Choosing a row
 * posts its index and goes back. The index is a position in the server's list, so bankNameArr has
 * to keep the order and length of the reply.
 */
#include "funds/bank_name_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/text_attributes.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

// key is a piece of a bank's name, image the picture shown when the name contains it.
struct BankIcon {
    const char* key;
    const char* image;
};

// Searched in this order: "中国银行" before "工商", so 中国工商银行 is ICBC.
constexpr BankIcon kBankIcons[] = {
    {"中国银行", "BankcardIcon.bundle/BOC"}, {"工商", "BankcardIcon.bundle/ICBC"},
    {"建设", "BankcardIcon.bundle/CCB"},     {"农业银行", "BankcardIcon.bundle/ABC"},
    {"交通", "BankcardIcon.bundle/COMM"},    {"招商", "BankcardIcon.bundle/CMB"},
    {"光大", "BankcardIcon.bundle/CEB"},     {"平安", "BankcardIcon.bundle/SPABANK"},
    {"兴业", "BankcardIcon.bundle/CIB"},     {"浦发", "BankcardIcon.bundle/SPDB"},
    {"中信", "BankcardIcon.bundle/CITIC"},
};
// Also what an empty name gets, since no key is found in it.
constexpr const char* kDefaultIcon = "BankcardIcon.bundle/bankDefaultIcon";
// Put on the request as its tag; httpResponseSuccess ignores a task without it.
constexpr int kRequestBanks = 1;

}  // namespace

bankNameViewController::~bankNameViewController() = default;

std::string bankNameViewController::iconNameForBank(const std::string& bankName) {
    // The first key found anywhere in the name wins. 中国农业银行 does not hold 中国银行 as one unbroken
    // run, so the search goes on to 农业银行 and gives ABC; 上海银行 matches nothing and gets the default.
    for (const auto& icon : kBankIcons) {
        if (bankName.find(icon.key) != std::string::npos) return icon.image;
    }
    return kDefaultIcon;
}

void bankNameViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void bankNameViewController::initNavigationBar() {
    setTitle("选择银行");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<bankNameViewController>(), &bankNameViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void bankNameViewController::initView() {
    initNavigationBar();
    auto self = sharedAs<bankNameViewController>();
    const double height = mainScreenSize().height;
    bankTableView = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                                    kit::TableViewCellSeparatorStyle::SingleLine,
                                    kit::Rect(0, 0, view()->frame().width(), height));
    bankTableView->backgroundColor = kPageBackground;
}

void bankNameViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // The ask still out answers this appearance too.
    if (!banksGate_.isOpen()) return;
    // Reached only with no ask out, so the names on show are not dropped while a reply is on its
    // way.
    initData();
    requestBanks();
}

void bankNameViewController::initData() {
    bankNameArr.clear();
}

void bankNameViewController::requestBanks() {
    // Without a user nothing is sent and the gate is left as it was, so the next appearance can
    // ask again.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<bankNameViewController>());
        return;
    }
    if (!requestClient) {
        // The client is kept for later appearances; its delegate is this screen, which is how the
        // replies get here.
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<bankNameViewController>());
    }
    // The gate holds the task, and viewWillAppear checks it before sending another.
    banksGate_.hold(requestClient->requestGet(
        kServicePath, {{"OPT", kBanksOperation}, {"body", ""}, {"id", currentUserId()}}, kRequestBanks));
}

void bankNameViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- Replies

void bankNameViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                 const kit::Json& reply) {
    if (!task || !task->hasTag(kRequestBanks)) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // Anything but a list reads as no banks; an entry that is not text shows
    // as it prints (a structure as a missing one), so the positions stay the
    // server's.
    bankNameArr.clear();
    const kit::Value names = answer["bankCodeNames"];
    if (names.isArray()) {
        // One entry is pushed for each name, text or not: dropping the second of three would make
        // row 1 stand for the server's third bank.
        for (std::size_t i = 0; i < names.size(); ++i) bankNameArr.push_back(replyDescription(names[i]));
    }
    // The table counts and reads bankNameArr, so the reload has to follow the filling.
    if (bankTableView) bankTableView->reloadData();
}

void bankNameViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                 const kit::Error& error) {
    // A cancelled ask ends without a banner.
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

bool bankNameViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                         const ChangeOutcome& outcome) {
    return saidByFailureReport(outcome);
}

void bankNameViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int bankNameViewController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(bankNameArr.size());
}

std::shared_ptr<kit::TableViewCell> bankNameViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Value1, kCellIdentifier);
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    // The list empties when the screen comes back into view, before the table reloads.
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row outside the list gets an empty name, and with it the default icon.
    const std::string name =
        indexPath.row >= 0 && row < bankNameArr.size() ? bankNameArr[row] : std::string();
    // Text, font and icon are set on each call, because a reused cell may still carry another
    // bank's.
    cell->textLabel()->setText(name);
    cell->textLabel()->setFont(kit::Font::boldSystemFont(15));
    cell->imageView()->image = kit::Image::named(iconNameForBank(name));
    return cell;
}

double bankNameViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double bankNameViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 2;
}

double bankNameViewController::heightForFooterInSection(kit::TableView&, int) {
    return 2;
}

void bankNameViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    // The index goes out as text: the third row posts "2". The name itself is not sent, so a
    // listener needs the same list to make sense of it.
    kit::NotificationCenter::defaultCenter().post(kSelectBankNotification,
                                                  kit::format("%ld", static_cast<long>(indexPath.row)));
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw
