/*
 * Shows the completed investments as a folding table with one section per record. A refresh goes
 * through the paged list, which calls back into requestData to send the page; the client's answer
 * or failure is handed to the same list, whose rows the table methods read by section number.
 * Selecting a row stores its bid id in borrowID and folds a summary panel open, and a tap on that
 * panel pushes the detail for the stored id. The table must exist before the list is bound to it
 * and the first page is asked for.
 */
#include "account/completed_view_controller.h"

#include "account/completed_financial_cell.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/button.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/ui_init_method.h"
#include "screen/user_list_page.h"
#include "user/current_user.h"

namespace mw {

namespace {

// The section number is part of the identifier, so a cell is reused only for its own section:
// section 3 asks for "cellid3". The arrow's tag, set once when the cell is made, relies on this.
constexpr const char* kCompletedCellIdentifierFormat = "cellid%ld";
// The dashed rule along the panel's top edge.
constexpr std::size_t kRuleLength = 168;

}  // namespace

CompletedViewController::~CompletedViewController() = default;

void CompletedViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

// Pushing the bid detail also brings this call, not just leaving by the back button. The client is
// made on first use, so it is still null if no request was ever sent.
void CompletedViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

// dataArrays is a reference to the list's own rows, so clearing it empties what the table methods
// read.
void CompletedViewController::initData() {
    dataArrays.clear();
    borrowID.clear();
}

void CompletedViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<CompletedViewController>();
    view()->backgroundColor = kit::Color::whiteColor();
    listView = kit::make<kit::FoldingTableView>(
        kit::Rect(0, 0, view()->bounds().width(), view()->bounds().height()), kit::TableViewStyle::Grouped);
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(listView);
    // The list needs the finished table here, and the first load comes last so that its answer
    // finds data source, delegate and list in place.
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &CompletedViewController::headerRereshing);
    headerRereshing();
}

void CompletedViewController::initNavigationBar() {
    setTitle("已完成的理财标");
    // Without a navigation container only the bar's dressing is skipped; the title and back button
    // are still set.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<CompletedViewController>(), &CompletedViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void CompletedViewController::backClick() {
    dismissViewController(true);
}

// Makes the client on the first call and returns the same one afterwards, so viewWillDisappear
// cancels on the client that sent the pages. The delegate is weak because this screen owns the
// client; a strong pointer back would keep both alive.
std::shared_ptr<NetWorkClient> CompletedViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<CompletedViewController>());
    }
    return requestClient;
}

// ---- Loading

void CompletedViewController::headerRereshing() {
    list.pull(kRefresh);
}

void CompletedViewController::footerRereshing() {
    list.more(kLoadMore);
}

std::shared_ptr<kit::DataTask> CompletedViewController::requestData(const PageCursor::Page& page) {
    const auto user = currentUser();
    // With no user logged in nothing is sent: the login prompt takes over and the null task tells
    // the list that there is no request to wait for.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<CompletedViewController>());
        return nullptr;
    }
    return requestUserListPage(*client(), kOperation, user->userId.value_or(""), page);
}

void CompletedViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Json& reply) {
    const kit::Value answer(reply);
    // The task goes along with the answer so the list can relate it to the page it asked for. Only
    // a refused reply raises a banner, with the message taken from that reply.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

void CompletedViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Error& error) {
    list.failed(task, error);
}

void CompletedViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int CompletedViewController::numberOfSectionsInTableView(kit::TableView&) {
    // Each row is a section of its own, so indexPath.section, not the row number, is the index
    // into the list everywhere below.
    return static_cast<int>(dataArrays.size());
}

int CompletedViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> CompletedViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    const std::string identifier =
        kit::format(kCompletedCellIdentifierFormat, static_cast<long>(indexPath.section));
    auto cell = std::dynamic_pointer_cast<CompletedFinancialCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = kit::make<CompletedFinancialCell>(kit::TableViewCellStyle::Default, identifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        // The arrow only shows whether the panel is open: it takes no touches,
        // so a finger on it reaches the row, whose tap unfolds the panel.
        auto arrow = kit::Button::withType(kit::ButtonType::Custom);
        arrow->setFrame(kit::Rect(view()->bounds().width() - 30, 25, 25, 25));
        arrow->userInteractionEnabled = false;
        arrow->setImage(kit::Image::named("expan_down_btn"), kit::ControlState::Normal);
        arrow->setImage(kit::Image::named("expand_up_btn"), kit::ControlState::Selected);
        // Section 0 gets tag 1, since 0 is what untagged views normally carry.
        // didSelectRowAtIndexPath finds the arrow by the same section + 1, so the two must change
        // together.
        arrow->tag = indexPath.section + 1;
        cell->contentView()->addSubview(arrow);
    }
    const FinancialComplete* record = list.at(indexPath.section);
    // A section without a record gets blank texts, so a reused cell doesn't keep an earlier title
    // or amount.
    if (!record) {
        cell->titleLabel->setText("");
        cell->moneyLabel->setText("");
        return cell;
    }
    cell->titleLabel->setText(record->title);
    cell->stateImg->image = kit::Image::named("state_finish");
    cell->typeImg->image = kit::Image::named("state_cast");
    // Rounded to whole units here, while the panel keeps two decimals: 1234.56 shows as ￥1235 in
    // the row and ￥1234.56 in the panel.
    cell->moneyLabel->setText(kit::format("￥%.f", record->bidAmount));
    return cell;
}

double CompletedViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

// Header and footer both take this height, so neighbouring sections lie 2 + 2 = 4 apart.
double CompletedViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double CompletedViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

// ---- The summary panel

std::shared_ptr<kit::View> CompletedViewController::summaryPanel(const FinancialComplete& record,
                                                                 double width) {
    auto panel = UIInitView(nullptr, kit::Color::whiteColor(), kit::Rect(0, 0, width, kPanelHeight));
    UIInitLabel(kit::Rect(0, 1, width + 100, 2), LabelLook{}, std::string(kRuleLength, '-'), panel.get());
    const auto line = [&](double y, const std::string& text) {
        UIInitLabel(kit::Rect(10, y, width, 20),
                    LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::grayColor()},
                    text, panel.get());
    };
    line(8, kit::format("借款金额: ￥%.2f", record.bidAmount));
    line(33, kit::format("年利率: %d%%", record.apr));
    line(58, kit::format("本息合计应收: ￥%.2f", record.receivingAmount));
    // A record without a repayment time leaves the text after the colon empty.
    line(83, "成功收款时间: " + record.repaymentTime.value_or(std::string()));
    line(108, kit::format("逾期账单: %d", record.overduePaybackPeriod));
    return panel;
}

void CompletedViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                      const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const FinancialComplete* record = list.at(indexPath.section);
    if (!record) return;
    // The tap handler receives no record, so the id is kept here before the panel opens; bid 1207
    // is stored as "1207". Opening another row overwrites it.
    borrowID = kit::format("%ld", static_cast<long>(record->bidId));

    auto panel = summaryPanel(*record, view()->bounds().width());
    auto tap = kit::make<kit::TapGestureRecognizer>(sharedAs<CompletedViewController>(),
                                                    &CompletedViewController::tapClick);
    tap->numberOfTapsRequired = 1;
    tap->numberOfTouchesRequired = 1;
    panel->addGestureRecognizer(tap);

    std::shared_ptr<kit::Button> arrow;
    // The table may have no cell for this row at the moment; the arrow then stays null, and the
    // steps below allow for that.
    if (auto cell = table.cellForRowAtIndexPath(indexPath))
        arrow = std::dynamic_pointer_cast<kit::Button>(cell->viewWithTag(indexPath.section + 1));
    if (arrow && !arrow->isSelected()) arrow->setSelected(true);

    // Scrolling is off while the fold is open, and the last callback passed to openFold turns it
    // on again.
    listView->scrollEnabled = false;
    std::weak_ptr<kit::Button> weakArrow = arrow;
    // This local hides the member list for the rest of the method. The callbacks hold weak
    // pointers because the table is handed them: a strong pointer to it could make it keep itself
    // alive.
    std::weak_ptr<kit::FoldingTableView> list = listView;
    listView->openFold(
        indexPath, panel,
        [weakArrow] {
            // The arrow was set to selected above, so this toggle turns it back to its unselected
            // image.
            if (auto shown = weakArrow.lock()) shown->setSelected(!shown->isSelected());
        },
        [] {},
        [list] {
            if (auto table = list.lock()) table->scrollEnabled = true;
        });
}

void CompletedViewController::tapClick() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto detail = kit::make<BorrowingDetailsViewController>();
    // The id and state are set before the push, so the detail screen has them by the time its view
    // loads.
    detail->borrowID = borrowID;
    detail->stateNum = kDetailState;
    navigation->pushViewController(detail, true);
}

}  // namespace mw
