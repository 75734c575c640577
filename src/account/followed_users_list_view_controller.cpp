/*
 * Runs a list of followed users for either record type, while the derived screens decide how it is
 * left and what else it does. A load goes from headerRereshing to the list, which calls
 * requestData back for the page and later recognises the reply by the task's tag. Derived screens
 * can send requests of their own through the same client, so each reply and failure is first
 * offered to the list, and what is not a page goes on to the hooks. The rows belong to the list;
 * the table methods only read them.
 */
#include "account/followed_users_list_view_controller.h"

#include "account/attention_user.h"
#include "account/attention_user_cell.h"
#include "account/other_attention_user.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

template <class Record>
FollowedUsersListViewController<Record>::~FollowedUsersListViewController() = default;

// ---- Life

template <class Record>
void FollowedUsersListViewController<Record>::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

// Cancels what the client still has under way, including requests a derived screen sent through
// it. The client itself stays, ready for the next load.
template <class Record>
void FollowedUsersListViewController<Record>::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

template <class Record>
void FollowedUsersListViewController<Record>::initData() {
    // dataArrays is a reference to the list's own rows, so this empties the list itself and not a
    // copy.
    dataArrays.clear();
}

// The order matters at the end: the table is created and handed to the list before the first load
// starts, because that load's rows are to appear in it. The first load takes the same path as a
// pull-down.
template <class Record>
void FollowedUsersListViewController<Record>::initView() {
    initNavigationBar();
    const auto self = sharedAs<FollowedUsersListViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    tableView = kit::make<kit::TableView>(kit::Rect(0, 0, page->bounds().width(), page->bounds().height()),
                                          kit::TableViewStyle::Grouped);
    // The screen has several bases, so each cast picks the one interface the table asks for.
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &FollowedUsersListViewController::headerRereshing);
    headerRereshing();
}

template <class Record>
void FollowedUsersListViewController<Record>::initNavigationBar() {
    setTitle(kTitle);
    // Outside a navigation container there is no bar to dress, and the step is skipped.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<FollowedUsersListViewController>(),
                          &FollowedUsersListViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

// ---- Requests

template <class Record>
NetWorkClient& FollowedUsersListViewController<Record>::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<FollowedUsersListViewController>());
    }
    return *requestClient;
}

template <class Record>
void FollowedUsersListViewController<Record>::headerRereshing() {
    list.pull();
}

// The list calls this for each page it wants. The page goes into the request's tag and not into
// its parameters, so it serves to match the reply. Without a signed-in user the login takes over
// and null is answered, as there is no task to wait for.
template <class Record>
std::shared_ptr<kit::DataTask> FollowedUsersListViewController<Record>::requestData(
    const PageCursor::Page& page) {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<FollowedUsersListViewController>());
        return nullptr;
    }
    return client().requestGet(kServicePath,
                               {{"OPT", kListOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                               PageCursor::tag(page));
}

// ---- Replies

template <class Record>
void FollowedUsersListViewController<Record>::startRequest() {}

// The list looks at the reply first and sorts it into a page refused, a page read, or no page at
// all. Only the last kind goes on past the early return, so readOtherReply never sees a reply of
// the list's own.
template <class Record>
void FollowedUsersListViewController<Record>::httpResponseSuccess(NetWorkClient&,
                                                                  const std::shared_ptr<kit::DataTask>& task,
                                                                  const kit::Json& reply) {
    const kit::Value answer(reply);
    const auto page = list.take(task, answer);
    // A refused page leaves the rows shown, and the list keeps holding them.
    if (page.refused()) showErrorBanner(replyMessage(answer));
    if (page.read()) listRead(task);
    if (!page.notAPage()) return;
    // A change's reply ends the spinners as any reply does.
    list.endRefreshing();
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // A reply without its task cannot be matched to a request, so it goes no further.
    if (task) readOtherReply(*task, answer);
}

// By default a successful reply to another request changes nothing; a screen that sends such
// requests overrides this.
template <class Record>
void FollowedUsersListViewController<Record>::readOtherReply(const kit::DataTask&, const kit::Value&) {}

// A load the list gave up ends here silently, with no hook called. A failed page and a failed
// change both reach requestFailed, which receives the task so that a derived screen can tell them
// apart.
template <class Record>
void FollowedUsersListViewController<Record>::httpResponseFailure(NetWorkClient&,
                                                                  const std::shared_ptr<kit::DataTask>& task,
                                                                  const kit::Error& error) {
    const auto failure = list.failed(task, error);
    if (failure == PagedList::Failure::GivenUp) return;
    // A change's failure ends the spinners as any reply does.
    if (failure == PagedList::Failure::NotAPage) list.endRefreshing();
    requestFailed(task);
}

template <class Record>
void FollowedUsersListViewController<Record>::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Mail

template <class Record>
void FollowedUsersListViewController<Record>::mailBtnClick(kit::Button& sender) {
    // The button's tag is the section that cellForRowAtIndexPath stored in it. A tag with no
    // record behind it does nothing.
    if (const Record* record = recordAt(sender.tag))
        showErrorBanner("发站内信给" + record->attentionUserName);
}

// ---- Table

template <class Record>
const Record* FollowedUsersListViewController<Record>::recordAt(int section) const {
    return list.at(section);
}

// One section per user, each with a single row, so everywhere in this table the section number is
// the index of the record and the row number carries no meaning.
template <class Record>
int FollowedUsersListViewController<Record>::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

template <class Record>
int FollowedUsersListViewController<Record>::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

template <class Record>
std::shared_ptr<kit::TableViewCell> FollowedUsersListViewController<Record>::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The cast gives null both when no cell waits for reuse and when the waiting one is of another
    // class; either way a new cell is made.
    auto cell = std::dynamic_pointer_cast<AttentionUserCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = kit::make<AttentionUserCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    if (const Record* record = recordAt(indexPath.section)) {
        kit::ImageLoader::setImage(*cell->headImgView, record->attentionUserPhoto, std::string());
        cell->NameLabel->setText(record->attentionUserName);
    }
    // Set on every fill, because a reused cell still carries its former section: a cell moved from
    // section 2 to section 9 would otherwise announce the wrong user.
    cell->mailBtn->tag = indexPath.section;
    cell->mailBtn->addTarget(sharedAs<FollowedUsersListViewController>(),
                             &FollowedUsersListViewController::mailBtnClick,
                             kit::ControlEvent::TouchUpInside);
    return cell;
}

template <class Record>
double FollowedUsersListViewController<Record>::heightForRowAtIndexPath(kit::TableView&,
                                                                        const kit::IndexPath&) {
    return kRowHeight;
}

// The header and the footer each add this gap, so two neighbouring rows lie 4 points apart and a
// section takes 65 + 2 + 2 = 69 points.
template <class Record>
double FollowedUsersListViewController<Record>::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

template <class Record>
double FollowedUsersListViewController<Record>::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

// A tap only fades the selection out again; a screen whose rows lead somewhere overrides this.
template <class Record>
void FollowedUsersListViewController<Record>::didSelectRowAtIndexPath(kit::TableView& table,
                                                                      const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

// The two follow lists the client has.
template class FollowedUsersListViewController<AttentionUser>;
// The method bodies are in this source file and not in the header, so a screen built on a further
// record type needs its own instantiation here or it will not link.
template class FollowedUsersListViewController<OtherAttentionUser>;

}  // namespace mw
