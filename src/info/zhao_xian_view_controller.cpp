/*
 * Asks the server for the job openings whenever the screen appears and loads the HTML of the reply
 * into a web view. The web view is built in viewDidLoad, before the first request goes out in
 * viewWillAppear, so a reply finds it ready. Leaving the screen cancels the request, and the next
 * appearance sends a new one. The table methods are separate from this path and answer from
 * collectionArrays, read from the resources at load.
 */
#include "info/zhao_xian_view_controller.h"

#include "info/info_page_look.h"
#include "info/setting_cell_identifier.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/table_view_cell.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/theme.h"

namespace mw {

ZhaoXianViewController::~ZhaoXianViewController() = default;

void ZhaoXianViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    setTitle("招贤纳士");
    collectionArrays = MoreAboutUs::collectionFromResources();
    initView();
}

void ZhaoXianViewController::initView() {
    initNavigationBar();
    initContentView();
}

void ZhaoXianViewController::initNavigationBar() {
    dressInfoPage(*this, "招贤纳士");
    installInfoBackItem(sharedAs<ZhaoXianViewController>(), &ZhaoXianViewController::backClick, kBackTag);
}

void ZhaoXianViewController::initContentView() {
    hiringWebView = kit::make<kit::WebView>(view()->bounds());
    hiringWebView->backgroundColor = kPageBackground;
    // The guard is put on before any HTML is loaded, and the member keeps it for as long as the
    // screen lives.
    webGuard_ = WebSchemeGuard::guard(*hiringWebView);
    view()->addSubview(hiringWebView);
}

void ZhaoXianViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The delegate is weak because the screen owns the client; a strong pointer would form a
        // cycle.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<ZhaoXianViewController>());
    }
    requestClient->requestGet(kServicePath, {{"OPT", "125"}, {"body", ""}}, kRequestOpenings);
}

void ZhaoXianViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void ZhaoXianViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

int ZhaoXianViewController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(collectionArrays.size());
}

std::shared_ptr<kit::TableViewCell> ZhaoXianViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kSettingCellIdentifier);
    // Settings common to all rows are made once here; a reused cell only gets new texts below.
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, kSettingCellIdentifier);
        cell->separatorInset = kit::EdgeInsets();
        cell->detailTextLabel()->setNumberOfLines(0);
    }
    // `at` throws for a row outside the list, so the table must ask only for rows within
    // numberOfRowsInSection.
    const MoreAboutUs& entry = collectionArrays.at(static_cast<std::size_t>(indexPath.row));
    cell->textLabel()->setText(entry.name);
    cell->detailTextLabel()->setText(entry.des);
    return cell;
}

double ZhaoXianViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void ZhaoXianViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                 const kit::Json& reply) {
    const kit::Value root(reply);
    // A refused reply shows its message and leaves the HTML already on the page.
    if (!isSuccess(root)) {
        showErrorBanner(replyMessage(root));
        return;
    }
    // Shown as received: a null content leaves the page as it was.
    const auto content = root["content"];
    // An empty string passes this check and is loaded, replacing what was shown.
    if (!content.isString()) return;
    hiringWebView->loadHTMLString(content.json()->get<std::string>());
}

void ZhaoXianViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
