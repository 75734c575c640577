/*
 * Shows one running bid and lets the user raise it. Loading the view requests the details, whose
 * reply fills the labels and the amount texts handed to the raise card. Confirming the card stores
 * the typed price and password and calls requestData, which picks the request by isOPT; replies
 * are told apart by their task's tag instead. raiseGate_ decides whether a raise may start, and a
 * raise whose answer was lost leads to the details being read again. An accepted raise shuts the
 * gate and leaves the screen.
 */
#include "transfer/assigneeing_debt_view_controller.h"

#include "common/encrypt_des.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view_cell.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/pop_below.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "transfer/assignee_loan_standard_details_view_controller.h"
#include "transfer/creditor_right_assignee_details_view_controller.h"
#include "transfer/push_alert_view.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

constexpr double kBidCaptionLeft = 20;
// Line n starts at 75 + 30 * n, so the fifth line (n = 4) runs from 195 to 225 and stays clear of
// the button at 260.
constexpr double kBidLinesTop = 75;
constexpr double kBidLineStep = 30;
constexpr double kBidLineHeight = 30;
constexpr double kBidDetailRowHeight = 30;
// Used above and below each row. Two sections take 2 * (2 + 30 + 2) = 68, which just fits the
// table's height of 70 with scrolling off.
constexpr double kBidDetailSectionGap = 2;

// Puts a value beside the caption of the same index, so the line numbers passed in must follow the
// order of titlyArr.
std::shared_ptr<kit::Label> addValue(const std::shared_ptr<kit::View>& parent, double x, int line,
                                     const kit::Font& font, const std::string& text = "") {
    return UIInitLabel(kit::Rect(x, kBidLinesTop + kBidLineStep * line, 200, kBidLineHeight),
                       LabelLook{.font = font, .textColor = kit::Color::lightGrayColor()}, text,
                       parent.get());
}

// An amount as the labels show it: the server's text and two blanks before 元.
std::string yuanText(const std::string& amount) {
    return amount + "  元";
}

}  // namespace

AssigneeingDebtViewController::~AssigneeingDebtViewController() = default;

// ---- Lifecycle

void AssigneeingDebtViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Comes before initView, which loops over titlyArr for the captions and hands the screen to
    // the table that reads dataArr.
    initData();
    initView();
    // requestData chooses its request by this field, so it is set before the call.
    isOPT = kRequestDetails;
    requestData();
}

void AssigneeingDebtViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is still null if nothing was ever sent, as when requestData turned to the
    // re-login.
    if (requestClient) requestClient->cancel();
}

NetWorkClient& AssigneeingDebtViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The screen owns the client, so the client gets only a weak pointer back; otherwise
        // neither would be released.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<AssigneeingDebtViewController>());
    }
    return *requestClient;
}

void AssigneeingDebtViewController::initData() {
    titlyArr = {"受让状态:", "受让方式:", "原待收本金:", "竞拍最高价:", "我的竞拍价:"};
    // The index is the section number, and didSelectRowAtIndexPath chooses the page by that
    // number, not by the text: change the order in both places.
    dataArr = {"债权受让详情", "受让的借款标详情"};
}

// ---- Views

