/*
 * Fetches the rating levels and shows them in a folding table, one section of one row per level,
 * so a section number is also the index into the list's rows. Loading the view builds the table,
 * ties the list to it and starts the first pull. The list asks for its pages through requestData,
 * and the delegate methods hand the outcome back to it. The table's methods read those same rows,
 * and a tap builds a fold from the level held at that moment.
 */
#include "borrow/credit_rating_rule_view_controller.h"

#include "borrow/credit_rating_rule_cell.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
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
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

constexpr double kRuleLineLeft = 10;
constexpr double kRuleLineHeight = 20;
constexpr double kSuggestHeight = 40;

}  // namespace

CreditRatingRuleViewController::~CreditRatingRuleViewController() = default;

// ---- Life

void CreditRatingRuleViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Rows are emptied before the view is built, because initView ends by starting the first load.
    initData();
    initView();
}

void CreditRatingRuleViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Tests the field rather than calling client(), which would make a client just to cancel it.
    if (requestClient) requestClient->cancel();
}

void CreditRatingRuleViewController::initData() {
    // dataArrays is a reference to the list's own rows, so clearing it empties the list as well.
    dataArrays.clear();
}

void CreditRatingRuleViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<CreditRatingRuleViewController>(),
                          &CreditRatingRuleViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void CreditRatingRuleViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<CreditRatingRuleViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const kit::Rect bounds = page->bounds();
    tableView = kit::make<kit::FoldingTableView>(
        kit::Rect(0, 0, bounds.width(), bounds.height() - kHeightLeft), kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    // The table must exist by now: the list is given it here, before the first pull can bring
    // anything to draw.
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &CreditRatingRuleViewController::headerRereshing);
    headerRereshing();
}

void CreditRatingRuleViewController::backClick() {
    dismissViewController(true);
}

// ---- Requests

std::shared_ptr<NetWorkClient> CreditRatingRuleViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // Held weakly, since the page owns the client: a strong pointer back would keep both
        // alive.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<CreditRatingRuleViewController>());
    }
    return requestClient;
}

void CreditRatingRuleViewController::headerRereshing() {
    list.pull();
}

std::shared_ptr<kit::DataTask> CreditRatingRuleViewController::requestData(const PageCursor::Page& page) {
    // Checked first, so without a user no client is made and no delayed redraw is scheduled; the
    // null result stands for no task.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<CreditRatingRuleViewController>());
        return nullptr;
    }
    const auto task =
        client()->requestGet(kServicePath, {{"OPT", kOperation}, {"body", ""}}, PageCursor::tag(page));
    // Redrawn on the clock too, so a pull-down that is never answered closes.
    const std::weak_ptr<CreditRatingRuleViewController> weak = sharedAs<CreditRatingRuleViewController>();
    // The block holds the page weakly: a page released within the 1.5 s is not kept alive for it,
    // and the block then does nothing.
    kit::dispatchAfter(kReloadDelay, [weak] {
        if (auto self = weak.lock()) {
            if (self->tableView) self->tableView->reloadData();
            self->list.endRefreshing();
        }
    });
    return task;
}

// ---- Replies

void CreditRatingRuleViewController::httpResponseSuccess(NetWorkClient&,
                                                         const std::shared_ptr<kit::DataTask>& task,
                                                         const kit::Json& reply) {
    // Drawn as soon as read: the table never counts levels other than those
    // held. A load given up or overtaken changes nothing.
    const kit::Value answer(reply);
    // The task goes in with the reply so that the list can tell which load is being answered. The
    // banner is for a refused reply alone and shows that reply's message.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

void CreditRatingRuleViewController::httpResponseFailure(NetWorkClient&,
                                                         const std::shared_ptr<kit::DataTask>& task,
                                                         const kit::Error& error) {
    // Whatever the failure, nothing is told: the list ends the pull-down.
    list.failed(task, error);
}

void CreditRatingRuleViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int CreditRatingRuleViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int CreditRatingRuleViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double CreditRatingRuleViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return CreditRatingRuleCell::kRowHeight;
}

double CreditRatingRuleViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double CreditRatingRuleViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

std::shared_ptr<kit::TableViewCell> CreditRatingRuleViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    const std::string identifier = CreditRatingRuleCell::identifierFor(indexPath.section);
    auto cell = std::dynamic_pointer_cast<CreditRatingRuleCell>(table.dequeueReusableCell(identifier));
    if (!cell) cell = kit::make<CreditRatingRuleCell>(kit::TableViewCellStyle::Default, identifier);
    // Without a level at this section the cell goes back unfilled, since the table still has to be
    // given one.
    if (const auto* rule = list.at(indexPath.section)) cell->fill(**rule);
    return cell;
}

void CreditRatingRuleViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                             const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    moreBtnClick(indexPath);
}

void CreditRatingRuleViewController::moreBtnClick(const kit::IndexPath& indexPath) {
    const auto* found = list.at(indexPath.section);
    // Leaves before anything is built if there is no table yet or the section has no level.
    if (!tableView || !found) return;
    const CreditRatingRule& rule = **found;
    const double width = view()->bounds().width();
    auto content = kit::make<kit::View>(kit::Rect(0, 0, width, kFoldHeight));
    content->backgroundColor = kit::Color::whiteColor();
    const kit::Font font = kit::Font::boldSystemFont(12);
    const kit::Color grey = kit::Color::grayColor();
    const auto line = [&](const std::string& text, double y) {
        UIInitLabel(kit::Rect(kRuleLineLeft, y, width, kRuleLineHeight),
                    LabelLook{.font = font, .textColor = grey}, text, content.get());
    };
    // The lines are 20 high and start 20 apart, at 5, 25, 45 and 65, so they stack without
    // overlap. The suggestion follows at 85 and, being 40 high, ends at 125, inside the fold's
    // 140.
    line(kit::format("最低信用积分: %ld", static_cast<long>(rule.minCreditScore)), 5);
    line(kit::format("最低审核科目数量: %ld", static_cast<long>(rule.minAuditItems)), 25);
    line(kit::format("是否允许逾期扣分: %@", rule.isAllowOverdue), 45);
    line(kit::format("必审科目: %@", rule.mustItems), 65);
    auto suggest = UIInitLabel(kit::Rect(kRuleLineLeft, 85, width - 20, kSuggestHeight),
                               LabelLook{.font = font, .textColor = grey},
                               kit::format("信贷建议: %@", rule.suggest), content.get());
    // 0 lifts the limit on lines, so a long suggestion can wrap within its 40 points of height.
    suggest->setNumberOfLines(0);

    // Turned off before the fold opens and on again in the last callback passed to openFold;
    // without that callback the table would stay fixed.
    tableView->scrollEnabled = false;
    // From here on this local name hides the member list, which was read above. It is weak so that
    // the closure handed to the table does not keep the table alive.
    const std::weak_ptr<kit::FoldingTableView> list = tableView;
    tableView->openFold(indexPath, content, nullptr, nullptr, [list] {
        if (auto table = list.lock()) table->scrollEnabled = true;
    });
}

}  // namespace mw
