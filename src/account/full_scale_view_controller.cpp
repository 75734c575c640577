#include "account/full_scale_view_controller.h"

#include "invest/borrowing_details_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/auditing_loan_cell.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/user_list_page.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

FullScaleViewController::~FullScaleViewController() = default;

// ---- Life

void FullScaleViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void FullScaleViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void FullScaleViewController::initData() {
    dataArrays.clear();
}

void FullScaleViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<FullScaleViewController>();
    const auto page = view();
    page->backgroundColor = kPageBackground;
    listView = kit::make<kit::TableView>(kit::Rect(0, 0, page->bounds().width(), page->bounds().height()),
                                         kit::TableViewStyle::Grouped);
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(listView);
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &FullScaleViewController::headerRereshing);
    headerRereshing();
}

void FullScaleViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<FullScaleViewController>(), &FullScaleViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void FullScaleViewController::backClick() {
    dismissViewController(true);
}

// ---- Requests

void FullScaleViewController::headerRereshing() {
    list.pull(kPullDown);
}

void FullScaleViewController::footerRereshing() {
    list.more(kPullUp);
}

std::shared_ptr<kit::DataTask> FullScaleViewController::requestData(const PageCursor::Page& page) {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<FullScaleViewController>());
        return nullptr;
    }
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<FullScaleViewController>());
    }
    return requestUserListPage(*requestClient, kOperation, user->userId.value_or(""), page);
}

// ---- Replies

void FullScaleViewController::startRequest() {
    list.endRefreshing();
}

void FullScaleViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Json& reply) {
    const auto page = list.pageOf(task);
    // A list a pull-down has replaced since.
    if (!page) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        list.refused(*page);
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (page->number == 1) dataArrays.clear();
    const std::size_t held = dataArrays.size();
    total = replyInteger(answer["totalNum"]);
    for (const kit::Value& record : answer["list"].items()) {
        if (record.isObject()) dataArrays.push_back(Tender::fromFullScaleRow(record));
    }
    list.read(*page, dataArrays.size() - held);
    listView->reloadData();
}

void FullScaleViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Error&) {
    list.legacyFailed(task);
}

void FullScaleViewController::networkError() {
    list.endRefreshing();
    showErrorBanner("无可用网络");
}

// ---- Table

int FullScaleViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int FullScaleViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double FullScaleViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double FullScaleViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double FullScaleViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

std::string FullScaleViewController::progressText(double loanSchedule) {
    return kit::format("%d%%", static_cast<int>(loanSchedule));
}

std::shared_ptr<kit::TableViewCell> FullScaleViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AuditingLoanCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = kit::make<AuditingLoanCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    const auto index = static_cast<std::size_t>(indexPath.section);
    if (indexPath.section < 0 || index >= dataArrays.size()) return cell;
    const Tender& bid = dataArrays[index];
    cell->titleLabel->setText(bid.title);
    kit::ImageLoader::setImage(*cell->typeView, bid.smallImageFilename);
    cell->nopostLabel->setText(kit::format("%ld", static_cast<long>(bid.productItemCount)));
    cell->nopassLabel->setText(kit::format("%ld", static_cast<long>(bid.userItemCountTrue)));
    cell->roundimgView->image = kit::Image::named(kBadgeImage);
    cell->progressLabel->setText(progressText(bid.loanSchedule));
    return cell;
}

void FullScaleViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                      const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto index = static_cast<std::size_t>(indexPath.section);
    if (indexPath.section < 0 || index >= dataArrays.size()) return;
    const Tender& bid = dataArrays[index];
    auto detail = kit::make<BorrowingDetailsViewController>();
    detail->borrowID = kit::format("%ld", static_cast<long>(bid.tenderId));
    detail->titleString = bid.title;
    detail->progressnum = bid.loanSchedule;
    detail->stateNum = 0;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw
