/*
 * Runs the paging, requests and table of a credit-point list, while a subclass keeps the entries
 * and draws the rows. A pull goes to the PagedList, which calls back into requestData to send the
 * page; the reply returns through httpResponseSuccess to the subclass's takePage, and the redraw
 * reads rowCount and rowCell. The kMembers entry of the kind supplies title, operation and refresh
 * behaviour. For kinds with reloadsOnTimer a delayed callback also redraws the table and ends the
 * pull, whether or not a reply has come.
 */
#include "borrow/integral_list_view_controller.h"

#include <array>
#include <utility>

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
#include "screen/user_list_page.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// In the order of IntegralList.
constexpr std::array<IntegralListMembers, 5> kMembers = {{
    {"审核资料积分明细", "115", 0, true, true, false},
    {"正常还款积分明细", "116", 1, false, true, false},
    {"成功借款积分明细", "117", 2, false, true, true},
    {"成功投标积分明细", "118", 3, false, true, true},
    {"账单逾期积分明细", "119", 4, true, false, true},
}};

}  // namespace

// The enumerator's value is the index, so SuccessfulTender (3) finds the entry with operation
// "118". The cast is not range-checked: a new enumerator needs an entry at the same position in
// kMembers, and a larger array size.
const IntegralListMembers& IntegralListViewController::membersOf(IntegralList list) {
    return kMembers[static_cast<std::size_t>(list)];
}

// `rows` must not be null: the members `list` and `cursor` are references bound through pages_
// during construction. members_ refers into the static table, so it stays valid for the
// controller's whole life.
IntegralListViewController::IntegralListViewController(IntegralList kind, std::unique_ptr<PagedList> rows)
    : pages_(std::move(rows)), members_(membersOf(kind)) {}

// Static, because a subclass calls it while still preparing the arguments for this class's
// constructor, when no member can be read yet.
PagedList::Options IntegralListViewController::pagingOf(IntegralList kind) {
    // Also a page past the end moves on: the next pull-up asks for the one after it.
    return {PagedList::PullDuringLoad::GivesUpLoad, PagedList::EmptyLaterPage::MovesOn,
            // The overdue list's clock alone ends a pull.
            membersOf(kind).endsRefreshOnReply ? PagedList::SpinnersOnReply::End
                                               : PagedList::SpinnersOnReply::TurnOn};
}

IntegralListViewController::~IntegralListViewController() = default;

// ---- Life

void IntegralListViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

// Covers being popped and being covered by another page. The client is created with the first
// request, so it is still null if none was sent, for example without a user.
void IntegralListViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

// clearRows is pure virtual here, so this runs from viewDidLoad, once the subclass is complete,
// and could not be moved into this class's constructor.
void IntegralListViewController::initData() {
    clearRows();
}

void IntegralListViewController::initNavigationBar() {
    setTitle(members_.title);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<IntegralListViewController>(), &IntegralListViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void IntegralListViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<IntegralListViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    tableView = kit::make<kit::TableView>(page->bounds(), kit::TableViewStyle::Grouped);
    tableView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    // The list gets its table before the first pull below, so the table is in place by the time a
    // page is asked for.
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &IntegralListViewController::headerRereshing);
    // The first page is asked for at once, without showing the pull-down.
    headerRereshing();
    kit::LoadMoreFooter::attach(*tableView, self, &IntegralListViewController::footerRereshing);
}

void IntegralListViewController::backClick() {
    // Whether the return is animated differs by kind: the audit and normal-repayment lists go back
    // without animation, the other three with it.
    if (auto navigation = navigationController()) navigation->popViewController(members_.backAnimated);
}

// ---- Requests

std::shared_ptr<NetWorkClient> IntegralListViewController::client() {
    // Created on first use and then kept, so the pages share one client. The controller owns the
    // client and the client refers back weakly, which avoids an ownership cycle that would keep
    // both alive.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<IntegralListViewController>());
    }
    return requestClient;
}

void IntegralListViewController::headerRereshing() {
    list.pull();
}

void IntegralListViewController::footerRereshing() {
    // When a page was asked for, requestData has already set the clock. Otherwise the call below
    // sets one, and for kinds without a timer it returns at once, leaving the pull to the
    // outstanding reply.
    if (list.more()) return;
    // The page out may have had its time already: this pull ends on the clock too.
    endOnTheClock();
}

std::shared_ptr<kit::DataTask> IntegralListViewController::requestData(const PageCursor::Page& page) {
    // The user is looked up for each page, so a login that ended between two pulls leads to the
    // prompt. This path returns before the clock is set.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<IntegralListViewController>());
        return nullptr;
    }
    const auto task = requestUserListPage(*client(), members_.operation, user->userId.value_or(""), page);
    endOnTheClock();
    // The task goes back to the list, and the same task comes in again with the reply or failure,
    // which is how takePage can tell which page was answered.
    return task;
}

void IntegralListViewController::endOnTheClock() {
    if (!members_.reloadsOnTimer) return;
    // Redrawn on the clock too, so a pull that is never answered still ends.
    std::weak_ptr<IntegralListViewController> weak = sharedAs<IntegralListViewController>();
    // The weak pointer keeps a waiting callback from holding a closed page alive. Each call sets
    // its own timer and none is withdrawn: calls at 0 s and 1 s fire at 1.5 s and 2.5 s.
    kit::dispatchAfter(kReloadDelay, [weak] {
        if (auto self = weak.lock()) {
            self->reloadList();
            self->list.endRefreshing();
        }
    });
}

void IntegralListViewController::reloadList() {
    if (tableView) tableView->reloadData();
}

// ---- Replies

void IntegralListViewController::httpResponseSuccess(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Json& reply) {
    const kit::Value answer(reply);
    // The page is offered to the rows first, and the banner depends on their verdict, so a reply
    // that is not reported as refused shows nothing here.
    if (takePage(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

void IntegralListViewController::httpResponseFailure(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Error& error) {
    // No banner here, unlike networkError: the failure only goes to the list, with its task, so
    // that the list can settle the page it was waiting for.
    list.failed(task, error);
}

void IntegralListViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int IntegralListViewController::numberOfSectionsInTableView(kit::TableView&) {
    // Entries map to sections, not rows, so indexPath.section is the entry's index throughout, and
    // kSectionGap above and below gives 4 between neighbours.
    return static_cast<int>(rowCount());
}

int IntegralListViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> IntegralListViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    const auto index = static_cast<std::size_t>(indexPath.section);
    if (indexPath.section < 0 || index >= rowCount()) {
        // Never asked for while the table counts what the list holds.
        return kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, "cellid");
    }
    return rowCell(table, index);
}

double IntegralListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double IntegralListViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double IntegralListViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void IntegralListViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {}

}  // namespace mw
