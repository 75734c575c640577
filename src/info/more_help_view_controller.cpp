/*
 * Lists the help columns and opens the titles of the one that is tapped. viewDidLoad() builds the
 * table, and each appearance asks the server for the columns again; a successful reply replaces
 * the names and identifiers together and reloads the table. Each column is a section of its own,
 * so the section number, and not the row, is the index into both arrays. Leaving the page, also by
 * opening a column, cancels a request still under way.
 */
#include "info/more_help_view_controller.h"

#include "info/info_page_look.h"
#include "info/more_help_second_view_controller.h"
#include "info/setting_cell_identifier.h"
#include "kit/ui/font.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/table_view_cell.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/theme.h"

namespace mw {

namespace {
// Used above and below every section, so two neighbouring columns lie 2 + 2 = 4 apart.
constexpr double kHelpSectionGap = 2;
}  // namespace

MoreHelpViewController::~MoreHelpViewController() = default;

void MoreHelpViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void MoreHelpViewController::initView() {
    dressInfoPage(*this, "帮助中心");
    installInfoBackItem(sharedAs<MoreHelpViewController>(), &MoreHelpViewController::backClick);
    initContent();
}

void MoreHelpViewController::initContent() {
    auto self = sharedAs<MoreHelpViewController>();
    // A fixed height: the columns that do not fit are reached by scrolling.
    helpTableView = kit::make<kit::TableView>(kit::Rect(0, -2, view()->bounds().width(), kTableHeight),
                                              kit::TableViewStyle::Grouped);
    helpTableView->backgroundColor = kPageBackground;
    helpTableView->setDataSource(self);
    helpTableView->setDelegate(self);
    view()->addSubview(helpTableView);
}

void MoreHelpViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // Weak, because the page owns the client and a strong reference back would form a cycle.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<MoreHelpViewController>());
    }
    // The columns of the last successful reply stay in the table until a new one replaces them.
    requestClient->requestGet(kServicePath, {{"OPT", "74"}, {"body", ""}}, kRequestColumns);
}

void MoreHelpViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void MoreHelpViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

int MoreHelpViewController::numberOfSectionsInTableView(kit::TableView&) {
    // Zero before the first successful reply, which leaves the table empty.
    return static_cast<int>(titleArrays.size());
}

int MoreHelpViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> MoreHelpViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kSettingCellIdentifier);
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, kSettingCellIdentifier);
        cell->separatorInset = kit::EdgeInsets();
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
        cell->textLabel()->setFont(kit::Font::systemFont(13));
    }
    // The section is the index here, since the row is 0 in every section. at() throws if the table
    // has not been reloaded after the array became shorter.
    cell->textLabel()->setText(titleArrays.at(static_cast<std::size_t>(indexPath.section)));
    return cell;
}

double MoreHelpViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double MoreHelpViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kHelpSectionGap;
}

double MoreHelpViewController::heightForFooterInSection(kit::TableView&, int) {
    return kHelpSectionGap;
}

void MoreHelpViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const auto column = static_cast<std::size_t>(indexPath.section);
    // Guards both lookups below, as the two arrays are filled from the same list. A tap on a
    // section that no longer exists does nothing.
    if (column >= titleArrays.size()) return;
    auto titles = kit::make<MoreHelpSecondViewController>();
    // The next page sends its request at once, before it is pushed.
    titles->initWithName(titleArrays[column], idArrays[column]);
    if (auto navigation = navigationController()) navigation->pushViewController(titles, true);
}

void MoreHelpViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                 const kit::Json& reply) {
    const kit::Value root(reply);
    // A refused reply returns before the arrays are touched, so the columns already listed stay
    // usable.
    if (!isSuccess(root)) {
        showErrorBanner(replyMessage(root));
        return;
    }
    titleArrays = listMembers(root["list"], "name");
    idArrays = listMembers(root["list"], "id");
    // Loads the view if need be, so that initContent() has made helpTableView before it is
    // reloaded.
    view();
    helpTableView->reloadData();
}

void MoreHelpViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
