/*
 * Shows the logged-in user's materials page by page and sends the bottom bar's submit and cancel
 * through the same client. Pulls go to the paged list, which calls back requestData to send a page
 * and readPage to turn the reply into rows. The delegate methods offer each reply or failure to
 * the list first and treat what it does not claim as a submit's or a cancel's. Two gates hold the
 * tasks of those buttons, and a first page that was read is reported to both.
 */
#include "borrow/literature_audit_view_controller.h"

#include "borrow/literature_audit_table_view_cell.h"
#include "borrow/review_course_details_view_controller.h"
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
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/string_size.h"
#include "screen/theme.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

constexpr double kBarButtonWidth = 100;
constexpr double kBarButtonHeight = 30;
constexpr double kBarButtonGap = 20;
// The validity word starts this far after the end of the name.
constexpr double kValidGap = 5;

}  // namespace

LiteratureAuditViewController::~LiteratureAuditViewController() = default;

// ---- Life

void LiteratureAuditViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Has to come before initView, which ends by asking for page 1; clearing afterwards would wipe
    // state that the request had already set.
    initData();
    initView();
}

void LiteratureAuditViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // Also on return from a material's detail, which may have changed it.
    headerRereshing();
}

void LiteratureAuditViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // Null until the first request is sent. Pages, submit and cancel share this client, so the
    // call concerns whichever of them is out, also when the screen is only covered by a material's
    // detail.
    if (requestClient) requestClient->cancel();
}

void LiteratureAuditViewController::initData() {
    typeNum = 0;
    dataArrays.clear();
    signStr.clear();
}

void LiteratureAuditViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<LiteratureAuditViewController>();
    const auto page = view();
    const kit::Rect bounds = page->bounds();
    // The table ends kBarHeight above the bottom edge, leaving that strip to the bar made below.
    // Its flexible height and the bar's flexible top margin keep the two adjoining when the view
    // is resized.
    tableView = kit::make<kit::TableView>(kit::Rect(0, 0, bounds.width(), bounds.height() - kBarHeight),
                                          kit::TableViewStyle::Grouped);
    tableView->backgroundColor = kit::Color::whiteColor();
    tableView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &LiteratureAuditViewController::headerRereshing);
    kit::LoadMoreFooter::attach(*tableView, self, &LiteratureAuditViewController::footerRereshing);

    bottomView = kit::make<kit::View>(kit::Rect(0, bounds.height() - kBarHeight, bounds.width(), kBarHeight));
    bottomView->backgroundColor = kit::Color::whiteColor();
    bottomView->autoresizingMask =
        kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleTopMargin;
    page->addSubview(bottomView);
    const double centre = bounds.width() / 2;
    // Each button stands half the gap from the centre. In a view 320 wide the centre is 160: this
    // one runs from 50 to 150 and the other from 170 to 270, which leaves 20 between them.
    upButton = barButton("提交审核", centre - kBarButtonGap / 2 - kBarButtonWidth,
                         &LiteratureAuditViewController::upBtnClick);
    cancelButton =
        barButton("取消上传", centre + kBarButtonGap / 2, &LiteratureAuditViewController::cancelBtnClick);

    // Comes last because a missing user ends the refresh and prompts at once, which needs the
    // table in place. viewWillAppear pulls again soon after; the list is set up with GivesUpLoad
    // for a pull that meets a load still out.
    headerRereshing();
}

// Adds the button to bottomView, so that view must exist before the first call.
std::shared_ptr<kit::Button> LiteratureAuditViewController::barButton(
    const std::string& title, double x, void (LiteratureAuditViewController::*action)()) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setFrame(kit::Rect(x, (kBarHeight - kBarButtonHeight) / 2, kBarButtonWidth, kBarButtonHeight));
    // The pair stays about the bar's centre as the bar takes the view's width.
    button->autoresizingMask =
        kit::AutoresizingMask::FlexibleLeftMargin | kit::AutoresizingMask::FlexibleRightMargin;
    button->backgroundColor = kBorrowGreen;
    button->setTitle(title, kit::ControlState::Normal);
    button->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    button->titleLabel()->setFont(arialBold(13));
    button->layer.cornerRadius = 3;
    button->layer.masksToBounds = true;
    button->addTarget(sharedAs<LiteratureAuditViewController>(), action, kit::ControlEvent::TouchUpInside);
    bottomView->addSubview(button);
    return button;
}

void LiteratureAuditViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<LiteratureAuditViewController>(),
                          &LiteratureAuditViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void LiteratureAuditViewController::backClick() {
    // Pushed onto the bid detail's stack, dismissing would take the bid
    // detail (and whatever presents it) away too.
    const auto navigation = navigationController();
    // Popping is right only when another screen lies beneath this one in the stack. As the stack's
    // first controller, or without a navigation container, the screen falls through to the
    // dismissal.
    if (navigation && navigation->viewControllers().size() > 1 &&
        navigation->viewControllers().front().get() != this) {
        navigation->popViewController(true);
        return;
    }
    dismissViewController(true);
}

