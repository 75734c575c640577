/*
 * Loads a list of subjects, lets the user tick them and hands the ticked records on through a
 * notification. The first load and each pull-down take one path: the list calls requestData, and
 * the reply or failure goes back to the list together with its task. Ticks are kept in the
 * records, not in the cells; a box finds its record by comparing its tag with the record's Tag,
 * and the table is redrawn after a change. Confirming gathers the ticked records, posts them and
 * leaves the screen.
 */
#include "borrow/audit_subject_view_controller.h"

#include "borrow/audit_subject_cell.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr double kSureButtonWidth = 200;
constexpr double kSureButtonHeight = 32;

}  // namespace

AuditSubjectViewController::~AuditSubjectViewController() = default;

// ---- Life

void AuditSubjectViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // Comes before initView, which ends by starting the first load; dataArrays is the list's own
    // storage, so clearing it empties the list.
    initData();
    initView();
}

void AuditSubjectViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made on the first request that has a user, so there may be none to cancel.
    if (requestClient) requestClient->cancel();
}

void AuditSubjectViewController::initData() {
    dataArrays.clear();
    checkArrays.clear();
}

void AuditSubjectViewController::initView() {
    initNavigationBar();
    auto self = sharedAs<AuditSubjectViewController>();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const kit::Rect bounds = page->bounds();

    // Stops 44 points above the page's bottom, leaving exactly the strip the button bar fills.
    tableView = kit::make<kit::TableView>(kit::Rect(0, 0, bounds.width(), bounds.height() - kBottomBarHeight),
                                          kit::TableViewStyle::Grouped);
    tableView->backgroundColor = kPageBackground;
    tableView->autoresizingMask =
        kit::AutoresizingMask::FlexibleHeight | kit::AutoresizingMask::FlexibleWidth;
    tableView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(tableView);
    list.showIn(tableView);
    kit::RefreshHeader::attach(*tableView, self, &AuditSubjectViewController::headerRereshing);

    auto bar = kit::make<kit::View>(
        kit::Rect(0, bounds.height() - kBottomBarHeight, bounds.width(), kBottomBarHeight));
    bar->backgroundColor = kit::Color::whiteColor();
    // The container fits the page below its bar after it is built.
    bar->autoresizingMask = kit::AutoresizingMask::FlexibleTopMargin | kit::AutoresizingMask::FlexibleWidth;
    page->addSubview(bar);
    sureBtn = kit::Button::withType(kit::ButtonType::Custom);
    // Centred in the bar: on a page 320 wide the button starts at x = (320 - 200) / 2 = 60 and y =
    // (44 - 32) / 2 = 6.
    sureBtn->setFrame(kit::Rect((bounds.width() - kSureButtonWidth) / 2,
                                (kBottomBarHeight - kSureButtonHeight) / 2, kSureButtonWidth,
                                kSureButtonHeight));
    sureBtn->setTitle("确  定", kit::ControlState::Normal);
    sureBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    sureBtn->titleLabel()->setFont(arialBold(13));
    sureBtn->backgroundColor = kBorrowGreen;
    sureBtn->layer.cornerRadius = 3;
    sureBtn->addTarget(self, &AuditSubjectViewController::sureClick, kit::ControlEvent::TouchUpInside);
    bar->addSubview(sureBtn);

    // Last, once the list knows its table and the table has its data source, so the first load
    // goes the same way as a pull-down.
    headerRereshing();
}

void AuditSubjectViewController::initNavigationBar() {
    setTitle("选择审核科目");
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Plain);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AuditSubjectViewController>(), &AuditSubjectViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
}

void AuditSubjectViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- Loading

std::shared_ptr<NetWorkClient> AuditSubjectViewController::client() {
    // Made once and then reused, so the cancel on leaving reaches the same client that sent the
    // requests.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<AuditSubjectViewController>());
    }
    return requestClient;
}

void AuditSubjectViewController::headerRereshing() {
    list.pull();
}

