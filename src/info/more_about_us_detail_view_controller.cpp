/*
 * Shows a server-kept HTML page in a web view. initWithName sends the request before the views
 * exist, so the reply may arrive before or after viewDidLoad, and httpResponseSuccess handles both
 * by loading the view itself. The staff table gets its data source and delegate here but is never
 * added to the page.
 */
#include "info/more_about_us_detail_view_controller.h"

#include "common/html_fix_up.h"
#include "info/info_page_look.h"
#include "info/more_about_us_table_view_cell.h"
#include "info/setting_cell_identifier.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/theme.h"

namespace mw {

MoreAboutUsDetailViewController::~MoreAboutUsDetailViewController() = default;

// Call this before the view loads: initNavigationBar reads the title set here.
void MoreAboutUsDetailViewController::initWithName(const std::string& name, const std::string& optId) {
    setTitle(name);
    collectionArrays = MoreAboutUs::collectionFromResources();
    // A second call reuses the client. Its delegate is set before the request goes out and is
    // weak, because this controller owns the client.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<MoreAboutUsDetailViewController>());
    }
    // httpResponseSuccess does not look at the tag, as this is the only kind of request the page
    // sends; a second kind would need a check there.
    requestClient->requestGet(kServicePath, {{"OPT", optId}, {"body", ""}}, kRequestPage);
}

void MoreAboutUsDetailViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void MoreAboutUsDetailViewController::initView() {
    initNavigationBar();
    initContentView();
}

void MoreAboutUsDetailViewController::initNavigationBar() {
    // The name given is the title, whatever the reply holds.
    dressInfoPage(*this, title());
    installInfoBackItem(sharedAs<MoreAboutUsDetailViewController>(),
                        &MoreAboutUsDetailViewController::backClick, kBackTag);
}

void MoreAboutUsDetailViewController::initContentView() {
    auto self = sharedAs<MoreAboutUsDetailViewController>();
    aboutUsWeb = kit::make<kit::WebView>(view()->bounds());
    aboutUsWeb->backgroundColor = kPageBackground;
    // Held in a member so that the guard lives as long as the page whose web view it watches.
    webGuard_ = WebSchemeGuard::guard(*aboutUsWeb);
    view()->addSubview(aboutUsWeb);

    aboutUsTableView = kit::make<kit::TableView>(view()->bounds());
    aboutUsTableView->backgroundColor = kPageBackground;
    aboutUsTableView->setDataSource(self);
    aboutUsTableView->setDelegate(self);
}

void MoreAboutUsDetailViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The request starts in initWithName, so the client can exist before the page is ever shown;
    // it is null only if that was not called.
    if (requestClient) requestClient->cancel();
}

void MoreAboutUsDetailViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

int MoreAboutUsDetailViewController::numberOfRowsInSection(kit::TableView&, int) {
    // Zero until initWithName has read the entries.
    return static_cast<int>(collectionArrays.size());
}

std::shared_ptr<kit::TableViewCell> MoreAboutUsDetailViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MoreAboutUsTableViewCell>(
        table.dequeueReusableCell(kSettingCellIdentifier));
    if (!cell) {
        cell = kit::make<MoreAboutUsTableViewCell>(kit::TableViewCellStyle::Subtitle, kSettingCellIdentifier);
        // Zero insets let the separator run the full width. Set once, as a reused cell keeps them.
        cell->separatorInset = kit::EdgeInsets();
    }
    const MoreAboutUs& entry = collectionArrays.at(static_cast<std::size_t>(indexPath.row));
    cell->imgView->image = kit::Image::named(entry.icon);
    cell->titleLabel->setText(entry.name);
    cell->desLabel->setText(entry.des);
    return cell;
}

double MoreAboutUsDetailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void MoreAboutUsDetailViewController::httpResponseSuccess(NetWorkClient&,
                                                          const std::shared_ptr<kit::DataTask>&,
                                                          const kit::Json& reply) {
    const kit::Value root(reply);
    if (!isSuccess(root)) {
        showErrorBanner(replyMessage(root));
        return;
    }
    // The page is the first element of the "content" array. If that is missing or not text, the
    // web view stays blank and no banner shows.
    const auto page = root["content"][0];
    if (!page.isString()) return;
    // Both options are switched off for this page, whereas the news article passes none and takes
    // the defaults of fixUpHTML.
    HTMLFixUp how;
    how.dropEmptyAlt = false;
    how.imagesOnly = false;
    // Called for its side effect: the first use loads the view, which runs viewDidLoad and makes
    // aboutUsWeb. Without it, a reply that arrives before the page is shown would use a null
    // pointer on the next line.
    view();
    aboutUsWeb->loadHTMLString(fixUpHTML(page.json()->get<std::string>(), serverBaseAddress(), how));
}

void MoreAboutUsDetailViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