// ---- Requests

std::shared_ptr<NetWorkClient> LiteratureAuditViewController::client() {
    // Made on first use and then kept. The controller owns the client, so the client gets only a
    // weak pointer back; a strong one would tie the two in a cycle that never frees.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<LiteratureAuditViewController>());
    }
    return requestClient;
}

std::optional<std::string> LiteratureAuditViewController::userIdOrRelogin() {
    const auto user = currentUser();
    // A user without an id still counts as logged in, and the request goes out with an empty id.
    if (user) return user->userId.value_or("");
    // No request will follow, so no reply would stop the spinner of the pull that led here.
    list.endRefreshing();
    ReLogin::outTheTimeRelogin(sharedAs<LiteratureAuditViewController>());
    return std::nullopt;
}

void LiteratureAuditViewController::headerRereshing() {
    typeNum = kRequestList;
    // The list answers by calling requestData with the page to send; this method never sends
    // anything itself.
    list.pull(kRequestList);
}

void LiteratureAuditViewController::footerRereshing() {
    // The kind is recorded only when the list accepts the pull-up, so one that is turned down
    // leaves typeNum describing the earlier request.
    if (list.more(kRequestList)) typeNum = kRequestList;
}

// Called by the list through the function given to it in the header, not by the pull handlers. The
// null answer tells the list that no task was sent, and the tag carries the page with the task so
// that its reply can be matched to it.
std::shared_ptr<kit::DataTask> LiteratureAuditViewController::requestData(const PageCursor::Page& page) {
    const auto userId = userIdOrRelogin();
    if (!userId) return nullptr;
    // The two filters always go empty: nothing of a filter reaches this list.
    return client()->requestGet(kServicePath,
                                {{"OPT", kListOperation},
                                 {"body", ""},
                                 {"currPage", kit::format("%ld", static_cast<long>(page.number))},
                                 {"id", *userId},
                                 {"status", ""},
                                 {"productId", ""}},
                                PageCursor::tag(page));
}

void LiteratureAuditViewController::upBtnClick() {
    // Asked before anything else, so a tap while the gate is closed changes neither typeNum nor
    // the request already out.
    if (!submitGate_.isOpen()) return;
    typeNum = kRequestSubmit;
    const auto userId = userIdOrRelogin();
    if (!userId) return;
    // The sign comes from the rows, so what is submitted depends on the page read last. The gate
    // keeps the task, which is how httpResponseFailure can later tell a lost submit from a lost
    // cancel.
    submitGate_.hold(client()->requestGet(
        kServicePath, {{"OPT", kSubmitOperation}, {"body", ""}, {"userId", *userId}, {"sign", signStr}},
        std::string(kSubmitTag)));
}

void LiteratureAuditViewController::cancelBtnClick() {
    // A gate of its own: a submit that is still out does not block a cancel, nor the other way
    // round.
    if (!cancelGate_.isOpen()) return;
    typeNum = kRequestCancel;
    const auto userId = userIdOrRelogin();
    if (!userId) return;
    cancelGate_.hold(client()->requestGet(kServicePath,
                                          {{"OPT", kCancelOperation}, {"body", ""}, {"userId", *userId}},
                                          std::string(kCancelTag)));
}

// ---- Replies

void LiteratureAuditViewController::httpResponseSuccess(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Json& reply) {
    const kit::Value answer(reply);
    // Goes first because only the list can tell a page's reply, current or given up, from the
    // reply to a button. The rows are already updated when Read comes back.
    const auto taken = list.take(task, answer);
    using Kind = PagedRows<LiteratureAudit>::Kind;
    switch (taken.kind) {
        case Kind::GivenUp:
            return;
        case Kind::Refused:
            showErrorBanner(replyMessage(answer));
            return;
        case Kind::Read:
            // Only a first page counts as reading the server's state again; a later page merely
            // adds rows. Both gates are told, with the page's task, since either may be waiting
            // for such a reload.
            if (taken.firstPage()) {
                submitGate_.readBack(task);
                cancelGate_.readBack(task);
            }
            return;
        case Kind::NotAPage:
            break;
    }
    // A submit's or a cancel's reply ends a pull's spinners too.
    list.endRefreshing();
    // Without a task the reply can't be tied to a button, so no banner is shown for it.
    if (!task) return;
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    showSuccessBanner(replyMessage(answer));
    // A submit reloads the list so that the rows show the new statuses. A successful cancel shows
    // its banner and leaves the rows as they are.
    if (task->hasTag(kSubmitTag)) headerRereshing();
}

// Elements that are not objects are skipped, so a page can yield fewer rows than it has elements.
// The sign is overwritten row by row: after a page of three records the third one's stays, while a
// page without records keeps the earlier one. The result is always set, if perhaps empty.
std::optional<std::vector<LiteratureAudit>> LiteratureAuditViewController::readPage(const kit::Value& reply) {
    std::vector<LiteratureAudit> materials;
    for (const kit::Value& record : reply["page"].items()) {
        if (!record.isObject()) continue;
        materials.push_back(LiteratureAudit::fromRecord(record));
        signStr = displayText(record["sign"]);
    }
    return materials;
}

void LiteratureAuditViewController::httpResponseFailure(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Error& error) {
    // A page's failure is the list's; a submit or a cancel ends a pull's spinners too.
    if (list.failed(task, error) != PagedList::Failure::NotAPage) return;
    list.endRefreshing();
    // A submit or a cancel whose reply was lost may have been done: the list
    // is read anew before either goes again.
    if (submitGate_.lost(task) || cancelGate_.lost(task)) headerRereshing();
}

void LiteratureAuditViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int LiteratureAuditViewController::numberOfSectionsInTableView(kit::TableView&) {
    // One section for each material, so everywhere below the section, not the row, is the index
    // into the list.
    return static_cast<int>(dataArrays.size());
}

int LiteratureAuditViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

double LiteratureAuditViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double LiteratureAuditViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double LiteratureAuditViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

std::string LiteratureAuditViewController::validityWord(std::int64_t status) {
    switch (status) {
        case 0:
        case 1:
        case 4:
            return "（无效）";
        case 2:
            return "（有效）";
        case 3:
            return "（失效）";
        default:
            return "";
    }
}

// Folds 2, 3 and 4 into 2, so valid and lapsed materials share the gray badge and only the
// validity word tells them apart. In this list red is therefore left to status 0 and blue to 1.
std::optional<std::int64_t> LiteratureAuditViewController::badgeStatus(std::int64_t status) {
    if (status == 0 || status == 1) return status;
    if (status >= 2 && status <= 4) return 2;
    return std::nullopt;
}

// Writes every text and the badge colour anew on each call, because the cell may have shown
// another material before.
void LiteratureAuditViewController::fillCell(LiteratureAuditTableViewCell& cell,
                                             const LiteratureAudit& material) const {
    cell.titleLabel->setText(material.name);
    cell.stateLabel->setText(material.strStatus);
    cell.validLabel->setText(validityWord(material.status));
    if (const auto badge = badgeStatus(material.status)) {
        cell.setStatus(*badge);
    } else {
        // A reused row keeps no colour of the material it showed before.
        cell.stateLabel->backgroundColor = std::nullopt;
    }
    const kit::Rect title = cell.titleLabel->frame();
    // The width must be measured in the font the name is drawn in, or the validity word would
    // overlap the name or drift from it.
    const double nameWidth =
        StringSize::widthWithFont(material.name, kit::Font::boldSystemFont(14), title.height());
    const kit::Rect valid = cell.validLabel->frame();
    // Reckoned from the title's frame, not from the word's own last position, so repeated fills of
    // a reused cell don't add up. With the title at 10 and a name 56 wide the word starts at 10 +
    // 56 + 5 = 71.
    cell.validLabel->setFrame(
        kit::Rect(title.x() + nameWidth + kValidGap, valid.y(), valid.width(), valid.height()));
    // The empty text matters in a reused row, which would otherwise go on showing the former
    // material's expiry.
    cell.timeLabel->setText(material.expireTime ? kit::format("%@  到期", *material.expireTime) : "");
}

std::shared_ptr<kit::TableViewCell> LiteratureAuditViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null both when no cell is waiting for reuse and when the waiting one is of
    // another class; either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<LiteratureAuditTableViewCell>(
        table.dequeueReusableCell(LiteratureAuditTableViewCell::kIdentifier));
    if (!cell) {
        cell = kit::make<LiteratureAuditTableViewCell>(kit::TableViewCellStyle::Default,
                                                       LiteratureAuditTableViewCell::kIdentifier);
    }
    cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
    // A section the list has no material for leaves the cell unfilled instead of reading past the
    // rows.
    if (const LiteratureAudit* material = list.at(indexPath.section)) fillCell(*cell, *material);
    return cell;
}

void LiteratureAuditViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                            const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const LiteratureAudit* material = list.at(indexPath.section);
    if (!material) return;
    auto detail = kit::make<ReviewCourseDetailsViewController>();
    // The detail is handed the material, not its index, since a reload may replace the rows.
    // Pushing it makes this screen disappear, which cancels its requests; coming back loads page 1
    // again.
    detail->literatureAudit = *material;
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

}  // namespace mw
