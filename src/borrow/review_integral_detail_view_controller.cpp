/*
 * Shows the paged list of audit subjects and folds open the terms of the one tapped. Pull-down and
 * pull-up go to the paged list, which picks the page and sends it through requestData(); the
 * answers come back through the HTTP delegate methods and are handed to the same list with their
 * task. The table reads its rows from that list, one section per subject, so a section number is
 * also the index of a record. Leaving the screen cancels the client's requests.
 */
#include "borrow/review_integral_detail_view_controller.h"

#include "borrow/review_integral_detail_cell.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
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
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

constexpr double kReviewLineLeft = 10;
// Equals the step between the fold's lines (5, 25, 45, 65, 85), so they stack without overlapping;
// the last ends at 105, inside the fold height of 120.
constexpr double kReviewLineHeight = 20;

}  // namespace

ReviewIntegralDetailViewController::~ReviewIntegralDetailViewController() = default;

// ---- Life

void ReviewIntegralDetailViewController::viewDidLoad() {
    // The rows are cleared before the view is built, because initView() already starts the first
    // load.
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void ReviewIntegralDetailViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Tests the field rather than calling client(), which would create a client just to cancel it.
    if (requestClient) requestClient->cancel();
}

void ReviewIntegralDetailViewController::initData() {
    // dataArrays is a reference to the paged list's own rows, so this empties what the table
    // counts.
    dataArrays.clear();
}

void ReviewIntegralDetailViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<ReviewIntegralDetailViewController>(),
                          &ReviewIntegralDetailViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void ReviewIntegralDetailViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<ReviewIntegralDetailViewController>();
    const auto page = view();
    page->backgroundColor = kPageBackground;
    tableView = kit::make<kit::FoldingTableView>(page->bounds(), kit::TableViewStyle::Grouped);
    tableView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    // The list is given its table before the first load below, which goes through that list.
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &ReviewIntegralDetailViewController::headerRereshing);
    // The first load takes the same path as a pull-down, so both start again from page 1.
    headerRereshing();
    kit::LoadMoreFooter::attach(*tableView, self, &ReviewIntegralDetailViewController::footerRereshing);
}

void ReviewIntegralDetailViewController::backClick() {
    // Any other value, the default empty string included, falls through to the dismissal.
    if (returnType == kPushedFromRules) {
        if (auto navigation = navigationController()) navigation->popViewController(true);
        return;
    }
    dismissViewController(true);
}

// ---- Requests

std::shared_ptr<NetWorkClient> ReviewIntegralDetailViewController::client() {
    // Made on first use and then shared by all requests, so the one cancel on leaving reaches them
    // all. The delegate is weak because the screen owns the client; a strong pointer back would
    // keep both alive for good.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<ReviewIntegralDetailViewController>());
    }
    return requestClient;
}

void ReviewIntegralDetailViewController::headerRereshing() {
    list.pull();
}

void ReviewIntegralDetailViewController::footerRereshing() {
    list.more();
}

// Called by the paged list, not by the pull handlers directly. The returned task is what the list
// later gets back with the reply or failure; null tells it that nothing was sent.
std::shared_ptr<kit::DataTask> ReviewIntegralDetailViewController::requestData(const PageCursor::Page& page) {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<ReviewIntegralDetailViewController>());
        return nullptr;
    }
    const auto task = client()->requestGet(
        kServicePath,
        {{"OPT", kOperation}, {"body", ""}, {"currPage", kit::format("%ld", static_cast<long>(page.number))}},
        PageCursor::tag(page));
    // Redrawn on the clock too, so a pull that is never answered closes.
    const std::weak_ptr<ReviewIntegralDetailViewController> weak =
        sharedAs<ReviewIntegralDetailViewController>();
    // Each request sent starts its own timer, and a reply does not stop it. The weak pointer keeps
    // the timer from holding a closed screen alive; if the screen has gone by then, nothing
    // happens.
    kit::dispatchAfter(kReloadDelay, [weak] {
        if (auto self = weak.lock()) {
            if (self->tableView) self->tableView->reloadData();
            self->list.endRefreshing();
        }
    });
    return task;
}

// ---- Replies

