#include "account/attention_user_view_controller.h"

#include <algorithm>

#include "account/attention_user_cell.h"
#include "app/app_delegate.h"
#include "common/banners.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "messages/send_message_view_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "signin/framed_form_look.h"
#include "user/re_login.h"
#include "user/user_info.h"

namespace mw {

namespace {

// The stop's tag and the "attentionId" it sends.
std::string stopTag(std::int64_t followId) {
    return kit::format("%ld", static_cast<long>(followId));
}

}  // namespace

AttentionUserViewController::~AttentionUserViewController() = default;

// ---- Life

void AttentionUserViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initData();
    initView();
}

void AttentionUserViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void AttentionUserViewController::initData() {
    dataArrays.clear();
}

void AttentionUserViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<AttentionUserViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    tableView = kit::make<kit::TableView>(kit::Rect(0, 0, page->bounds().width(), page->bounds().height()),
                                          kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    kit::RefreshHeader::attach(*tableView, self, &AttentionUserViewController::headerRereshing);
    headerRereshing();
}

void AttentionUserViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AttentionUserViewController>(), &AttentionUserViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void AttentionUserViewController::backClick() {
    if (tableView) tableView->setEditing(false);
    dismissViewController(true);
}

// ---- Requests

NetWorkClient& AttentionUserViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<AttentionUserViewController>());
    }
    return *requestClient;
}

void AttentionUserViewController::headerRereshing() {
    requestData();
}

void AttentionUserViewController::requestData() {
    const auto user = currentUser();
    if (!user) {
        hiddenRefreshView();
        ReLogin::outTheTimeRelogin(sharedAs<AttentionUserViewController>());
        return;
    }
    client().requestGet(kServicePath,
                        {{"OPT", kListOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                        kRequestList);
}

// ---- Replies

void AttentionUserViewController::startRequest() {}

void AttentionUserViewController::httpResponseSuccess(NetWorkClient&,
                                                      const std::shared_ptr<kit::DataTask>& task,
                                                      const kit::Json& reply) {
    hiddenRefreshView();
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (!task) return;
    if (task->hasTag(kRequestList)) {
        dataArrays.clear();
        for (const kit::Value& row : answer["list"].items()) {
            if (row.isObject()) dataArrays.push_back(AttentionUser::fromListRow(row));
        }
        tableView->reloadData();
        return;
    }
    if (const auto* stopped = std::get_if<std::string>(&task->tag)) {
        // The follow this stop was sent for, wherever the list holds it now.
        const auto found = std::find_if(dataArrays.begin(), dataArrays.end(), [&](const AttentionUser& user) {
            return stopTag(user.uId) == *stopped;
        });
        if (found != dataArrays.end()) {
            const int section = static_cast<int>(found - dataArrays.begin());
            dataArrays.erase(found);
            tableView->deleteSections({section}, kit::TableViewRowAnimation::Bottom);
        }
        showSuccessBanner(replyMessage(answer));
    }
}

void AttentionUserViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                      const kit::Error&) {
    hiddenRefreshView();
}

void AttentionUserViewController::networkError() {
    hiddenRefreshView();
    showErrorBanner("无可用网络");
}

void AttentionUserViewController::hiddenRefreshView() {
    if (!tableView) return;
    auto header = kit::RefreshHeader::of(*tableView);
    if (header && !header->hidden && header->isRefreshing()) header->endRefreshing();
}

// ---- Mail

void AttentionUserViewController::mailBtnClick(kit::Button& sender) {
    const AttentionUser* record = recordAt(sender.tag);
    if (!record) return;
    showErrorBanner("发站内信给" + record->attentionUserName);
    auto letter = kit::make<SendMessageViewController>();
    letter->borrowerid = kit::format("%ld", static_cast<long>(record->attentionUserId));
    letter->borrowName = record->attentionUserName;
    if (auto navigation = navigationController()) navigation->pushViewController(letter, true);
}

// ---- Table

const AttentionUser* AttentionUserViewController::recordAt(int section) const {
    if (section < 0 || static_cast<std::size_t>(section) >= dataArrays.size()) return nullptr;
    return &dataArrays[static_cast<std::size_t>(section)];
}

int AttentionUserViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int AttentionUserViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> AttentionUserViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AttentionUserCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = kit::make<AttentionUserCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    if (const AttentionUser* record = recordAt(indexPath.section)) {
        kit::ImageLoader::setImage(*cell->headImgView, record->attentionUserPhoto, std::string());
        cell->NameLabel->setText(record->attentionUserName);
    }
    cell->mailBtn->tag = indexPath.section;
    cell->mailBtn->addTarget(sharedAs<AttentionUserViewController>(),
                             &AttentionUserViewController::mailBtnClick, kit::ControlEvent::TouchUpInside);
    return cell;
}

bool AttentionUserViewController::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return true;
}

void AttentionUserViewController::commitEditingStyle(kit::TableView&, kit::TableViewCellEditingStyle style,
                                                     const kit::IndexPath& indexPath) {
    if (style != kit::TableViewCellEditingStyle::Delete) return;
    const AttentionUser* record = recordAt(indexPath.section);
    if (!record) return;
    // Stopping a follow is the user's own act: it waits for a login like the list does.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<AttentionUserViewController>());
        return;
    }
    const std::string id = stopTag(record->uId);
    client().requestGet(kServicePath, {{"OPT", kStopOperation}, {"body", ""}, {"attentionId", id}}, id);
}

double AttentionUserViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double AttentionUserViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double AttentionUserViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void AttentionUserViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                          const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw
