/*
 * Shows the user's account figures and leads to the fund flow, recharge, withdrawal and shared
 * earnings screens. viewDidLoad creates the network client and then the labels; each appearance
 * then requests the figures, and a successful reply overwrites the labels and hasBankStr. That
 * text decides whether a withdrawal goes ahead or leads to adding a bank card first. A loading
 * indicator goes up in startRequest and is taken down by the success, failure and no-network
 * callbacks, so a new way for a request to end must hide it as well.
 */
#include "account/capital_view_controller.h"

#include <utility>
#include <vector>

#include "account/trade_record_view_controller.h"
#include "common/my_string.h"
#include "funds/add_bank_v_card_view_controller.h"
#include "funds/recharge_view_controller.h"
#include "funds/withdrawal_view_controller.h"
#include "info/share_earnings_view_controller.h"
#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

const kit::Color kFigureColor = kit::Color::rgb(234, 84, 21);
// Compared as text with hasBankStr, which is why it is a string and not a number.
constexpr const char* kNoBankCard = "0";
constexpr const char* kEmptyFigure = "0.00";

// A reply member as a money text: "1,234.50"; missing, null or unreadable
// reads as 0.00. The text goes to the formatter as the server wrote it, so no
// amount passes through a narrower number on the way.
std::string moneyText(const kit::Value& value) {
    return MyString::showMoneyFormatter(displayText(value));
}

}  // namespace

CapitalViewController::~CapitalViewController() = default;

void CapitalViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    initView();
    if (auto navigation = navigationController())
        navigation->navigationBar()->barStyle = kit::BarStyle::Default;
}

void CapitalViewController::initData() {
    // Until a successful reply says otherwise the user counts as having no card, so an early tap
    // on withdrawal leads to the card screen.
    hasBankStr = kNoBankCard;
    // Must happen before the first appearance, because getAccountMoney uses the client without
    // testing it. An existing client is kept.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // Weak, because the controller owns the client and a strong pointer back would form a
        // cycle.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<CapitalViewController>());
    }
}

