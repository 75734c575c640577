#include "account/other_attention_user_view_controller.h"

#include "account/attention_user_cell.h"
#include "account/membership_details_view_controller.h"
#include "app/app_delegate.h"
#include "common/banners.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/image_loader.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "signin/framed_form_look.h"
#include "user/re_login.h"
#include "user/user_info.h"

namespace mw {

OtherAttentionUserViewController::~OtherAttentionUserViewController() = default;

// ---- Life

void OtherAttentionUserViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    initData();
    initView();
}

void OtherAttentionUserViewController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void OtherAttentionUserViewController::initData() {
    dataArrays.clear();
}

void OtherAttentionUserViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<OtherAttentionUserViewController>();
    const auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    tableView = kit::make<kit::TableView>(kit::Rect(0, 0, page->bounds().width(), page->bounds().height()),
                                          kit::TableViewStyle::Grouped);
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    kit::RefreshHeader::attach(*tableView, self, &OtherAttentionUserViewController::headerRereshing);
    headerRereshing();
}

void OtherAttentionUserViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<OtherAttentionUserViewController>(),
                          &OtherAttentionUserViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void OtherAttentionUserViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- Requests

NetWorkClient& OtherAttentionUserViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<OtherAttentionUserViewController>());
    }
    return *requestClient;
}

void OtherAttentionUserViewController::headerRereshing() {
    requestData();
}

void OtherAttentionUserViewController::requestData() {
    const auto user = currentUser();
    if (!user) {
        hiddenRefreshView();
        ReLogin::outTheTimeRelogin(sharedAs<OtherAttentionUserViewController>());
        return;
    }
    client().requestGet(kServicePath,
                        {{"OPT", kListOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                        kRequestList);
}

// ---- Replies

void OtherAttentionUserViewController::startRequest() {}

void OtherAttentionUserViewController::httpResponseSuccess(NetWorkClient&,
                                                           const std::shared_ptr<kit::DataTask>& task,
                                                           const kit::Json& reply) {
    hiddenRefreshView();
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        // The rows shown stay, and the list keeps holding them.
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (!task || !task->hasTag(kRequestList)) return;
    dataArrays.clear();
    for (const kit::Value& row : answer["list"].items()) {
        if (row.isObject()) dataArrays.push_back(OtherAttentionUser::fromListRow(row));
    }
    tableView->reloadData();
}

void OtherAttentionUserViewController::httpResponseFailure(NetWorkClient&,
                                                           const std::shared_ptr<kit::DataTask>&,
                                                           const kit::Error&) {
    hiddenRefreshView();
}

void OtherAttentionUserViewController::networkError() {
    hiddenRefreshView();
    showErrorBanner("无可用网络");
}

void OtherAttentionUserViewController::hiddenRefreshView() {
    if (!tableView) return;
    auto header = kit::RefreshHeader::of(*tableView);
    if (header && !header->hidden && header->isRefreshing()) header->endRefreshing();
}

// ---- Actions

void OtherAttentionUserViewController::mailBtnClick(kit::Button& sender) {
    if (const OtherAttentionUser* record = recordAt(sender.tag))
        showErrorBanner("发站内信给" + record->attentionUserName);
}

// ---- Table

const OtherAttentionUser* OtherAttentionUserViewController::recordAt(int section) const {
    if (section < 0 || static_cast<std::size_t>(section) >= dataArrays.size()) return nullptr;
    return &dataArrays[static_cast<std::size_t>(section)];
}

int OtherAttentionUserViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int OtherAttentionUserViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> OtherAttentionUserViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AttentionUserCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) cell = kit::make<AttentionUserCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
    if (const OtherAttentionUser* record = recordAt(indexPath.section)) {
        kit::ImageLoader::setImage(*cell->headImgView, record->attentionUserPhoto, std::string());
        cell->NameLabel->setText(record->attentionUserName);
    }
    cell->mailBtn->tag = indexPath.section;
    cell->mailBtn->addTarget(sharedAs<OtherAttentionUserViewController>(),
                             &OtherAttentionUserViewController::mailBtnClick,
                             kit::ControlEvent::TouchUpInside);
    return cell;
}

double OtherAttentionUserViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double OtherAttentionUserViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double OtherAttentionUserViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void OtherAttentionUserViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                               const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // Every follow opens the same member page: it shows a sample member.
    auto member = kit::make<MembershipDetailsViewController>();
    if (auto navigation = navigationController()) navigation->pushViewController(member, true);
}

}  // namespace mw
