#include "account/bid_records_view_controller.h"

#include "account/bid_records_cell.h"
#include "common/transfer_state_text.h"
#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/user_list_page.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

BidRecordsViewController::~BidRecordsViewController() = default;

// ---- Life

void BidRecordsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void BidRecordsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void BidRecordsViewController::initData() {
    collectionArrays.clear();
}

void BidRecordsViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<BidRecordsViewController>();
    const auto page = view();
    page->backgroundColor = kPageBackground;
    listView = kit::make<kit::TableView>(kit::Rect(0, 0, page->bounds().width(), page->bounds().height()),
                                         kit::TableViewStyle::Grouped);
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(listView);
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &BidRecordsViewController::headerRereshing);
    headerRereshing();
    kit::LoadMoreFooter::attach(*listView, self, &BidRecordsViewController::footerRereshing);
}

void BidRecordsViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<BidRecordsViewController>(), &BidRecordsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void BidRecordsViewController::backClick() {
    dismissViewController(true);
}

// ---- Requests

void BidRecordsViewController::headerRereshing() {
    total = kPullDown;
    list.pull();
}

void BidRecordsViewController::footerRereshing() {
    if (list.more()) total = kPullUp;
}

std::shared_ptr<kit::DataTask> BidRecordsViewController::requestData(const PageCursor::Page& page) {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<BidRecordsViewController>());
        return nullptr;
    }
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<BidRecordsViewController>());
    }
    return requestUserListPage(*requestClient, kOperation, user->userId.value_or(""), page);
}

// ---- Replies

void BidRecordsViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Json& reply) {
    const kit::Value answer(reply);
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

std::optional<std::vector<BidRecords>> BidRecordsViewController::readPage(const kit::Value& reply) {
    total = replyInteger(reply["totalNum"]);
    return rowsOf<BidRecords>(reply["list"], &BidRecords::fromRecord);
}

void BidRecordsViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Error& error) {
    list.failed(task, error);
}

void BidRecordsViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int BidRecordsViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(collectionArrays.size());
}

int BidRecordsViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double BidRecordsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double BidRecordsViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double BidRecordsViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

std::shared_ptr<kit::TableViewCell> BidRecordsViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<BidRecordsCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = kit::make<BidRecordsCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    const BidRecords* found = list.at(indexPath.section);
    if (!found) return cell;
    const BidRecords& record = *found;
    cell->moneyLabel->setText(kit::format("￥%@", record.investAmount));
    cell->numLabel->setText(record.time);
    cell->setStateColor(record.status);
    cell->stateLabel->setText(transferStateText(record.status).value_or(""));
    cell->billidLabel->setText(kit::format("借款标标号: %@", record.bidId));
    return cell;
}

void BidRecordsViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                       const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const BidRecords* found = list.at(indexPath.section);
    if (!found) return;
    const BidRecords& record = *found;
    auto detail = kit::make<BorrowingDetailsViewController>();
    detail->borrowID = record.bidId;
    detail->stateNum = 0;
    detail->titleString = record.titleName;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw
