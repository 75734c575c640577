/*
 * Shows paged records grouped by month and turns table, network and date-panel events into calls
 * on one PagedRows object, list. A pull or a confirmed date goes to list, which gets its task from
 * requestData; the reply enters through httpResponseSuccess, is unpacked by readPage and drawn by
 * showRecords. dataArrays is a reference to the rows inside list, not a copy. The table callbacks
 * read sections instead, so sections has to be rebuilt from dataArrays before the table reloads.
 */
#include "account/fund_record_view_controller.h"

#include "account/fund_record_table_view_cell.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/format.h"
#include "kit/ui/animation.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

FundRecordViewController::~FundRecordViewController() = default;

// ---- Life

void FundRecordViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The data is reset first because initView already starts a request, and that request reads
    // the date range.
    initData();
    initView();
}

void FundRecordViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made by the first request, so it is still null when no user was found and
    // nothing was sent.
    if (requestClient) requestClient->cancel();
}

void FundRecordViewController::initData() {
    // This empties the rows of list itself, since dataArrays refers to them.
    dataArrays.clear();
    sections.clearTitles();
    sections.clearRows();
    startTime.clear();
    endTime.clear();
    searchType = 0;
}

void FundRecordViewController::initView() {
    const auto self = sharedAs<FundRecordViewController>();
    initNavigationBar();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const kit::Rect bounds = page->bounds();
    listView = UIInitTableView(page, self, self, kit::TableViewStyle::Grouped,
                               kit::TableViewCellSeparatorStyle::SingleLine,
                               kit::Rect(0, 0, bounds.width(), bounds.height() - 104));
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &FundRecordViewController::headerRereshing);
    // Opening the screen takes the same path as a pull-down, so the first load and a later refresh
    // behave alike.
    headerRereshing();
    kit::LoadMoreFooter::attach(*listView, self, &FundRecordViewController::footerRereshing);
}

void FundRecordViewController::initNavigationBar() {
    setTitle("资金记录");
    // The bar belongs to the navigation controller and is dressed only when there is one; the
    // title and the back item are set either way.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Plain);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<FundRecordViewController>(), &FundRecordViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void FundRecordViewController::backClick() {
    // The screen is the root of a container presented for it alone: leaving
    // closes the container.
    dismissViewController(true);
}

// ---- Requests

void FundRecordViewController::headerRereshing() {
    list.pull(kPullDown);
}

void FundRecordViewController::footerRereshing() {
    list.more(kPullUp);
}

// Makes the client on first use and sets this controller as its delegate once. Later pages share
// that client, which is why the single cancel in viewWillDisappear is enough.
NetWorkClient& FundRecordViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<FundRecordViewController>());
    }
    return *requestClient;
}

// Called by list through the function given to it in the class, not directly by the pull handlers.
// A null result tells list that no task was started.
std::shared_ptr<kit::DataTask> FundRecordViewController::requestData(const PageCursor::Page& page) {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<FundRecordViewController>());
        return nullptr;
    }
    // Filters are sent even when empty: after initData both dates are empty texts, and a user
    // without an id sends an empty "id". The page number is cast to long to match the %ld format.
    // The tag ties the reply to the page asked for.
    return client().requestGet(
        kServicePath,
        kit::Parameters{{"OPT", kOperation},
                        {"body", ""},
                        {"currPage", kit::format("%ld", static_cast<long>(page.number))},
                        {"purpose", purposeStr},
                        {"startTime", startTime},
                        {"lastTime", endTime},
                        {"id", user->userId.value_or("")}},
        PageCursor::tag(page));
}

// ---- Replies

void FundRecordViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Json& reply) {
    const kit::Value answer(reply);
    // list gets the task along with the answer, so it can tell which page came back. Drawing is
    // not done here: list calls showRecords through its redraw function, and only a refused answer
    // needs the banner.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

std::optional<std::vector<FundRecord>> FundRecordViewController::readPage(const kit::Value& reply) {
    // A "page" that is null, or not an object, brings no records.
    const kit::Value page = reply["page"];
    // The result is an empty vector rather than nullopt, and total keeps its earlier value.
    if (!page.isObject()) return std::vector<FundRecord>{};
    total = replyInteger(page["totalCount"]);
    // The reply nests two fields of the same name: the outer "page" is the object holding the
    // count, the inner one holds the rows.
    return rowsOf<FundRecord>(page["page"], &FundRecord::fromRecord);
}

void FundRecordViewController::showRecords() {
    // The month headings are those of the records held, in the order first met.
    sections.showOnly(dataArrays);
    // Reloading makes the table ask again for its sections and rows, and those answers come from
    // sections, so the regrouping above has to be done first.
    listView->reloadData();
}

void FundRecordViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                   const kit::Error& error) {
    // The failure goes to list with its task, because list keeps the paging state that the request
    // was part of.
    list.failed(task, error);
}

void FundRecordViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int FundRecordViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(sections.sectionCount());
}

std::optional<std::string> FundRecordViewController::titleForHeaderInSection(kit::TableView&, int section) {
    // A negative section is answered before the cast, since -1 as a size_t would become a huge
    // index.
    if (section < 0) return std::nullopt;
    return sections.titleOfSection(static_cast<std::size_t>(section));
}

int FundRecordViewController::numberOfRowsInSection(kit::TableView&, int section) {
    if (section < 0) return 0;
    return static_cast<int>(sections.rowsInSection(static_cast<std::size_t>(section)).size());
}

std::shared_ptr<kit::TableViewCell> FundRecordViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The identifier depends on the section, so section 2 uses "cellid2" and its cells are reused
    // only under that same number.
    const std::string identifier = kit::format("cellid%ld", static_cast<long>(indexPath.section));
    auto cell = std::dynamic_pointer_cast<FundRecordTableViewCell>(table.dequeueReusableCell(identifier));
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // class; either way a new one is made.
    if (!cell) {
        cell = kit::make<FundRecordTableViewCell>(kit::TableViewCellStyle::Default, identifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    }
    // An index without a record still returns a cell, only without filling it. The signs are
    // tested here because the casts below would turn negative values into large ones.
    if (indexPath.section < 0 || indexPath.row < 0) return cell;
    const auto& rows = sections.rowsInSection(static_cast<std::size_t>(indexPath.section));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < rows.size()) cell->setRecord(rows[row]);
    return cell;
}

double FundRecordViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double FundRecordViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kHeaderHeight;
}

double FundRecordViewController::heightForFooterInSection(kit::TableView&, int) {
    return kFooterHeight;
}

void FundRecordViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                       const kit::IndexPath& indexPath) {
    // The selection is cleared at once, as a tap on a row opens nothing.
    table.deselectRowAtIndexPath(indexPath, true);
}

// ---- The date panel and the chooser

void FundRecordViewController::textFieldDidBeginEditing(kit::TextField& textField) {
    // The dates come from the picker: no keyboard.
    textField.resignFirstResponder();
    // A field with any tag other than kStartFieldTag counts as the end date. The picker and the
    // confirm button both rely on this choice to know which date to write.
    currValue = textField.tag == kStartFieldTag ? 0 : 1;
    ViewAnimation(timeView, false);
}

void FundRecordViewController::datePickerValueChanged(const kit::DatePicker& sender) {
    // This flag makes the confirm keep the picked day instead of writing today's.
    isTime = 1;
    (currValue == 0 ? startTime : endTime) =
        kit::formatDate(sender.date(), "yyyy-MM-dd", kit::TimeZone::device());
}

void FundRecordViewController::btnClick(kit::Control& sender) {
    if (sender.tag == kConfirmTag) {
        // A reference, so the assignment below changes the member that requestData sends. It has
        // to be written before the reload for the new request to carry it.
        std::string& bound = currValue == 0 ? startTime : endTime;
        const auto& field = currValue == 0 ? startTimeText : endTimeText;
        if (isTime != 1)
            bound = kit::formatDate(kit::Clock::current().now(), "yyyy-MM-dd", kit::TimeZone::device());
        // The bound is updated whether or not its text field exists.
        if (field) field->setText(bound);
        dataArrays.clear();
        // The new range is a new list: its first page, not the page the old
        // range had reached.
        list.reload(kFilter);
    }
    ViewAnimation(timeView, true);
}

void FundRecordViewController::ViewAnimation(const std::shared_ptr<kit::View>& panel, bool willHidden) {
    const double pageHeight = view()->bounds().height();
    // The panel is made visible before it slides in, while hiding waits for the completion below;
    // hiding it at the start would make the slide out invisible.
    if (panel && !willHidden) panel->hidden = false;
    // The animation holds weak pointers so that it does not keep the views alive after the page is
    // gone. A view that is null from the start also fails its lock and is skipped.
    const std::weak_ptr<kit::View> weakPanel = panel;
    const std::weak_ptr<kit::View> dimming = backView;
    const std::weak_ptr<kit::TableView> table = listView;
    kit::animate(
        kPanelDuration,
        [weakPanel, dimming, table, willHidden, pageHeight] {
            if (auto behind = dimming.lock()) behind->alpha = willHidden ? 0 : 0.5;
            if (auto list = table.lock()) list->scrollEnabled = willHidden;
            // With a page 600 high, the hidden panel starts at 600, just under the bottom edge,
            // and the shown one at 380. As the panel is 260 high, its last 40 points stay below
            // the edge.
            if (auto moving = weakPanel.lock())
                moving->setFrame(kit::Rect(0, willHidden ? pageHeight : pageHeight - 220, 320, kPanelHeight));
        },
        [weakPanel, willHidden](bool) {
            if (auto moving = weakPanel.lock()) moving->hidden = willHidden;
        });
}

// A choice changes nothing here: purposeStr keeps its value and no request is sent.
void FundRecordViewController::didChangeComboBoxValue(kit::ComboBox&, int) {}

}  // namespace mw
