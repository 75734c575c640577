/*
 * Lists the investments still being repaid, one table section per record, so a section number
 * doubles as the record's index and travels in the buttons' tags. Paging goes through `list`:
 * refreshes start there, and replies and failures are handed back to it with their task. A row
 * opens a folded summary, whose tap leads to the bid's detail through borrowID. The expand button
 * opens a small menu instead, and its state is shared between backview, addBtn, oldSelectBtn and
 * nextTapOpens, which have to change together.
 */
#include "account/collection_view_controller.h"

#include "account/join_black_list_view_controller.h"
#include "account/receiving_money_cell.h"
#include "common/transfer_state_text.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/user_list_page.h"
#include "transfer/finance_transfer_view_controller.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// The menu's top for section 0, in the table's own coordinates; each further section adds
// kSectionPitch. Both depend on the row and gap heights and must be adjusted when those change.
constexpr double kMenuTop = 49.5;
// One section: its header, its row and its footer.
constexpr double kSectionPitch = 69;
constexpr int kDashCount = 168;

}  // namespace

CollectionViewController::~CollectionViewController() = default;

// ---- Life

void CollectionViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Clearing comes first because initView already asks for the first page.
    initData();
    initView();
}

void CollectionViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // This also runs when another screen is pushed over this one. The request is cancelled, the
    // menu is taken down and its button unselected, and the flag is set back so that the first tap
    // after returning opens a menu instead of closing one that is gone.
    if (requestClient) requestClient->cancel();
    if (backview) backview->removeFromSuperview();
    if (auto button = addBtn.lock()) button->setSelected(false);
    nextTapOpens = true;
}

void CollectionViewController::initData() {
    dataArrays.clear();
    borrowID.clear();
}

void CollectionViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<CollectionViewController>(), &CollectionViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void CollectionViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<CollectionViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    listView = kit::make<kit::FoldingTableView>(
        kit::Rect(0, 0, page->bounds().width(), page->bounds().height()), kit::TableViewStyle::Grouped);
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(listView);
    // `list` is given its table before headerRereshing makes the first pull below.
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &CollectionViewController::headerRereshing);
    headerRereshing();
    // A finished transfer announced by kFinanceSuccess reloads the list through updateTable,
    // without the user pulling it down.
    kit::NotificationCenter::defaultCenter().addObserver(self, kFinanceSuccess,
                                                         &CollectionViewController::updateTable);
}

void CollectionViewController::backClick() {
    dismissViewController(true);
}

// ---- Requests

void CollectionViewController::headerRereshing() {
    list.pull();
}

void CollectionViewController::footerRereshing() {
    list.more();
}

void CollectionViewController::updateTable(const kit::Notification&) {
    headerRereshing();
}

// Gives the started task, or null when nobody is logged in; then nothing is sent and the login
// prompt is raised.
std::shared_ptr<kit::DataTask> CollectionViewController::requestData(const PageCursor::Page& page) {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<CollectionViewController>());
        return nullptr;
    }
    // Made at the first request and reused afterwards, which is why viewWillDisappear checks it
    // for null. The client refers back to the screen weakly, as the screen owns the client and a
    // strong link would keep both alive.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<CollectionViewController>());
    }
    return requestUserListPage(*requestClient, kOperation, user->userId.value_or(""), page);
}

// ---- Replies

void CollectionViewController::startRequest() {}

void CollectionViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Json& reply) {
    const kit::Value answer(reply);
    // The task goes along with the reply so that `list` can tell which request is being answered.
    // A banner appears only when it reports a refusal.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

std::optional<std::vector<Collection>> CollectionViewController::readPage(const kit::Value& reply) {
    // Set before the rows are read, so the total is renewed whatever "list" turns out to hold.
    total = replyInteger(reply["totalNum"]);
    return rowsOf<Collection>(reply["list"], &Collection::fromRecord);
}

void CollectionViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Error& error) {
    // No banner is raised here; the failure goes to `list` together with the task it belongs to.
    list.failed(task, error);
}

void CollectionViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int CollectionViewController::numberOfSectionsInTableView(kit::TableView&) {
    // One section per record and one row in each, so the gaps between records come from the
    // section headers and footers.
    return static_cast<int>(dataArrays.size());
}

int CollectionViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double CollectionViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double CollectionViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double CollectionViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

std::optional<std::string> CollectionViewController::stateText(std::int32_t transferStatus) {
    return transferStateText(transferStatus);
}

std::string CollectionViewController::billText(const Collection& record) {
    // A term in days and an isSecBid record count as a single bill whatever `period` says: a
    // 30-day term with nothing paid reads "0/1", while a term of 12 that is not in days, with 3
    // bills paid, reads "3/12".
    if (record.periodUnit == Collection::kDays || record.isSecBid)
        return kit::format("账单情况: %@/1", record.hasPaybackPeriod);
    return kit::format("账单情况: %@/%d", record.hasPaybackPeriod, record.period);
}

std::shared_ptr<kit::TableViewCell> CollectionViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // One identifier per section, so a row comes back to the cell it had.
    const std::string identifier = kit::format("cellid%ld", static_cast<long>(indexPath.section));
    // The cast gives null both when no cell is waiting for reuse and when the waiting one is of
    // another kind; a new cell is made in either case.
    auto cell = std::dynamic_pointer_cast<ReceivingMoneyCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = kit::make<ReceivingMoneyCell>(kit::TableViewCellStyle::Default, identifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    const Collection* record = list.at(indexPath.section);
    // The table must get a cell even for a section that has no record, so the cell goes back
    // without being filled.
    if (!record) return cell;
    const auto self = sharedAs<CollectionViewController>();
    cell->titleLabel->setText(record->title);
    // A row that comes back for a record of another state drops its old badge.
    cell->stateLabel->setText(stateText(record->transferStatus).value_or(""));
    cell->moneyLabel->setText(kit::format("￥%.2f", record->bidAmount));
    cell->moreBtn->addTarget(self, &CollectionViewController::moreBtnClick, kit::ControlEvent::TouchUpInside);
    // The base is added here and taken off again in moreBtnClick. The expand button below carries
    // the bare section, and expandBtnClick uses it unchanged.
    cell->moreBtn->tag = indexPath.section + kMoreTagBase;
    cell->expandBtn->setImage(kit::Image::named(kExpandImage), kit::ControlState::Normal);
    cell->expandBtn->setImage(kit::Image::named(kExpandSelectedImage), kit::ControlState::Selected);
    cell->expandBtn->addTarget(self, &CollectionViewController::expandBtnClick,
                               kit::ControlEvent::TouchUpInside);
    cell->expandBtn->tag = indexPath.section;
    return cell;
}

void CollectionViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                       const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // A tap on the row opens the same panel as its "more" button.
    if (const Collection* record = list.at(indexPath.section)) openSummary(indexPath, *record);
}

// ---- Summary panel

void CollectionViewController::moreBtnClick(kit::Control& sender) {
    // The record comes from the tag, but the fold needs the row's current place, which is asked of
    // the table through the cell. If either cannot be found, nothing opens.
    const Collection* record = list.at(sender.tag - kMoreTagBase);
    if (!record) return;
    // The row is the cell that holds the button.
    std::shared_ptr<kit::View> holder = sender.superview();
    while (holder && !std::dynamic_pointer_cast<kit::TableViewCell>(holder)) holder = holder->superview();
    // Climbing the parents avoids relying on how deep the button sits in the cell. The climb ends
    // with null when no parent is a cell.
    const auto cell = std::dynamic_pointer_cast<kit::TableViewCell>(holder);
    if (!cell) return;
    const auto indexPath = listView->indexPathForCell(*cell);
    if (!indexPath) return;
    openSummary(*indexPath, *record);
}

void CollectionViewController::openSummary(const kit::IndexPath& indexPath, const Collection& record) {
    // Kept for tapClick, which is called without any record and so could not tell which bid the
    // open panel belongs to.
    borrowID = kit::format("%d", record.bidId);
    // Scrolling is off while the panel is open, and the last callback passed to openFold turns it
    // on again; without that the list would stay fixed. The local `list` hides the member of the
    // same name and is weak, so the callback does not keep the table alive.
    listView->scrollEnabled = false;
    std::weak_ptr<kit::FoldingTableView> list = listView;
    listView->openFold(indexPath, summaryPanel(record), nullptr, nullptr, [list] {
        if (auto table = list.lock()) table->scrollEnabled = true;
    });
}

// Builds a new panel on each opening, so the figures are those of the record passed in. The five
// text lines are 25 points apart, and kPanelHeight has to leave room for the last, which starts at
// 108 and is 20 high.
std::shared_ptr<kit::View> CollectionViewController::summaryPanel(const Collection& record) {
    const double width = view()->bounds().width();
    auto panel = UIInitView(nullptr, kit::Color::whiteColor(), kit::Rect(0, 0, width, kPanelHeight));
    auto tap = kit::make<kit::TapGestureRecognizer>();
    tap->numberOfTapsRequired = 1;
    tap->numberOfTouchesRequired = 1;
    tap->addTarget(sharedAs<CollectionViewController>(), &CollectionViewController::tapClick);
    panel->addGestureRecognizer(tap);

    UIInitLabel(kit::Rect(0, 1, width + 100, 2), LabelLook{.font = kit::Font::systemFont(17)},
                std::string(kDashCount, '-'), panel.get());
    const auto line = [&](double y, const std::string& text) {
        UIInitLabel(kit::Rect(10, y, width, 20),
                    LabelLook{.font = kit::Font::boldSystemFont(12), .textColor = kit::Color::grayColor()},
                    text, panel.get());
    };
    line(8, kit::format("本息合计应收: ￥%.2f", record.receivingAmount));
    line(33, kit::format("已收金额: ￥%.2f", record.hasReceivedAmount));
    // The same subtraction that fills bidAmount, so the panel agrees with the amount on the row:
    // 5000 less 1200 reads "￥3800.00" in both.
    line(58, kit::format("剩余应收: ￥%.2f", record.receivingAmount - record.hasReceivedAmount));
    line(83, billText(record));
    line(108, kit::format("逾期未还账单:%@", record.overduePaybackPeriod));
    return panel;
}

void CollectionViewController::tapClick() {
    auto detail = kit::make<BorrowingDetailsViewController>();
    detail->borrowID = borrowID;
    detail->stateNum = kDetailState;
    push(detail);
}

// ---- Expand menu