void ReviewIntegralDetailViewController::httpResponseSuccess(NetWorkClient&,
                                                             const std::shared_ptr<kit::DataTask>& task,
                                                             const kit::Json& reply) {
    const kit::Value answer(reply);
    // The list judges the reply against its task and stores the rows; only a refused one brings up
    // the server's message.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

void ReviewIntegralDetailViewController::httpResponseFailure(NetWorkClient&,
                                                             const std::shared_ptr<kit::DataTask>& task,
                                                             const kit::Error& error) {
    list.failed(task, error);
}

void ReviewIntegralDetailViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int ReviewIntegralDetailViewController::numberOfSectionsInTableView(kit::TableView&) {
    // One section per subject with a single row in it, so 20 subjects make 20 sections and the row
    // index plays no part in finding a record.
    return static_cast<int>(dataArrays.size());
}

int ReviewIntegralDetailViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double ReviewIntegralDetailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return ReviewIntegralDetailCell::kRowHeight;
}

double ReviewIntegralDetailViewController::heightForHeaderInSection(kit::TableView&, int) {
    // Header and footer both take this gap, so two neighbouring rows stand 2 + 2 = 4 apart.
    return kSectionGap;
}

double ReviewIntegralDetailViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

std::shared_ptr<kit::TableViewCell> ReviewIntegralDetailViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    const std::string identifier = ReviewIntegralDetailCell::identifierFor(indexPath.section);
    // The cast gives null both when no cell is waiting and when it is of another class; either way
    // a new one is made.
    auto cell = std::dynamic_pointer_cast<ReviewIntegralDetailCell>(table.dequeueReusableCell(identifier));
    if (!cell) cell = kit::make<ReviewIntegralDetailCell>(kit::TableViewCellStyle::Default, identifier);
    // The list answers a pointer to its stored shared pointer, hence the two dereferences. With no
    // record at this index the cell is still returned, only not filled.
    if (const auto* subject = list.at(indexPath.section)) cell->fill(**subject);
    return cell;
}

void ReviewIntegralDetailViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                                 const kit::IndexPath& indexPath) {
    // Clears the selection first, so the row does not stay marked while its fold is open.
    table.deselectRowAtIndexPath(indexPath, true);
    moreBtnClick(indexPath);
}

void ReviewIntegralDetailViewController::moreBtnClick(const kit::IndexPath& indexPath) {
    const auto* found = list.at(indexPath.section);
    // Nothing opens without a table or when the section has no record in the list.
    if (!tableView || !found) return;
    const ReviewIntegralDetail& subject = **found;
    const double width = view()->bounds().width();
    auto content = kit::make<kit::View>(kit::Rect(0, 0, width, kFoldHeight));
    content->backgroundColor = kit::Color::whiteColor();
    const kit::Font font = kit::Font::boldSystemFont(13);
    // Each label is added to the content view by UIInitLabel, which is why its result is not kept.
    const auto line = [&](const std::string& text, double y, double lineWidth) {
        UIInitLabel(kit::Rect(kReviewLineLeft, y, lineWidth, kReviewLineHeight),
                    LabelLook{.font = font, .textColor = kit::Color::darkGrayColor()}, text, content.get());
    };
    line(kit::format("有效期: %ld 个月", static_cast<long>(subject.period)), 5, width);
    line(kit::format("审核周期: %ld 天", static_cast<long>(subject.auditCycle)), 25, width);
    line(kit::format("信用积分: %ld 分", static_cast<long>(subject.creditScore)), 45, width);
    line(kit::format("审核费用: %ld 元", static_cast<long>(subject.auditFee)), 65, width);
    line(kit::format("信用额度: %ld 元", static_cast<long>(subject.creditLimit)), 85, width - 20);

    // Scrolling is off from before the fold opens until the last callback passed to openFold()
    // turns it on again.
    tableView->scrollEnabled = false;
    // This local hides the member of the same name. It is weak so that a callback held by the
    // table does not keep the table itself alive.
    const std::weak_ptr<kit::FoldingTableView> list = tableView;
    tableView->openFold(indexPath, content, nullptr, nullptr, [list] {
        if (auto table = list.lock()) table->scrollEnabled = true;
    });
}

}  // namespace mw
