/*
 * Shows one application: loading sends a single request for the id in idStr, and the reply fills
 * three labels and a table of audit items. The table does not scroll; it is stretched to its items
 * inside a scroll view, so a change of listArray has to be followed by layoutList, which resizes
 * both and redraws. The list has two sources, the reply, which appends, and the subject picker's
 * notification, which replaces. The opener must set idStr before the view loads, because the
 * request is built at that moment.
 */
#include "borrow/apply_record_details_view_controller.h"

#include <any>

#include "borrow/audit_subject_view_controller.h"
#include "borrow/upload_documents_cell.h"
#include "common/server_time_text.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/control.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

constexpr double kRecordDetailsLeft = 10;
constexpr double kCaptionWidth = 110;
constexpr double kRecordDetailsLineHeight = 25;
constexpr double kReasonHeight = 40;

}  // namespace

ApplyRecordDetailsViewController::~ApplyRecordDetailsViewController() = default;

// ---- Life

void ApplyRecordDetailsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The request goes out before the views exist, and the reply's handler writes to the labels
    // without checking them, so a reply must not be delivered before initView has returned.
    initData();
    initView();
}

void ApplyRecordDetailsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // There is no client when requestData stopped early, on an empty id or without a user, hence
    // the check.
    if (requestClient) requestClient->cancel();
}

void ApplyRecordDetailsViewController::initData() {
    // Held weakly by the centre: the screen hears the picker for as long as it lives.
    kit::NotificationCenter::defaultCenter().addObserver(sharedAs<ApplyRecordDetailsViewController>(),
                                                         kSelectedSubjectsNotification,
                                                         &ApplyRecordDetailsViewController::updateList);
    listArray.clear();
    // Must exist before a press can reach uploadBtnClick, which uses it unchecked.
    photoUpload = kit::make<MaterialPhotoUpload>(kJpegQuality);
    requestData();
}

void ApplyRecordDetailsViewController::initNavigationBar() {
    setTitle("详情");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<ApplyRecordDetailsViewController>(),
                          &ApplyRecordDetailsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void ApplyRecordDetailsViewController::initView() {
    initNavigationBar();
    auto self = sharedAs<ApplyRecordDetailsViewController>();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const double width = page->bounds().width();

    ScrollView = kit::make<kit::ScrollView>(page->bounds());
    ScrollView->backgroundColor = kPageBackground;
    ScrollView->showsVerticalScrollIndicator = false;
    ScrollView->showsHorizontalScrollIndicator = false;
    page->addSubview(ScrollView);

    const kit::Font bold15 = kit::Font::boldSystemFont(15);
    // The values take what the caption column leaves: on a page 320 wide they start at 10 + 110 =
    // 120 and are 320 - 120 - 10 = 190 wide.
    const double valueLeft = kRecordDetailsLeft + kCaptionWidth;
    const double valueWidth = width - valueLeft - kRecordDetailsLeft;
    // Both helpers add their label straight to the scroll view. A caption's handle is dropped
    // because its text is fixed, while a value's is kept for the reply to fill.
    const auto caption = [&](const std::string& text, double top) {
        UIInitLabel(kit::Rect(kRecordDetailsLeft, top, kCaptionWidth, kRecordDetailsLineHeight),
                    LabelLook{.font = bold15}, text, ScrollView.get());
    };
    const auto value = [&](double top, double height) {
        return UIInitLabel(kit::Rect(valueLeft, top, valueWidth, height),
                           LabelLook{.font = bold15, .textColor = kit::Color::lightGrayColor()}, std::nullopt,
                           ScrollView.get());
    };
    caption("申请超额额度:", 10);
    moneyLabel = value(10, kRecordDetailsLineHeight);
    caption("审核时间:", 40);
    timeLabel = value(40, kRecordDetailsLineHeight);
    caption("申请原因:", 65);
    // This box ends at 65 + 40 = 105, exactly where the list starts (kListTop); a taller one would
    // run under the list unless that constant moves with it.
    reasonLabel = value(65, kReasonHeight);
    reasonLabel->setNumberOfLines(0);
    reasonLabel->setLineBreakMode(kit::LineBreak::CharWrapping);

    // Created with no height; layoutList gives it the real one as soon as there are items.
    ListView =
        UIInitTableView(ScrollView, std::static_pointer_cast<kit::TableViewDataSource>(self),
                        std::static_pointer_cast<kit::TableViewDelegate>(self), kit::TableViewStyle::Grouped,
                        kit::TableViewCellSeparatorStyle::SingleLine, kit::Rect(0, kListTop, width, 0));
    // The table is as tall as its content, so the page around it does the scrolling; two nested
    // scrollers would compete for the same drag.
    ListView->scrollEnabled = false;
    layoutList();
}

void ApplyRecordDetailsViewController::layoutList() {
    // The picker's observer is registered before the views are built, so a choice may come first.
    // It then stays in listArray, and the call at the end of initView lays it out.
    if (!ListView || !ScrollView) return;
    // Three items give 3 * 74 = 222, so the list ends at 105 + 222 = 327 and the page is 327 + 64
    // = 391 high. An empty list leaves a page of 169.
    const double height = kItemHeight * static_cast<double>(listArray.size());
    kit::Rect frame = ListView->frame();
    frame.size.height = height;
    ListView->setFrame(frame);
    ScrollView->setContentSize(kit::Size{ScrollView->bounds().width(), frame.maxY() + kBottomMargin});
    // The section count is read straight from listArray, so the table has to ask again after each
    // change of it.
    ListView->reloadData();
}

void ApplyRecordDetailsViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popToRootViewController(false);
}

