/*
 * Lists the article titles of one help column and opens the article that is tapped. initWithName()
 * sends the request, possibly before the view is loaded; the reply fills two parallel arrays and
 * reloads the table, which reads its row count and texts from them. A tap uses the row number to
 * take the title and identifier from the same position and hands both to the next page before
 * pushing it.
 */
#include "info/more_help_second_view_controller.h"

#include "info/info_page_look.h"
#include "info/more_help_detail_view_controller.h"
#include "info/setting_cell_identifier.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/table_view_cell.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/theme.h"

namespace mw {

MoreHelpSecondViewController::~MoreHelpSecondViewController() = default;

void MoreHelpSecondViewController::initWithName(const std::string&, const std::string& columnId) {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The client is owned by this page and points back weakly, so the two do not keep each
        // other alive. The page must already be held by a shared pointer here.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<MoreHelpSecondViewController>());
    }
    // The OPT text and kRequestTitles name the same operation and have to be changed together.
    requestClient->requestGet(kServicePath, {{"OPT", "75"}, {"body", ""}, {"id", columnId}}, kRequestTitles);
}

void MoreHelpSecondViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initBar();
    initContent();
}

void MoreHelpSecondViewController::initBar() {
    dressInfoPage(*this, "帮助中心");
    installInfoBackItem(sharedAs<MoreHelpSecondViewController>(), &MoreHelpSecondViewController::backClick);
}

void MoreHelpSecondViewController::initContent() {
    auto self = sharedAs<MoreHelpSecondViewController>();
    helpTableView = kit::make<kit::TableView>(view()->bounds());
    helpTableView->backgroundColor = kPageBackground;
    helpTableView->setDataSource(self);
    helpTableView->setDelegate(self);
    view()->addSubview(helpTableView);
}

void MoreHelpSecondViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is null if initWithName() was never called. The cancel also happens when an
    // article is pushed over this page.
    if (requestClient) requestClient->cancel();
}

void MoreHelpSecondViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

int MoreHelpSecondViewController::numberOfRowsInSection(kit::TableView&, int) {
    // Zero until a successful reply has arrived, so the table starts out empty.
    return static_cast<int>(titleArrays.size());
}

std::shared_ptr<kit::TableViewCell> MoreHelpSecondViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kSettingCellIdentifier);
    if (!cell) {
        // What is the same for every row is set once, when the cell is made; only the title is set
        // again on reuse.
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, kSettingCellIdentifier);
        cell->separatorInset = kit::EdgeInsets();
        cell->textLabel()->setFont(kit::Font::systemFont(13));
        cell->imageView()->image = kit::Image::named("tab_transfer");
        cell->layer.borderWidth = 0.5;
        cell->layer.borderColor = kit::Color::blackColor();
    }
    // at() throws on a row outside the array, so the table must be reloaded whenever titleArrays
    // changes.
    cell->textLabel()->setText(titleArrays.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double MoreHelpSecondViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

void MoreHelpSecondViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                           const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Checks the title array only; idArrays is read at the same position below and relies on the
    // two having equal length.
    if (row >= titleArrays.size()) return;
    auto article = kit::make<MoreHelpDetailViewController>();
    // Starts the article's request before the page is pushed, so loading can begin ahead of the
    // transition.
    article->initWithName(titleArrays[row], idArrays[row]);
    if (auto navigation = navigationController()) navigation->pushViewController(article, true);
}

void MoreHelpSecondViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                       const kit::Json& reply) {
    const kit::Value root(reply);
    if (!isSuccess(root)) {
        showErrorBanner(replyMessage(root));
        return;
    }
    // Both arrays are replaced from the same list in one go, which keeps a title and its
    // identifier at the same index.
    titleArrays = listMembers(root["list"], "title");
    idArrays = listMembers(root["list"], "id");
    // The reply can arrive before the page has been shown. Asking for the view loads it, and with
    // it the table that is reloaded next.
    view();
    helpTableView->reloadData();
}

void MoreHelpSecondViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
