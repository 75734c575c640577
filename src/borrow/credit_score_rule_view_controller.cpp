/*
 * Shows one record of point figures as a table whose rows are fixed in kRows: each entry pairs a
 * title and a format with the member of the record to print. The record starts at zeros, so the
 * table can be drawn before a reply arrives. Loading the view builds the table and starts the
 * first pull, which asks for its page through requestData. An accepted reply replaces the whole
 * record and redraws the table, while a refused or failed one leaves the figures as they were.
 */
#include "borrow/credit_score_rule_view_controller.h"

#include <array>

#include "borrow/credit_score_rule_cell.h"
#include "borrow/review_integral_detail_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// The index here is the table section, so reordering entries reorders the page, and the entry at 0
// is the one that gets the button. Each format must hold exactly one %ld for its figure.
// kRuleCount has to match the number of entries: with fewer, the rest would be filled with null
// pointers.
const std::array<CreditScoreRuleViewController::Row, CreditScoreRuleViewController::kRuleCount> kRows{{
    {"审核资料积分", "审核科目库共有%ld个审核资料科目：", &CreditScoreRule::auditItemCount},
    {"正常还款积分", "每正常还款一期账单积：%ld 分", &CreditScoreRule::normalPayPoints},
    // Shows the full-bid points under the repayment title, as the page
    // always has.
    {"成功还款积分", "每成功满标一个借款标积：%ld 分", &CreditScoreRule::fullBidPoints},
    {"成功投标积分", "每成功投标一次积：%ld 分", &CreditScoreRule::investpoints},
    {"账单逾期积分", "每逾期账单一次扣：%ld 分", &CreditScoreRule::overDuePoints},
    {"信用额度", "信用积分1分可借：%ld 元", &CreditScoreRule::creditLimit},
}};

}  // namespace

// at() throws for a section outside 0 to 5; a negative one turns into a huge index and throws too.
// cellForRowAtIndexPath therefore checks the range before it calls this.
const CreditScoreRuleViewController::Row& CreditScoreRuleViewController::rowAt(int section) {
    return kRows.at(static_cast<std::size_t>(section));
}

CreditScoreRuleViewController::~CreditScoreRuleViewController() = default;

// ---- Life

void CreditScoreRuleViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The record has to exist before the table does, because drawing a row dereferences bean
    // without a null check.
    initData();
    initView();
}

void CreditScoreRuleViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // No client exists until the first request with a user, hence the test.
    if (requestClient) requestClient->cancel();
}

void CreditScoreRuleViewController::initData() {
    bean = kit::make<CreditScoreRule>();
}

void CreditScoreRuleViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<CreditScoreRuleViewController>(),
                          &CreditScoreRuleViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void CreditScoreRuleViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<CreditScoreRuleViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const kit::Rect bounds = page->bounds();
    tableView = kit::make<kit::TableView>(kit::Rect(0, 0, bounds.width(), bounds.height() - kHeightLeft),
                                          kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &CreditScoreRuleViewController::headerRereshing);
    // Comes last, once the table, the list and the refresh header are tied together, so that the
    // first load runs the same way as a pull-down.
    headerRereshing();
}

void CreditScoreRuleViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(false);
}

void CreditScoreRuleViewController::applysubjectsBtnClick() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto subjects = kit::make<ReviewIntegralDetailViewController>();
    // Set before the push, so the value is in place by the time the new page is put on the stack.
    subjects->returnType = ReviewIntegralDetailViewController::kPushedFromRules;
    navigation->pushViewController(subjects, true);
}

// ---- Requests

std::shared_ptr<NetWorkClient> CreditScoreRuleViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The page owns the client, so the way back is weak; otherwise the two would hold each
        // other.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<CreditScoreRuleViewController>());
    }
    return requestClient;
}

void CreditScoreRuleViewController::headerRereshing() {
    list.pull();
}

std::shared_ptr<kit::DataTask> CreditScoreRuleViewController::requestData(const PageCursor::Page& page) {
    // The user is checked before client() is called, so a page without one makes no client and
    // returns no task.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<CreditScoreRuleViewController>());
        return nullptr;
    }
    return client()->requestGet(kServicePath, {{"OPT", kOperation}, {"body", ""}}, PageCursor::tag(page));
}

// ---- Replies

void CreditScoreRuleViewController::httpResponseSuccess(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Json& reply) {
    // page is empty when the task is not that of a load the list still waits for. The next test
    // then splits two cases: a page task that is out of date returns with the refresh header
    // untouched, as a newer load may still be running, while a task that is no page at all goes on
    // to close the header and stops there.
    const auto page = list.pageOf(task);
    // A load given up or overtaken: the rules come with the one sent last.
    if (PagedList::isPage(task) && !page) return;
    list.endRefreshing();
    if (!page) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        // The list is told of the refusal for this page, and bean is not touched, so the figures
        // of the last accepted reply stay on show.
        list.refused(*page);
        showErrorBanner(replyMessage(answer));
        return;
    }
    bean = CreditScoreRule::fromReply(answer);
    // The list is given the fixed count of six, not a count from the reply, because the reply is
    // one record and not a list of rows.
    list.read(*page, kRuleCount);
    // Has to follow the change of bean, since the cells read their figures from it as they are
    // drawn.
    tableView->reloadData();
}

void CreditScoreRuleViewController::httpResponseFailure(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Error& error) {
    // Whatever the failure, nothing is told: the list ends the pull-down.
    list.failed(task, error);
}

void CreditScoreRuleViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int CreditScoreRuleViewController::numberOfSectionsInTableView(kit::TableView&) {
    // Does not depend on the reply, so the six rows stand there from the start with zeros for
    // figures.
    return kRuleCount;
}

int CreditScoreRuleViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double CreditScoreRuleViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return CreditScoreRuleCell::kRowHeight;
}

double CreditScoreRuleViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double CreditScoreRuleViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

std::shared_ptr<kit::TableViewCell> CreditScoreRuleViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CreditScoreRuleCell>(
        table.dequeueReusableCell(CreditScoreRuleCell::kIdentifier));
    if (!cell) {
        cell = kit::make<CreditScoreRuleCell>(kit::TableViewCellStyle::Default,
                                              CreditScoreRuleCell::kIdentifier);
        // Bound once per row made, so a reused row never sends twice.
        cell->applysubjectsBtn->addTarget(sharedAs<CreditScoreRuleViewController>(),
                                          &CreditScoreRuleViewController::applysubjectsBtnClick,
                                          kit::ControlEvent::TouchUpInside);
    }
    // Guards rowAt, which would throw; a section out of range gets the cell back with its texts
    // unset or as last used.
    if (indexPath.section < 0 || indexPath.section >= kRuleCount) return cell;
    const Row& row = rowAt(indexPath.section);
    cell->nameLabel->setText(kit::format("%@", std::string(row.title)));
    // row.field picks the figure out of the record, and the cast makes it the long that %ld
    // expects. With auditItemCount 12, the first row reads "审核科目库共有12个审核资料科目：".
    cell->ScoreLabel->setText(kit::format(row.format, static_cast<long>((*bean).*row.field)));
    // Called after the text is set, because the button's place is measured from it. It is called
    // for every valid section, not just the first: the rows share one identifier, so a reused cell
    // may still show the button from section 0 and has to have it hidden.
    cell->showApplysubjectsBtn(indexPath.section == 0);
    return cell;
}

}  // namespace mw