void AssigneeingDebtViewController::initNavigationBar() {
    setTitle("详情");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AssigneeingDebtViewController>(),
                          &AssigneeingDebtViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void AssigneeingDebtViewController::initView() {
    initNavigationBar();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const kit::Rect bounds = page->bounds();

    for (std::size_t i = 0; i < titlyArr.size(); ++i) {
        UIInitLabel(kit::Rect(kBidCaptionLeft, kBidLinesTop + kBidLineStep * static_cast<double>(i), 120,
                              kBidLineHeight),
                    LabelLook{.font = kit::Font::boldSystemFont(15)}, titlyArr[i], page.get());
    }
    // The status text stays as set here, while the way of transfer is a first value that
    // showDetails replaces.
    assigneeStatus = addValue(page, 90, 0, arialBold(15), "竞拍中");
    assigneeWay = addValue(page, 90, 1, arialBold(15), "竞价转让");
    collectCapital = addValue(page, 105, 2, kit::Font::systemFont(15));
    hightestBid = addValue(page, 105, 3, kit::Font::systemFont(15));
    myBid = addValue(page, 105, 4, kit::Font::systemFont(15));

    addBtn = kit::Button::withType(kit::ButtonType::System);
    // Centred across the page: at a width of 320 the left edge is (320 - 120) / 2 = 100.
    addBtn->setFrame(kit::Rect((bounds.width() - 120) / 2, 260, 120, 30));
    addBtn->setTitle(std::string("加价"), kit::ControlState::Normal);
    addBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    addBtn->titleLabel()->setFont(arialBold(15));
    addBtn->backgroundColor = kBorrowGreen;
    addBtn->layer.cornerRadius = 3;
    addBtn->layer.masksToBounds = true;
    addBtn->addTarget(sharedAs<AssigneeingDebtViewController>(), &AssigneeingDebtViewController::addBtnClick,
                      kit::ControlEvent::TouchUpInside);
    page->addSubview(addBtn);

    auto self = sharedAs<AssigneeingDebtViewController>();
    // Anchored to the bottom edge: it starts 75 above it and is 70 high, which leaves 5 below.
    tableView = UIInitTableView(page, self, self, kit::TableViewStyle::Grouped,
                                kit::TableViewCellSeparatorStyle::SingleLine,
                                kit::Rect(0, bounds.height() - 75, bounds.width(), 70));
    tableView->separatorColor = kit::Color::grayColor();
    tableView->scrollEnabled = false;
}

// ---- Requests

void AssigneeingDebtViewController::requestData() {
    const auto user = currentUser();
    // Both requests pass this check. An empty signId is treated like a missing user: the re-login
    // is started and nothing is sent.
    if (!user || signId.empty()) {
        ReLogin::outTheTimeRelogin(sharedAs<AssigneeingDebtViewController>());
        return;
    }
    if (isOPT == kRequestRaise) {
        // The deal password goes ciphered, as every bid sends it; the server
        // judges it and the amount.
        raiseGate_.hold(client().requestGet(kServicePath,
                                            {{"body", ""},
                                             {"OPT", "58"},
                                             {"id", currentUserId()},
                                             {"sign", sign},
                                             {"NewBid", newBidValue},
                                             {"dealPwd", encryptDES::encrypt3DES(dealpwd, cipherKey())}},
                                            kRequestRaise));
        return;
    }
    // The tag travels with the task, so the reply is recognised even if isOPT has changed
    // meanwhile, for example because the raise card was opened before the details arrived.
    client().requestGet(kServicePath, {{"body", ""}, {"OPT", "55"}, {"signId", signId}}, kRequestDetails);
}

void AssigneeingDebtViewController::addBtnClick() {
    // While the gate is closed a tap does nothing, not even open the card.
    if (!raiseGate_.isOpen()) return;
    // The three amounts are those of the last details reply, without the unit that the labels add.
    auto card = kit::make<PushAlertView>("确认成交", collectCapitalValue, hightestBidValue, myBidValue,
                                         "确定", "取消");
    // The card goes whatever becomes of its raise: what was typed in the last
    // one (refused, held back by the ledger of changes, or left unsent past a
    // confirmation) is what the next one starts from, not nothing to type again.
    card->alertnewPriceTF->setText(newBidValue);
    card->dealpwdTextF->setText(dealpwd);
    // Set when the card opens; the confirm block calls requestData without setting it again.
    isOPT = kRequestRaise;
    std::weak_ptr<AssigneeingDebtViewController> weakSelf = sharedAs<AssigneeingDebtViewController>();
    // The card owns the block, so a strong pointer to the card inside it would keep the card alive
    // for good. The screen is held weakly too, so an open card does not prolong its life.
    std::weak_ptr<PushAlertView> weakCard = card;
    card->leftBlock = [weakSelf, weakCard] {
        auto self = weakSelf.lock();
        auto shown = weakCard.lock();
        // The gate is asked again because its state may have changed between opening the card and
        // confirming it.
        if (!self || !shown || !self->raiseGate_.isOpen()) return;
        // Stored on the screen before sending: requestData reads both values from there, and the
        // next card is filled from them.
        self->newBidValue = shown->alertnewPriceTF->text();
        self->dealpwd = shown->dealpwdTextF->text();
        self->requestData();
    };
    card->show();
}

void AssigneeingDebtViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- Replies

void AssigneeingDebtViewController::httpResponseSuccess(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Json& reply) {
    // Without a task there is no tag, and so no way to tell which request was answered.
    if (!task) return;
    const kit::Value value(reply);
    // A refused raise ends here as well: the server's message is shown, the screen stays, and the
    // typed values remain for the next card.
    if (!isSuccess(value)) {
        showErrorBanner(replyMessage(value));
        return;
    }
    if (task->hasTag(kRequestRaise)) {
        raiseAccepted(value);
    } else if (task->hasTag(kRequestDetails)) {
        showDetails(value);
        // Runs after showDetails, so the amounts are already the new ones when the gate learns
        // that the bids were read.
        raiseGate_.readBack(task);
    }
}

void AssigneeingDebtViewController::httpResponseFailure(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Error&) {
    // Nothing shown by the screen. A raise whose answer never came may have
    // been taken, which the ledger of changes says: the bids are read again.
    if (!raiseGate_.lost(task)) return;
    // isOPT may still stand at kRequestRaise from the lost raise; without this line requestData
    // would send that raise a second time.
    isOPT = kRequestDetails;
    requestData();
}

void AssigneeingDebtViewController::networkError() {
    showErrorBanner("无可用网络");
}

void AssigneeingDebtViewController::showDetails(const kit::Value& reply) {
    // Only 1 means a directed transfer; any other number is shown as an auction.
    assigneeWay->setText(replyInteger(reply["assigneeWay"]) == 1 ? "定向转让" : "竞价转让");
    // The plain texts are kept apart from the labels because the card needs them without the unit:
    // "1200" is kept, while the label shows "1200  元".
    collectCapitalValue = displayText(reply["collectCapital"]);
    hightestBidValue = displayText(reply["hightestBid"]);
    myBidValue = displayText(reply["offerPrice"]);
    collectCapital->setText(yuanText(collectCapitalValue));
    hightestBid->setText(yuanText(hightestBidValue));
    myBid->setText(yuanText(myBidValue));
}

void AssigneeingDebtViewController::raiseAccepted(const kit::Value& reply) {
    // Shut before the screen starts to leave, so no further raise can begin from it on the way
    // out.
    raiseGate_.shut();
    showSuccessBanner(replyMessage(reply));
    // The answer may come while a link's page lies over the screen.
    popBelow(*this, true);
}

// ---- The links

int AssigneeingDebtViewController::numberOfSectionsInTableView(kit::TableView&) {
    // One section for each link, with a single row in it; that is why the code below looks at the
    // section and ignores the row.
    return static_cast<int>(dataArr.size());
}

int AssigneeingDebtViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> AssigneeingDebtViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    // A reused cell may have served the other section, so look, text and font are set on each
    // pass, not just when the cell is made.
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    const auto section = static_cast<std::size_t>(indexPath.section);
    // A section beyond the list gets an empty title instead of an out-of-range read.
    cell->textLabel()->setText(section < dataArr.size() ? dataArr[section] : std::string());
    cell->textLabel()->setFont(kit::Font::boldSystemFont(14));
    return cell;
}

double AssigneeingDebtViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kBidDetailRowHeight;
}

double AssigneeingDebtViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kBidDetailSectionGap;
}

double AssigneeingDebtViewController::heightForFooterInSection(kit::TableView&, int) {
    return kBidDetailSectionGap;
}

void AssigneeingDebtViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                            const kit::IndexPath& indexPath) {
    // Done before the navigation check, so the row does not stay highlighted when there is nowhere
    // to push.
    table.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    if (!navigation) return;
    if (indexPath.section == 0) {
        auto details = kit::make<CreditorRightAssigneeDetailsViewController>();
        // Both linked pages are given the same signId, and before the push, since it is the input
        // they identify their record by.
        details->signId = signId;
        navigation->pushViewController(details, true);
    } else if (indexPath.section == 1) {
        auto loan = kit::make<AssigneeLoanStandardDetailsViewController>();
        loan->signId = signId;
        navigation->pushViewController(loan, true);
    }
}

}  // namespace mw