std::shared_ptr<kit::DataTask> AuditSubjectViewController::requestData(const PageCursor::Page& page) {
    // Looked up for each request, so a pull-down after a new login uses that user's id.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<AuditSubjectViewController>());
        return nullptr;
    }
    // The page travels only as the task's tag, not among the parameters. A user without an id is
    // still sent, with an empty one.
    return client()->requestGet(kServicePath,
                                {{"OPT", kOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                                PageCursor::tag(page));
}

void AuditSubjectViewController::httpResponseSuccess(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Json& reply) {
    // A load given up or overtaken changes nothing: the list comes with the
    // one sent last.
    const kit::Value answer(reply);
    // The list judges the reply by its task; the server's message is shown only when the list
    // reports a refusal.
    if (list.take(task, answer).refused()) showErrorBanner(replyMessage(answer));
}

void AuditSubjectViewController::httpResponseFailure(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Error& error) {
    // Whatever the failure, nothing is told: the list ends the pull-down.
    list.failed(task, error);
}

void AuditSubjectViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Ticking and confirming

void AuditSubjectViewController::didSelectedCheckBox(kit::CheckBox& checkBox, bool checked) {
    // Matches on Tag, not on position, and sets each record that carries it: a box tagged 2
    // changes the records whose Tag is 2.
    for (const auto& subject : dataArrays) {
        if (subject->Tag == checkBox.tag) subject->Checked = checked ? 1 : 0;
    }
    // Needed for the picture as well: a ticked box has the checked image in both states, so
    // unticking shows only once the cell is drawn again.
    tableView->reloadData();
}

void AuditSubjectViewController::sureClick() {
    // Collected afresh, so a second tap while the screen leaves posts the
    // same choice rather than each subject twice.
    checkArrays.clear();
    // Walking the loaded list keeps its order, whatever the order of the taps: ticking the third
    // subject and then the first collects first, third. With nothing ticked the collection stays
    // empty and is still posted.
    for (const auto& subject : dataArrays) {
        if (subject->Checked != 0) checkArrays.push_back(subject);
    }
    // Posted before the screen is popped. The entries are shared pointers to the loaded records,
    // so a receiver that keeps them holds the same objects, not copies.
    kit::NotificationCenter::defaultCenter().post(kSelectedSubjectsNotification, checkArrays);
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- Table

std::shared_ptr<ReviewIntegralDetail> AuditSubjectViewController::subjectAt(int section) const {
    // The list answers a pointer to its row, null when the section has none. Returning the shared
    // pointer by value keeps the record alive even if the rows are replaced meanwhile.
    const auto* found = list.at(section);
    return found ? *found : nullptr;
}

int AuditSubjectViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(dataArrays.size());
}

int AuditSubjectViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> AuditSubjectViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // One identifier per section, such as "cellid3" for section 3, so a reused cell was made for
    // the same section, though after a reload it may have shown another record.
    const std::string identifier = kit::format("cellid%ld", static_cast<long>(indexPath.section));
    auto cell = std::dynamic_pointer_cast<AuditSubjectCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = kit::make<AuditSubjectCell>(kit::TableViewCellStyle::Default, identifier);
        // Set only when the cell is made and kept through reuse. The weak pointer stops the box
        // from owning the controller, which itself owns the table.
        cell->checkBox->delegate =
            std::weak_ptr<kit::CheckBoxDelegate>(sharedAs<AuditSubjectViewController>());
    }
    const auto subject = subjectAt(indexPath.section);
    // Without a record the cell goes back unfilled, before anything reads through the null
    // pointer.
    if (!subject) return cell;
    cell->nameLabel->setText(subject->name);
    cell->depictLabel->setText(subject->descriptionStr);
    // Empty for a kind without a word, also in a cell that showed another subject.
    cell->imgLabel->setText(ReviewIntegralDetail::kindWord(subject->type));
    cell->payLabel->setText(kit::format("¥%ld", static_cast<long>(subject->auditFee)));

    // The box finds its subject by tag; its state is set while drawing, which
    // the box does not report.
    auto& box = *cell->checkBox;
    // Tagged before the search below, which compares against it; a tap later reports the same tag
    // to didSelectedCheckBox.
    box.tag = indexPath.section;
    bool ticked = false;
    for (const auto& each : dataArrays) {
        if (each->Tag == box.tag) ticked = each->Checked != 0;
    }
    box.setCheckedImage(kCheckedImage);
    // A ticked box gets the checked picture for its unchecked state too, so it looks ticked
    // whichever state is drawn. Both images are set on each drawing because a reused box still has
    // those of its last one.
    box.setUncheckedImage(ticked ? kCheckedImage : kUncheckedImage);
    box.setChecked(ticked);
    return cell;
}

double AuditSubjectViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double AuditSubjectViewController::heightForHeaderInSection(kit::TableView&, int) {
    // With the footer's 2 points this makes a gap of 4 between neighbouring subjects.
    return 2;
}

double AuditSubjectViewController::heightForFooterInSection(kit::TableView&, int) {
    return 2;
}

void AuditSubjectViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                         const kit::IndexPath& indexPath) {
    // Tapping a row outside its box changes no tick; it only clears the table's selection.
    table.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace mw
