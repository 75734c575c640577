/*
 * Fetches a list of partners at each appearance and shows it in a table whose rows lead to a web
 * page. viewDidLoad builds the bar and a table that is still empty, viewWillAppear sends the
 * request and viewWillDisappear cancels it. A successful reply replaces collectionArrays as a
 * whole and reloads the table, which takes its row count and cells from there. A refused reply
 * shows its message and leaves the earlier rows in place.
 */
#include "info/partners_view_controller.h"

#include "info/info_page_look.h"
#include "info/parteners_table_view_cell.h"
#include "info/partners_web_view_controller.h"
#include "info/setting_cell_identifier.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/image_loader.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/image_address.h"
#include "screen/theme.h"

namespace mw {

PartnersViewController::~PartnersViewController() = default;

void PartnersViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    setTitle("合作伙伴");
    initView();
}

void PartnersViewController::initView() {
    initNavigationBar();
    initContentView();
}

void PartnersViewController::initNavigationBar() {
    dressInfoPage(*this, "合作伙伴");
    installInfoBackItem(sharedAs<PartnersViewController>(), &PartnersViewController::backClick, kBackTag);
}

void PartnersViewController::initContentView() {
    auto self = sharedAs<PartnersViewController>();
    aboutUsTableView = kit::make<kit::TableView>(view()->bounds());
    aboutUsTableView->backgroundColor = kPageBackground;
    aboutUsTableView->setDataSource(self);
    aboutUsTableView->setDelegate(self);
    view()->addSubview(aboutUsTableView);
}

void PartnersViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // One client serves all appearances. The screen owns it, and it refers back through a weak
    // pointer, so the two don't keep each other alive.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<PartnersViewController>());
    }
    requestClient->requestGet(kServicePath, {{"OPT", "126"}, {"body", ""}}, kRequestPartners);
}

void PartnersViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client itself is kept, ready for the request of the next appearance.
    if (requestClient) requestClient->cancel();
}

void PartnersViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

int PartnersViewController::numberOfRowsInSection(kit::TableView&, int) {
    // Zero rows before the first successful reply also keeps cellForRowAtIndexPath, which uses the
    // list without testing it, from being asked for a cell.
    return collectionArrays ? static_cast<int>(collectionArrays->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> PartnersViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<PartenersTableViewCell>(table.dequeueReusableCell(kSettingCellIdentifier));
    // The cast gives null both when no cell is waiting and when the waiting one is of another
    // class; a new cell is made in either case.
    if (!cell) {
        cell = kit::make<PartenersTableViewCell>(kit::TableViewCellStyle::Subtitle, kSettingCellIdentifier);
        cell->separatorInset = kit::EdgeInsets();
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    const MoreAboutUs& partner = collectionArrays->at(static_cast<std::size_t>(indexPath.row));
    cell->titleLabel->setText(partner.name);
    cell->desLabel->setText(partner.des);
    // Also for a partner without a logo: a reused cell must drop the earlier
    // row's logo and not take it when its fetch ends.
    kit::ImageLoader::setImage(*cell->imgView, partner.icon);
    return cell;
}

double PartnersViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void PartnersViewController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A tap on a row that the current list doesn't have is ignored.
    if (!collectionArrays || row >= collectionArrays->size()) return;
    auto page = kit::make<PartnersWebViewController>();
    // Address and title are set before the push, because the page reads them while its view loads.
    page->url = (*collectionArrays)[row].url;
    page->titleName = (*collectionArrays)[row].name;
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void PartnersViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                 const kit::Json& reply) {
    const kit::Value root(reply);
    if (!isSuccess(root)) {
        showErrorBanner(replyMessage(root));
        return;
    }
    std::vector<MoreAboutUs> partners;
    const auto list = root["list"];
    // A "list" that is missing or not an array gives no passes, so the reply counts as an empty
    // list and clears the table.
    for (std::size_t i = 0; list.isArray() && i < list.size(); ++i) {
        MoreAboutUs partner;
        partner.name = displayText(list[i]["name"]);
        partner.des = displayText(list[i]["description"]);
        partner.url = displayText(list[i]["url"]);
        partner.icon = imageAddress(list[i]["image_filename"]);
        partners.push_back(std::move(partner));
    }
    // Replaced only once the new list is complete, and before the reload, which reads it.
    collectionArrays = std::move(partners);
    aboutUsTableView->reloadData();
}

void PartnersViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