void ApplyRecordDetailsViewController::applysubjectsBtnClick() {
    // The picker gets no reference to this screen; its choice comes back through the notification
    // that updateList observes.
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<AuditSubjectViewController>(), true);
}

void ApplyRecordDetailsViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    if (buttonIndex != 0) return;
    if (auto navigation = navigationController()) navigation->popToRootViewController(false);
}

bool ApplyRecordDetailsViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// ---- The picker's choice

void ApplyRecordDetailsViewController::updateList(const kit::Notification& notification) {
    // The pointer form of any_cast yields null instead of throwing when the notification carries
    // another type, and such a notification is ignored.
    const auto* chosen = std::any_cast<ReviewIntegralDetail::List>(&notification.object);
    if (chosen == nullptr) return;
    // Replaces the whole list, so an empty choice empties the table.
    listArray = *chosen;
    layoutList();
}

// ---- Photo steps

void ApplyRecordDetailsViewController::uploadBtnClick(kit::Control& sender) {
    // Null when the sender is a control other than a button; the photo sheet opens all the same.
    upBtn = std::dynamic_pointer_cast<kit::Button>(sender.shared_from_this());
    photoUpload->choosePhoto(sharedAs<ApplyRecordDetailsViewController>());
}

// ---- Requests

std::shared_ptr<NetWorkClient> ApplyRecordDetailsViewController::client() {
    // Made at the first request and reused afterwards, with this screen as the receiver of its
    // replies.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<ApplyRecordDetailsViewController>());
    }
    return requestClient;
}

void ApplyRecordDetailsViewController::requestData() {
    // Checked before the user, so a screen opened without an id reports that and does not ask for
    // a login.
    if (idStr.empty()) {
        showErrorBanner(kMissingIdMessage);
        return;
    }
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<ApplyRecordDetailsViewController>());
        return;
    }
    client()->requestGet(kServicePath,
                         {{"OPT", kOperation},
                          {"body", ""},
                          {"overBorrowId", idStr},
                          {"jsonAuditItems", jsonStr},
                          {"id", currentUserId()}},
                         kRequestDetails);
}

// ---- Replies

void ApplyRecordDetailsViewController::httpResponseSuccess(NetWorkClient&,
                                                           const std::shared_ptr<kit::DataTask>& task,
                                                           const kit::Json& reply) {
    // The tag given to requestGet comes back on the task; a reply without a task or with another
    // tag is dropped.
    if (!task || !task->hasTag(kRequestDetails)) return;
    const kit::Value answer(reply);
    // A refusal shows the server's message and leaves the labels and the list as they were.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    const kit::Value application = answer["overBorrows"];
    // The server's own text of the amount: no sign, no rounding.
    moneyLabel->setText(displayText(application["amount"]));
    timeLabel->setText(serverTimeText(application["time"], "yyyy-MM-dd"));
    reasonLabel->setText(displayText(application["reason"]));
    // The items are read from the whole answer, not from the "overBorrows" object that holds the
    // labels' values.
    const ReviewIntegralDetail::List items = ReviewIntegralDetail::fromApplicationReply(answer);
    if (items.empty()) return;
    // Appended, so subjects the picker delivered before the reply stay in front of the
    // application's own items.
    listArray.insert(listArray.end(), items.begin(), items.end());
    layoutList();
}

// Shows nothing: the labels stay empty and the list keeps what it holds.
void ApplyRecordDetailsViewController::httpResponseFailure(NetWorkClient&,
                                                           const std::shared_ptr<kit::DataTask>&,
                                                           const kit::Error&) {}

void ApplyRecordDetailsViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int ApplyRecordDetailsViewController::numberOfSectionsInTableView(kit::TableView&) {
    // One section per item with a single row in it, so that the header and footer heights make the
    // gaps between items.
    return static_cast<int>(listArray.size());
}

int ApplyRecordDetailsViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> ApplyRecordDetailsViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // Null both when no spare cell is waiting and when the spare one is of another type; either
    // way a new cell is made.
    auto cell = std::dynamic_pointer_cast<UploadDocumentsCell>(
        table.dequeueReusableCell(UploadDocumentsCell::kIdentifier));
    if (!cell) {
        cell = kit::make<UploadDocumentsCell>(kit::TableViewCellStyle::Default,
                                              UploadDocumentsCell::kIdentifier);
        // Set once per cell, since a reused one keeps its look and has already lost its upload
        // button.
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        cell->stateLabel->backgroundColor = kBorrowGreen;
        // The application is sent: nothing of it is uploaded from here.
        cell->uploadBtn->removeFromSuperview();
    }
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= listArray.size()) return cell;
    const auto& item = listArray[static_cast<std::size_t>(indexPath.section)];
    // An entry may be a null pointer and then shows empty texts. Both labels are written each time
    // because a reused cell still carries the previous item's.
    cell->NameLabel->setText(item ? item->name : "");
    cell->stateLabel->setText(item ? item->stateStr : "");
    return cell;
}

double ApplyRecordDetailsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    // This and the two gaps below, 70 + 2 + 2, must add up to kItemHeight (74), from which
    // layoutList computes the table's height; otherwise the last rows are cut off or space is left
    // over.
    return 70;
}

double ApplyRecordDetailsViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 2;
}

double ApplyRecordDetailsViewController::heightForFooterInSection(kit::TableView&, int) {
    return 2;
}

}  // namespace mw
