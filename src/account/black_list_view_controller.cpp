/*
 * Shows one black-list entry per section, so a section number is also the index into `dataArrays`,
 * which is the list's own rows. Page loads and removals share one client and come back to the same
 * two reply handlers. There `list` first checks whether the task is one of its pages; what is left
 * is handled as a removal, whose tag is the entry's id as text. An entry leaves the table only
 * after a successful reply, and removeGate_ holds off further removals meanwhile. The reason comes
 * with the entry, so folding it open sends nothing.
 */
#include "account/black_list_view_controller.h"

#include <algorithm>

#include "account/black_list_cell.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/button.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/table_view_cell.h"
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

constexpr const char* kCellIdentifierFormat = "cellid%ld";

// The one text form of an entry's id, used both to tag a removal and to find the entry again, so
// the two compare equal: id 42 is "42" in both places.
std::string removalTag(std::int64_t rowId) {
    return kit::format("%ld", static_cast<long>(rowId));
}

}  // namespace

BlackListViewController::~BlackListViewController() = default;

void BlackListViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void BlackListViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made with the first request, so there may be none yet.
    if (requestClient) requestClient->cancel();
}

void BlackListViewController::initData() {
    // `dataArrays` refers to the list's rows, so this empties the list itself.
    dataArrays.clear();
}

void BlackListViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<BlackListViewController>();
    view()->backgroundColor = kPageBackground;
    listView = kit::make<kit::FoldingTableView>(
        kit::Rect(0, 0, view()->bounds().width(), view()->bounds().height()), kit::TableViewStyle::Grouped);
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    view()->addSubview(listView);
    // The list gets its table, and the table its refresh header, before the first pull below
    // starts a load.
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &BlackListViewController::headerRereshing);
    headerRereshing();
}

void BlackListViewController::initNavigationBar() {
    setTitle("黑名单");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<BlackListViewController>(), &BlackListViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void BlackListViewController::backClick() {
    // Puts away a delete button a swipe left open before the screen goes.
    listView->setEditing(false);
    dismissViewController(true);
}

std::shared_ptr<NetWorkClient> BlackListViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The screen owns the client, so the client refers back weakly; a strong reference would
        // keep both alive for good.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<BlackListViewController>());
    }
    return requestClient;
}

// ---- Loading

void BlackListViewController::headerRereshing() {
    list.pull();
}

std::shared_ptr<kit::DataTask> BlackListViewController::requestData(const PageCursor::Page& page) {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<BlackListViewController>());
        // Null tells the list that no task was sent.
        return nullptr;
    }
    // This operation takes the user under "id", while the removal takes it under "userId". The
    // page goes along as the tag.
    return client()->requestGet(kServicePath,
                                {{"OPT", kListOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                                PageCursor::tag(page));
}

void BlackListViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Json& reply) {
    const kit::Value answer(reply);
    const auto page = list.take(task, answer);
    if (page.refused()) showErrorBanner(replyMessage(answer));
    // A page that was read lets the gate know the list is fresh, which a removal with a lost
    // answer waits for.
    if (page.read()) removeGate_.readBack(task);
    if (!page.notAPage()) return;
    // A removal's reply ends the spinners as any reply does.
    list.endRefreshing();
    // Only a removal is tagged with a text; a missing task or another kind of tag gives null and
    // ends the handling here.
    const auto* rowId = task ? std::get_if<std::string>(&task->tag) : nullptr;
    if (!rowId) return;
    if (!isSuccess(answer)) {
        // A refused removal leaves the entry listed and shows the server's words.
        showErrorBanner(replyMessage(answer));
        return;
    }
    removed(*rowId, answer);
}

// The reply names the entry it was sent for: a reload in between may have
// moved it to another section, or taken it away.
void BlackListViewController::removed(const std::string& rowId, const kit::Value& reply) {
    const auto found = std::find_if(dataArrays.begin(), dataArrays.end(), [&rowId](const BlackList& entry) {
        return removalTag(entry.rowId) == rowId;
    });
    // The entry may be gone already after a reload; the server did remove it, so the success
    // banner shows either way.
    if (found != dataArrays.end()) {
        const int section = static_cast<int>(found - dataArrays.begin());
        // The entry leaves the rows before the table is told, because numberOfSectionsInTableView
        // counts these rows. The section is worked out first, as erasing invalidates the iterator:
        // the third entry is section 2.
        dataArrays.erase(found);
        listView->deleteSections({section}, kit::TableViewRowAnimation::Bottom);
    }
    showSuccessBanner(replyMessage(reply));
}

void BlackListViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Error& error) {
    // The list deals with its own failed pages; only other requests go on from here.
    if (list.failed(task, error) != PagedList::Failure::NotAPage) return;
    list.endRefreshing();
    // A removal whose answer never came may have been made: the list tells.
    if (removeGate_.lost(task)) list.reload();
}

void BlackListViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int BlackListViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int BlackListViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> BlackListViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The section is part of the identifier, as in "cellid0" and "cellid1", so a cell is reused
    // only for the section number it was made for.
    const std::string identifier = kit::format(kCellIdentifierFormat, static_cast<long>(indexPath.section));
    auto cell = std::dynamic_pointer_cast<BlackListCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = kit::make<BlackListCell>(kit::TableViewCellStyle::Default, identifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    const BlackList* found = list.at(indexPath.section);
    // Without an entry for the section the cell goes back unfilled, as the table still needs one.
    if (!found) return cell;
    const BlackList& entry = *found;
    cell->NameLabel->setText(entry.blacklistName);
    cell->idLabel->setText(kit::format("关联借款标编号:%ld", static_cast<long>(entry.bidId)));
    cell->timeLabel->setText(entry.time);
    cell->moreBtn->setImage(kit::Image::named("expan_down_btn"), kit::ControlState::Normal);
    cell->moreBtn->setImage(kit::Image::named("expand_up_btn"), kit::ControlState::Selected);
    // A reused cell still has the target from its last filling; it is cleared so that targets
    // don't pile up on the button.
    cell->moreBtn->removeAllTargets(kit::ControlEvent::TouchUpInside);
    cell->moreBtn->addTarget(sharedAs<BlackListViewController>(), &BlackListViewController::moreBtnClick,
                             kit::ControlEvent::TouchUpInside);
    return cell;
}

bool BlackListViewController::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return true;
}

void BlackListViewController::commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle style,
                                                 const kit::IndexPath& indexPath) {
    // While a removal is held, a second swipe ends here and sends nothing.
    if (!removeGate_.isOpen()) return;
    if (style != kit::TableViewCellEditingStyle::Delete) return;
    const BlackList* entry = list.at(indexPath.section);
    if (!entry) return;
    // The rows may still show from an earlier load after the prompt was dismissed.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<BlackListViewController>());
        return;
    }
    const std::string rowId = removalTag(entry->rowId);
    // The id goes out twice: as "blacklistId" for the server and as the tag by which `removed`
    // finds the entry. The gate holds the task, so a failure can later be matched to it.
    removeGate_.hold(client()->requestGet(kServicePath,
                                          {{"OPT", kRemoveOperation},
                                           {"body", ""},
                                           {"userId", user->userId.value_or("")},
                                           {"blacklistId", rowId}},
                                          rowId));
}

double BlackListViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double BlackListViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double BlackListViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

// ---- The reason

std::shared_ptr<kit::View> BlackListViewController::reasonView(const BlackList& entry, double width) {
    // Made without a parent: openFold receives the view and places it.
    auto content = UIInitView(nullptr, kit::Color::whiteColor(), kit::Rect(0, 0, width, kReasonHeight));
    UIInitLabel(kit::Rect(10, 10, 40, 20),
                LabelLook{.font = kit::Font::boldSystemFont(13), .textColor = kit::Color::darkGrayColor()},
                "原因:", content.get());
    // Fixed at 40 points: a longer reason is cut.
    auto reason = UIInitLabel(kit::Rect(50, 10, width - 60, 40),
                              LabelLook{.font = kit::Font::boldSystemFont(13),
                                        .textColor = kit::Color::grayColor(),
                                        .alignment = kit::TextAlignment::Justified},
                              entry.reason, content.get());
    // Zero lifts the limit on lines, so the reason wraps within its frame. At a width of 320 that
    // frame is 260 wide and ends 10 points short of the right edge.
    reason->setNumberOfLines(0);
    return content;
}

void BlackListViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    showReason(indexPath);
}

void BlackListViewController::moreBtnClick(kit::Control& sender) {
    // Climbs from the button to the nearest cell around it, so it doesn't matter how many views
    // lie between them.
    std::shared_ptr<kit::View> holder = sender.superview();
    while (holder && !std::dynamic_pointer_cast<kit::TableViewCell>(holder)) holder = holder->superview();
    const auto cell = std::dynamic_pointer_cast<kit::TableViewCell>(holder);
    if (!cell) return;
    // The section is asked for at the touch, not stored on the button, since a removal shifts the
    // sections below it.
    if (const auto indexPath = listView->indexPathForCell(*cell)) showReason(*indexPath);
}

void BlackListViewController::showReason(const kit::IndexPath& indexPath) {
    const BlackList* entry = list.at(indexPath.section);
    if (!entry) return;
    // The table can't scroll from here until openFold runs its third callback, which turns
    // scrolling on again.
    listView->scrollEnabled = false;
    // From here on `list` means this weak pointer and hides the member of the same name, so the
    // entry has to be looked up above. The callback thus doesn't keep the table alive.
    std::weak_ptr<kit::FoldingTableView> list = listView;
    listView->openFold(
        indexPath, reasonView(*entry, view()->bounds().width()), [] {}, [] {},
        [list] {
            if (auto table = list.lock()) table->scrollEnabled = true;
        });
}

}  // namespace mw
