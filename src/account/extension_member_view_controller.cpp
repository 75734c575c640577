/*
 * Lists members with one section and one row each, so the section of an index path is the index
 * into the member vector. Each appearance sends the request; a successful reply replaces the
 * vector and reloads the table, while any other outcome leaves the rows as they were. Tapping a
 * row copies the member's texts into a detail controller and opens that controller's view as a
 * fold. The row's arrow and the list's scrolling then follow the fold through the callbacks handed
 * to openFold.
 */
#include "account/extension_member_view_controller.h"

#include "account/extension_detail_view_controller.h"
#include "account/member_table_view_cell.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// With three members, sections 0 to 2 pass and 3 does not; an empty list passes none. The sign is
// tested before the cast because a negative int would turn into a huge unsigned number.
bool holds(const std::vector<Member>& members, int section) {
    return section >= 0 && static_cast<std::size_t>(section) < members.size();
}

}  // namespace

ExtensionMemberViewController::~ExtensionMemberViewController() = default;

// ---- Life

void ExtensionMemberViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Runs before the table exists, so the first section count it asks for is zero.
    initData();
    initView();
}

void ExtensionMemberViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // Asked here and not at load, because leaving the page cancels the client: coming back sends a
    // new request. The view has loaded by now, so the reply finds listView in place.
    requestMembers();
}

void ExtensionMemberViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void ExtensionMemberViewController::initData() {
    collectionArrays.clear();
}

void ExtensionMemberViewController::initView() {
    initNavigationBar();
    initContentView();
}

void ExtensionMemberViewController::initNavigationBar() {
    setTitle("成功推广的会员");
    view()->backgroundColor = kPageBackground;
    if (auto navigation = navigationController()) {
        const auto& bar = navigation->navigationBar();
        bar->barTintColor = accountBarBlue();
        kit::TextAttributes title;
        title.foregroundColor = kit::Color::whiteColor();
        title.font = arialBold(16);
        bar->setTitleTextAttributes(title);
    }
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<ExtensionMemberViewController>(),
                          &ExtensionMemberViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void ExtensionMemberViewController::initContentView() {
    const auto self = sharedAs<ExtensionMemberViewController>();
    listView = kit::make<kit::FoldingTableView>(view()->bounds(), kit::TableViewStyle::Plain);
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    listView->backgroundColor = kPageBackground;
    // Over the view's bounds also once the container has sized the view.
    listView->autoresizingMask = kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    view()->addSubview(listView);
}

void ExtensionMemberViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- Loading

std::shared_ptr<NetWorkClient> ExtensionMemberViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // Handed over as a weak pointer: this page owns the client, and a strong pointer back
        // would form a cycle that keeps both alive.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<ExtensionMemberViewController>());
    }
    return requestClient;
}

void ExtensionMemberViewController::requestMembers() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<ExtensionMemberViewController>());
        return;
    }
    // A user without an id is still asked for, with an empty userId.
    client()->requestGet(kServicePath, {{"OPT", kOperation}, {"userId", user->userId.value_or("")}},
                         kRequestMembers);
}

void ExtensionMemberViewController::httpResponseSuccess(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Json& reply) {
    if (!task || !task->hasTag(kRequestMembers)) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // Cleared only after the success check, so a refused request keeps the rows already shown.
    collectionArrays.clear();
    // Entries that are not objects are skipped, so there can be fewer sections than entries in the
    // reply; the section stays a valid index because it counts the vector.
    for (const kit::Value& row : answer["page"]["page"].items()) {
        if (row.isObject()) collectionArrays.push_back(Member::fromRow(row));
    }
    // The table must learn of the new count at once, or it would go on asking for sections of the
    // old list.
    listView->reloadData();
}

// A failure reported here changes nothing on screen.
void ExtensionMemberViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                        const kit::Error&) {}

void ExtensionMemberViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int ExtensionMemberViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(collectionArrays.size());
}

int ExtensionMemberViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

// Takes the first button among the cell's direct subviews, so a reused cell gets its own arrow
// back instead of a second one on top. Another button added directly to the cell could be mistaken
// for the arrow.
std::shared_ptr<kit::Button> ExtensionMemberViewController::expandButton(kit::TableViewCell& cell) {
    for (const auto& view : cell.subviews()) {
        if (auto button = std::dynamic_pointer_cast<kit::Button>(view)) return button;
    }
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    // In a view 320 wide the arrow starts at 270 and ends at 298, and it spans 36 to 64 of the
    // 70-point row.
    button->setFrame(kit::Rect(view()->bounds().width() - 50, 36, 28, 28));
    button->setImage(kit::Image::named("expan_down_btn"), kit::ControlState::Normal);
    button->setImage(kit::Image::named("expand_up_btn"), kit::ControlState::Selected);
    // It only shows whether the detail is open: a touch on it is the row's.
    button->userInteractionEnabled = false;
    cell.addSubview(button);
    return button;
}

std::shared_ptr<kit::TableViewCell> ExtensionMemberViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made.
    auto cell = std::dynamic_pointer_cast<MemberTableViewCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<MemberTableViewCell>(kit::TableViewCellStyle::Subtitle, kCellIdentifier);
        cell->separatorInset = kit::EdgeInsets{0, 0, 0, 0};
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    auto button = expandButton(*cell);
    // Set on each pass, since a reused cell may now serve another section. Section 3 gives 11114,
    // the number didSelectRowAtIndexPath looks up.
    button->tag = indexPath.section + kExpandTagBase;
    // A reused row points up only when it is the open one.
    button->setSelected(listView && listView->foldIndexPath() == indexPath);
    if (holds(collectionArrays, indexPath.section))
        cell->fillCellWithObject(collectionArrays[static_cast<std::size_t>(indexPath.section)]);
    return cell;
}

double ExtensionMemberViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double ExtensionMemberViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double ExtensionMemberViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

// ---- The detail

void ExtensionMemberViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                            const kit::IndexPath& indexPath) {
    if (!holds(collectionArrays, indexPath.section)) return;
    // A reference into the vector, used only within this call; the detail keeps its own strings,
    // so a later reload cannot touch them.
    const Member& member = collectionArrays[static_cast<std::size_t>(indexPath.section)];
    auto detail = kit::make<ExtensionDetailViewController>();
    detail->registrationDate = member.registrationDate;
    detail->loan = member.loan;
    detail->manage = member.manage;
    detail->bonus = member.bonus;

    std::shared_ptr<kit::Button> button;
    // The table may have no cell for this row. The button then stays null, the fold still opens,
    // and the callbacks find no arrow to turn.
    if (auto cell = table.cellForRowAtIndexPath(indexPath))
        button =
            std::dynamic_pointer_cast<kit::Button>(cell->viewWithTag(indexPath.section + kExpandTagBase));
    if (button && !button->isSelected()) button->setSelected(true);

    // Scrolling stops before the fold opens; the last callback turns it on again only when no fold
    // is left open.
    listView->scrollEnabled = false;
    // The callbacks capture weak pointers, so they do not keep the list or the arrow alive and do
    // nothing once these are gone.
    std::weak_ptr<kit::FoldingTableView> list = listView;
    std::weak_ptr<kit::Button> arrow = button;
    // The arrow points up while the detail is open and down again once it
    // has closed, however it closes. A fold closed by another one opening
    // reports after the new one has opened: it leaves the list still and the
    // new fold's arrow up.
    const auto reopened = [list, indexPath] {
        const auto table = list.lock();
        return table && table->isFoldOpen() && table->foldIndexPath() == indexPath;
    };
    listView->openFold(
        indexPath, detail->view(), [] {},
        [arrow, reopened] {
            // Say section 2 is open and section 5 opens: the callback of section 2 finds the fold
            // at 5, so its arrow goes down. Had section 2 itself been opened again, the paths
            // would match and the arrow would stay up.
            auto shown = arrow.lock();
            if (shown && !reopened()) shown->setSelected(false);
        },
        [list] {
            if (auto table = list.lock()) table->scrollEnabled = !table->isFoldOpen();
        });
}

}  // namespace mw
