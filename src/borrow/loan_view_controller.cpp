/*
 * Loads the loan products, shows them as one card per table section and falls back on the last
 * kept reply when the server cannot be reached. PagedList calls requestData, which names the cache
 * file and sends the request; the client answers through the delegate methods, and the server's
 * and the cached replies meet in processData, which fills collectionArrays. The cards find their
 * product through productAt, so a section number is an index into that array. The table has to
 * exist before the first load starts, since an answer can come while it is being sent.
 */
#include "borrow/loan_view_controller.h"

#include <numbers>

#include "borrow/credit_borrowing_scale_view_controller.h"
#include "borrow/loan_type_table_view_cell.h"
#include "common/cache_util.h"
#include "common/sandbox_file.h"
#include "kit/foundation/bundle.h"
#include "kit/ui/control.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "kit/widgets/refresh_header.h"
#include "kit/widgets/side_menu_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/bar_button_item.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"

namespace mw {

LoanViewController::~LoanViewController() = default;

kit::Parameters LoanViewController::productListParameters() {
    return {{"OPT", kOperation}, {"body", ""}};
}

// ---- Life

void LoanViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The list first: an offline first request shows the cache before it returns.
    initData();
    initView();
}

void LoanViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // requestClient is read directly, because client() would create one just to cancel nothing.
    if (requestClient) requestClient->cancel();
}

void LoanViewController::initData() {
    collectionArrays.clear();
}

void LoanViewController::initView() {
    setTitle(kit::Bundle::main().localizedString("Tab_Loan"));
    initNavigationBar();
    auto self = sharedAs<LoanViewController>();
    auto page = view();
    const kit::Rect bounds = page->bounds();
    tableView = kit::make<kit::FoldingTableView>(
        kit::Rect(0, 0, bounds.width(), bounds.height() - kBottomStrip), kit::TableViewStyle::Grouped);
    tableView->backgroundColor = kPageBackground;
    tableView->showsVerticalScrollIndicator = false;
    tableView->showsHorizontalScrollIndicator = false;
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &LoanViewController::headerRereshing);
    // Last, because even an answer that comes during this call needs the table, its data source
    // and the list's link to it.
    list.reload();
}

void LoanViewController::initNavigationBar() {
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    const auto menu = kit::Image::named("ic_account_normal");
    navigationItem()->setLeftBarButtonItem(BarButtonItem::barItemWithImage(
        menu, menu, sharedAs<LoanViewController>(), &LoanViewController::leftClick));
}

void LoanViewController::leftClick() {
    if (auto container = kit::SideMenuController::containing(*this)) container->presentMenuViewController();
}

// ---- Requests and the cache

std::shared_ptr<NetWorkClient> LoanViewController::client() {
    // Created at the first request and kept, so that viewWillDisappear cancels on the same client
    // that sent the load.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<LoanViewController>());
    }
    return requestClient;
}

void LoanViewController::headerRereshing() {
    list.pull();
}

std::shared_ptr<kit::DataTask> LoanViewController::requestData(const PageCursor::Page& page) {
    kit::Parameters parameters = productListParameters();
    // Named before signing, so the time and the signature never enter the name.
    loanFileName = CacheUtil::creatCacheFileName(parameters);
    // loanFileName is already set here: with no network, networkError can run inside this call,
    // and readCache needs the name.
    return client()->requestGet(kServicePath, parameters, PageCursor::tag(page));
}

void LoanViewController::readCache() {
    if (loanFileName.empty()) return;
    cachedPage_.readReply(SandboxFile::GetCachePath() / loanFileName, sharedAs<LoanViewController>(),
                          &LoanViewController::processData);
}

void LoanViewController::processData(const kit::Json& reply, bool isCache) {
    // Ended before the answer is judged, so a refused or empty reply also stops the refresh.
    list.endRefreshing();
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        if (!isCache) showErrorBanner(replyMessage(answer));
        return;
    }
    // Every good reply replaces the cache, also one without products.
    if (!isCache) {
        client()->keepReplyAs(SandboxFile::GetCachePath() / loanFileName);
        // Told before the products are counted, so that a cache read still under way cannot show
        // its list after an empty reply from the server.
        cachedPage_.freshPageShown();
    }

    std::vector<std::shared_ptr<LoanType>> products;
    for (const kit::Value& item : answer["list"].items()) {
        if (item.isObject()) products.push_back(LoanType::fromListItem(item));
    }
    if (products.empty()) {
        // The cards already shown stay, since collectionArrays has not been touched yet.
        showErrorBanner("无数据");
        return;
    }
    // Swapped whole and followed at once by the reload, because the table's section numbers must
    // match the new array.
    collectionArrays = std::move(products);
    tableView->reloadData();
    list.endRefreshing();
}

// ---- Replies

void LoanViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                             const kit::Json& reply) {
    const auto page = list.pageOf(task);
    // A load given up or overtaken: the list comes with the one sent last.
    if (!page) return;
    if (isSuccess(kit::Value(reply))) {
        // The list settles the page before processData touches the rows. A refusal goes on to
        // processData too, which shows its message.
        list.read(*page, 1);
    } else {
        list.refused(*page);
    }
    processData(reply, false);
}

void LoanViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                             const kit::Error& error) {
    // The products could not be had: the kept reply shows them (a load
    // cancelled as the screen goes leaves the list as it is).
    if (list.failed(task, error) == PagedList::Failure::Failed) readCache();
}

void LoanViewController::networkError() {
    showErrorBanner("无可用网络");
    readCache();
}

// ---- Table

std::shared_ptr<LoanType> LoanViewController::productAt(int section) const {
    // The sign is tested before the cast, as -1 would become a huge unsigned number. With three
    // products 0 to 2 are found, and 3 or -1 gives null.
    if (section < 0 || static_cast<std::size_t>(section) >= collectionArrays.size()) return nullptr;
    return collectionArrays[static_cast<std::size_t>(section)];
}

int LoanViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(collectionArrays.size());
}

int LoanViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> LoanViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<LoanTypeTableViewCell>(
        table.dequeueReusableCell(LoanTypeTableViewCell::kIdentifier));
    if (!cell) {
        cell = kit::make<LoanTypeTableViewCell>(kit::TableViewCellStyle::Subtitle,
                                                LoanTypeTableViewCell::kIdentifier);
        // Added at creation alone: a dequeued card already carries the action, and expanBtnClick
        // finds the product from where the card is at the tap.
        cell->expanBtn->addTarget(sharedAs<LoanViewController>(), &LoanViewController::expanBtnClick,
                                  kit::ControlEvent::TouchUpInside);
    }
    cell->fillCellWithObject(productAt(indexPath.section));
    return cell;
}

double LoanViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    return LoanTypeTableViewCell::rowHeightForObject(productAt(indexPath.section));
}

double LoanViewController::heightForHeaderInSection(kit::TableView&, int) {
    // With the footer's 2, neighbouring cards stand 4 apart.
    return 2;
}

double LoanViewController::heightForFooterInSection(kit::TableView&, int) {
    return 2;
}

void LoanViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto product = productAt(indexPath.section);
    auto navigation = navigationController();
    if (!product || !navigation) return;
    auto creditLine = kit::make<CreditBorrowingScaleViewController>();
    creditLine->productId = product->ID;
    creditLine->titleStr = product->name;
    creditLine->hidesBottomBarWhenPushed = true;
    navigation->pushViewController(creditLine, true);
}

// ---- Unfolding

void LoanViewController::expanBtnClick(kit::Control& sender) {
    // The card that holds the arrow, and its product.
    std::shared_ptr<LoanTypeTableViewCell> cell;
    // The arrow sits in the card's content view, so the walk goes up parent by parent to the first
    // card, or ends without one at the top.
    for (auto view = sender.superview(); view && !cell; view = view->superview())
        cell = std::dynamic_pointer_cast<LoanTypeTableViewCell>(view);
    if (!cell) return;
    // Asked at the tap, since a card is reused for different sections and keeps no number of its
    // own.
    const auto indexPath = tableView->indexPathForCell(*cell);
    if (!indexPath) return;
    const auto product = productAt(indexPath->section);
    if (!product) return;

    ApplicationRequirementsView = kit::make<ApplicationRequirementsViewController>();
    // The texts go in before view() is called below, so the panel has them when its view is first
    // asked for here.
    ApplicationRequirementsView->applyStr = product->applicantCondition;
    ApplicationRequirementsView->minAmount = product->minAmount;
    ApplicationRequirementsView->maxAmount = product->maxAmount;

    // Scrolling stays off until the callback passed to openFold turns it on again, so a return
    // added between the two would leave the table stuck.
    tableView->scrollEnabled = false;
    auto arrow = std::static_pointer_cast<kit::Control>(sender.shared_from_this());
    arrow->transform = kit::Transform::makeRotation(std::numbers::pi);
    // This list is the table and hides the PagedList member. Weak, so that the callback keeps
    // neither table nor arrow alive; each is restored if it still exists.
    std::weak_ptr<kit::FoldingTableView> list = tableView;
    std::weak_ptr<kit::Control> turned = arrow;
    tableView->openFold(*indexPath, ApplicationRequirementsView->view(), nullptr, nullptr, [list, turned] {
        if (auto table = list.lock()) table->scrollEnabled = true;
        // A full turn: the arrow points down again.
        if (auto button = turned.lock()) button->transform = kit::Transform::identity();
    });
}

}  // namespace mw