void CapitalViewController::initView() {
    const auto self = sharedAs<CapitalViewController>();
    const kit::Size screen = mainScreenSize();
    const double width = screen.width;
    // The status bar is taken off here once; the panel and the bottom bar below are both measured
    // from this reduced height.
    const double height = screen.height - kit::Application::statusBarHeight;

    setTitle("我的账户");
    if (auto navigation = navigationController()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        navigation->navigationBar()->setTitleTextAttributes(title);
    }
    view()->backgroundColor = kPageBackground;
    navigationItem()->setRightBarButtonItem(rightBarButtonWithName(
        std::string("资金明细"), std::nullopt, self, &CapitalViewController::capitalRunningWater));

    auto header = UIInitView(view(), kHeaderBrown, kit::Rect(0, 0, width, kHeaderHeight));
    // Interaction is enabled on the header as well as on the figure inside it, so that touches get
    // through to the tap recognizer added below.
    header->userInteractionEnabled = true;
    auto caption = UIInitLabel(kit::Rect(0, 22, width, 15),
                               LabelLook{.font = kit::Font::systemFont(16),
                                         .textColor = kPageBackground,
                                         .alignment = kit::TextAlignment::Center},
                               std::string("累计收益(元)"), header.get());
    profitLabel = UIInitLabel(kit::Rect(0, caption->frame().maxY() + 7, width, 40),
                              LabelLook{.font = kit::Font::systemFont(30),
                                        .textColor = kit::Color::whiteColor(),
                                        .alignment = kit::TextAlignment::Center},
                              std::string(kEmptyFigure), header.get());
    profitLabel->userInteractionEnabled = true;
    auto tap = kit::make<kit::TapGestureRecognizer>(self, &CapitalViewController::shareClick);
    tap->numberOfTapsRequired = 1;
    tap->numberOfTouchesRequired = 1;
    profitLabel->addGestureRecognizer(tap);

    // The header's height cancels out, so the panel ends at height - kBarHeight - 40.
    auto panel = UIInitView(view(), kit::Color::whiteColor(),
                            kit::Rect(0, kHeaderHeight, width, height - kBarHeight - kHeaderHeight - 40));
    // Each caption is paired with the address of the label member it belongs to, so the loop can
    // create the label and store it in the controller. The order is the order on screen, left to
    // right and then down.
    const std::vector<std::pair<const char*, std::shared_ptr<kit::Label>*>> cells{
        {"可用余额(元)", &availabelLabel}, {"冻结金额(元)", &freeZingLabel},
        {"账户总额(元)", &amountLabel},    {"累计投资(元)", &allInvestL},
        {"待收收益(元)", &waitProfitL},    {"待收本金(元)", &receivableLabel}};
    // Six cells give 3 rows. The division drops a remainder, so an odd number of cells would be
    // counted one row short and lose a separator.
    const int rows = static_cast<int>(cells.size()) / 2;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Cell 3, for example, falls in column 1 and row 1: the right half, at y = kRowPitch + 20.
        const int column = static_cast<int>(i % 2);
        const int row = static_cast<int>(i / 2);
        const double x = column * width / 2;
        const double y = row * kRowPitch + 20;
        auto cellCaption = UIInitLabel(kit::Rect(x, y, width / 2, 20),
                                       LabelLook{.font = kit::Font::systemFont(14),
                                                 .textColor = kHintGrey,
                                                 .alignment = kit::TextAlignment::Center},
                                       std::string(cells[i].first), panel.get());
        *cells[i].second = UIInitLabel(kit::Rect(x, cellCaption->frame().maxY(), width / 2, 20),
                                       LabelLook{.font = kit::Font::systemFont(18),
                                                 .textColor = kFigureColor,
                                                 .alignment = kit::TextAlignment::Center},
                                       std::string(kEmptyFigure), panel.get());
        // Drawn with the right-hand cell, so a row gets one vertical divider and not two.
        if (column == 1) UIInitView(panel, kDashGrey, kit::Rect(width / 2, y, 1, 36));
        // Separators go between rows only: at 75 after row 0, at 150 after row 1, none after row
        // 2. The 75 is written out here apart from kRowPitch, so the two have to be changed
        // together.
        if (column == 1 && row + 1 < rows)
            UIInitView(panel, kDashGrey, kit::Rect(14, (row + 1) * 75, width - 28, 1));
    }

    // One of the two bar heights is the bar's own, so its lower edge lies at height - kBarHeight.
    auto bar = UIInitView(view(), kit::Color::whiteColor(),
                          kit::Rect(0, height - 2 * kBarHeight, width, kBarHeight));
    UIInitView(bar, kDashGrey, kit::Rect(0, 0, width, 1));
    UIInitView(bar, kDashGrey, kit::Rect(width / 2, 0, 1, kBarHeight));
    // Captures bar and self by reference, so it can be used only while initView runs. The frames
    // passed to it leave the divider lines uncovered: the buttons start at y 1, below the top
    // line, and at a width of 320 the left one ends at 159 and the right one starts at 161, either
    // side of the line at 160.
    const auto barButton = [&](const char* title, const kit::Rect& frame,
                               void (CapitalViewController::*action)()) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setFrame(frame);
        button->backgroundColor = kit::Color::whiteColor();
        button->setTitle(title, kit::ControlState::Normal);
        button->setTitleColor(kBrandRed, kit::ControlState::Normal);
        button->addTarget(self, action, kit::ControlEvent::TouchUpInside);
        bar->addSubview(button);
    };
    barButton("充值", kit::Rect(0, 1, width / 2 - 1, kBarHeight - 1), &CapitalViewController::rechargeClick);
    barButton("提现", kit::Rect(width / 2 + 1, 1, width / 2, kBarHeight - 1),
              &CapitalViewController::withdrawClick);
}

void CapitalViewController::viewWillAppear(bool animated) {
    BaseVC::viewWillAppear(animated);
    // Asking on each appearance and not once at loading refreshes the figures when the user comes
    // back from a recharge or a withdrawal.
    getAccountMoney();
}

void CapitalViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // Cancels a load still under way; httpResponseFailure recognises the cancellation and shows no
    // banner for it.
    if (requestClient) requestClient->cancel();
}

void CapitalViewController::getAccountMoney() {
    // Nobody to ask for: the login prompt, not a request for an empty id.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<CapitalViewController>());
        return;
    }
    requestClient->requestGet(kServicePath, {{"OPT", kOperation}, {"body", ""}, {"userId", currentUserId()}},
                              kRequestFigures);
}

void CapitalViewController::startRequest() {
    HUDManager::showHUDWithMessage("加载中...", view());
}

void CapitalViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                const kit::Json& reply) {
    // Hidden before the tag and the result are looked at, so that the early returns below can't
    // leave the indicator on screen.
    HUDManager::hiddenHUD();
    if (!task || !task->hasTag(kRequestFigures)) return;
    const kit::Value answer(reply);
    // On a refusal the labels and hasBankStr keep their earlier values.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    availabelLabel->setText(moneyText(answer["back_amount"]));
    amountLabel->setText(moneyText(answer["account_sum"]));
    freeZingLabel->setText(moneyText(answer["freeze_amount"]));
    // Kept as text for the comparison in withdrawClick, where only the exact text "0" means that
    // there is no card.
    hasBankStr = displayText(answer["hasBanks"]);
    allInvestL->setText(moneyText(answer["allInvestAmount"]));
    receivableLabel->setText(moneyText(answer["receivingCorpus"]));
    waitProfitL->setText(moneyText(answer["receivingProfit"]));
    profitLabel->setText(moneyText(answer["totalProfit"]));
}

void CapitalViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                const kit::Error& error) {
    // Comes before the cancellation test, because a cancelled load has to take its indicator down
    // too.
    HUDManager::hiddenHUD();
    // Left during the load: nothing to tell.
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

void CapitalViewController::networkError() {
    HUDManager::hiddenHUD();
    showErrorBanner("无可用网络");
}

void CapitalViewController::capitalRunningWater() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<TradeRecordViewController>(), true);
}

// The recharge screen gets its inputs before the push, so they are set by the time its view loads.
void CapitalViewController::rechargeClick() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto recharge = kit::make<RechargeViewController>();
    recharge->allMoney = "0";
    recharge->usableMoney = "0";
    recharge->isRequestNet = true;
    navigation->pushViewController(recharge, true);
}

void CapitalViewController::withdrawClick() {
    auto navigation = navigationController();
    if (!navigation) return;
    // Judges by the last successful reply, or by the initial "0" when there has been none; no new
    // request is made on the tap.
    if (hasBankStr == kNoBankCard) {
        showTextBanner("请先绑定银行卡");
        auto card = kit::make<AddBankVCardViewController>();
        card->bankCard = nullptr;
        card->editType = 0;
        navigation->pushViewController(card, true);
        // Ends here so that the withdrawal screen is not pushed on top of the card screen.
        return;
    }
    navigation->pushViewController(kit::make<WithdrawalViewController>(), true);
}

void CapitalViewController::shareClick() {
    // Checked again at the tap: without a user getAccountMoney just prompts for a login, and the
    // figure stays tappable behind it.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<CapitalViewController>());
        return;
    }
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<ShareEarningsViewController>(), true);
}

void CapitalViewController::backToSuperView() {
    backClick();
}

// Goes back through MenuContent and not by popping the navigation controller; backToSuperView ends
// up here as well.
void CapitalViewController::backClick() {
    MenuContent::backToTabs(*this);
}

}  // namespace mw