void CollectionViewController::expandBtnClick(kit::Control& sender) {
    // The handler gets a plain reference, and the shared pointer is needed to remember the button
    // in addBtn and oldSelectBtn. These are locked before use, so a button that has gone reads as
    // null.
    const auto tapped = std::dynamic_pointer_cast<kit::Button>(sender.shared_from_this());
    if (!tapped) return;
    addBtn = tapped;
    const auto old = oldSelectBtn.lock();
    // True when the remembered button is selected and the tapped one is not, as when row A's
    // transfer menu is open and row B is tapped. A's menu is then closed and the flag set, so the
    // same tap goes on to open B's. A second tap on A finds both sides equal, because old and
    // tapped are the same button, and falls through to the closing branch.
    if ((old && old->isSelected()) != tapped->isSelected()) {
        if (old) old->setSelected(false);
        if (backview) backview->removeFromSuperview();
        nextTapOpens = true;
    }
    // Recorded before either way out, so the next tap compares with this button whether this one
    // opens or closes a menu.
    oldSelectBtn = tapped;
    if (!nextTapOpens) {
        if (backview) backview->removeFromSuperview();
        tapped->setSelected(false);
        nextTapOpens = true;
        return;
    }
    const Collection* record = list.at(tapped->tag);
    if (!record) return;
    backview = kit::make<kit::View>();
    // An investment on its way out or already transferred, states 1 and -1, gets the black-list
    // button alone. State 0 gets the transfer button with the black list beneath it.
    const bool blackListOnly = record->transferStatus == Collection::kTransferredOut ||
                               record->transferStatus == Collection::kBeingTransferred;
    if (blackListOnly) {
        backview->addSubview(
            menuButton("黑名单", tapped->tag, 0, &CollectionViewController::blacklistBtnClick));
    } else if (record->transferStatus == Collection::kNormal) {
        backview->addSubview(menuButton("转让", tapped->tag, 0, &CollectionViewController::transferBtnClick));
        tapped->setSelected(true);
        backview->addSubview(menuButton("黑名单", tapped->tag, kMenuButtonHeight,
                                        &CollectionViewController::blacklistBtnClick));
    }
    backview->backgroundColor = kit::Color::whiteColor();
    // The menu is put into the table, not the page, so it scrolls with the rows and its frame is
    // in table coordinates.
    listView->insertSubview(backview, kMenuIndex);
    const auto holder = tapped->superview();
    const double right = holder ? holder->frame().width() : view()->bounds().width();
    // The menu ends at the right edge of the button's parent and starts lower by one pitch per
    // section: for section 2 the top is 49.5 + 69 * 2 = 187.5.
    backview->setFrame(kit::Rect(right - kMenuWidth, kMenuTop + kSectionPitch * tapped->tag, kMenuWidth,
                                 blackListOnly ? kMenuButtonHeight : 59));
    // From here the next tap on the same button closes the menu.
    nextTapOpens = false;
}

// Passes the section on in the new button's tag, without a base, so the handlers can give
// sender.tag straight to list.at.
std::shared_ptr<kit::Button> CollectionViewController::menuButton(
    const std::string& title, int tag, double y, void (CollectionViewController::*action)(kit::Control&)) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setFrame(kit::Rect(0, y, kMenuWidth, kMenuButtonHeight));
    button->setTitle(title, kit::ControlState::Normal);
    button->layer.borderWidth = 0.3;
    button->layer.borderColor = kit::Color::whiteColor();
    button->titleLabel()->setFont(kit::Font::boldSystemFont(13));
    button->backgroundColor = kBorrowGreen;
    button->tag = tag;
    button->addTarget(sharedAs<CollectionViewController>(), action, kit::ControlEvent::TouchUpInside);
    return button;
}

void CollectionViewController::transferBtnClick(kit::Control& sender) {
    // The record is looked up at the moment of the tap, not when the menu opened. If it has gone
    // from the list by then, no screen is pushed.
    const Collection* record = list.at(sender.tag);
    if (!record) return;
    auto transfer = kit::make<FinanceTransferViewController>();
    transfer->investId = record->investId;
    // The amount is passed as finished text with its sign, so 749.5 arrives as "￥749.50". The
    // investment goes as a number and the bid as text.
    transfer->bidAmount = kit::format("￥%.2f", record->bidAmount);
    transfer->borrowID = kit::format("%d", record->bidId);
    push(transfer);
}

void CollectionViewController::blacklistBtnClick(kit::Control& sender) {
    const Collection* record = list.at(sender.tag);
    if (!record) return;
    auto blackList = kit::make<JoinBlackListViewController>();
    // The bid is named by its number and `name`, not by the investment's id or the title on the
    // row.
    blackList->bidId = record->bidId;
    blackList->bidName = record->name;
    push(blackList);
}

void CollectionViewController::push(const std::shared_ptr<kit::ViewController>& screen) {
    // Outside a navigation controller the push does nothing and the new screen is released.
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

}  // namespace mw
