/*
 * Runs the form for an over-limit loan application: an amount, a reason and a list of audit
 * subjects, each with an optional photo. The subjects arrive by notification from a screen pushed
 * over this one, and updateList stores them and refits the layout. Photos go through one
 * SubjectPhotoUpload a subject, whose stored file names are kept by subject number. Submitting
 * packs all of this into one request behind a gate; the answer comes back through changeEnded, and
 * success closes the screen after a short delay.
 */
#include "borrow/apply_over_borrow_view_controller.h"

#include <utility>

#include "borrow/apply_record_view_controller.h"
#include "borrow/audit_subject_view_controller.h"
#include "borrow/upload_documents_cell.h"
#include "kit/foundation/run_loop.h"
#include "kit/foundation/text.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/control.h"
#include "kit/ui/font.h"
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
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {
constexpr double kLeft = 15;
// Top of the subject list and, while no subject is chosen, of the note as well; layOutList moves
// the note down from here.
constexpr double kListTop = 230;
constexpr double kNoteHeight = 20;
constexpr double kSubmitBarHeight = 44;

void addBorder(kit::View& view) {
    view.backgroundColor = kit::Color::whiteColor();
    view.layer.borderWidth = 0.5;
    view.layer.borderColor = kit::Color::lightGrayColor();
    view.layer.cornerRadius = 3;
}
}  // namespace

ApplyOverBorrowViewController::~ApplyOverBorrowViewController() {
    // Matches the registration in initData. The observer stays for the screen's whole life, not
    // just while it is visible, because the subjects are chosen while another screen covers this
    // one.
    kit::NotificationCenter::defaultCenter().removeObserver(this, kSelectedSubjectsNotification);
}

// ---- Lifecycle

void ApplyOverBorrowViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void ApplyOverBorrowViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made on first submission, so it is still null if nothing was sent. This also
    // runs when a further screen is pushed over the form, not just when the form is closed.
    if (requestClient) requestClient->cancel();
}

void ApplyOverBorrowViewController::initData() {
    kit::NotificationCenter::defaultCenter().addObserver(sharedAs<ApplyOverBorrowViewController>(),
                                                         kSelectedSubjectsNotification,
                                                         &ApplyOverBorrowViewController::updateList);
}

void ApplyOverBorrowViewController::initView() {
    initNavigationBar();
    auto self = sharedAs<ApplyOverBorrowViewController>();
    const auto page = view();
    const double width = page->bounds().width();
    const double height = page->bounds().height();
    page->backgroundColor = kPageBackground;

    ScrollView = kit::make<kit::ScrollView>(kit::Rect(0, 0, width, height));
    ScrollView->autoresizingMask =
        kit::AutoresizingMask::FlexibleHeight | kit::AutoresizingMask::FlexibleWidth;
    ScrollView->backgroundColor = kPageBackground;
    ScrollView->showsVerticalScrollIndicator = false;
    ScrollView->showsHorizontalScrollIndicator = false;
    // A starting height of one screen; layOutList replaces it once subjects are chosen, keeping
    // the width.
    ScrollView->setContentSize(kit::Size{width, mainScreenSize().height});
    page->addSubview(ScrollView);

    // Behind the fields: a touch on the free space ends the typing.
    auto background = kit::make<kit::Control>(kit::Rect(0, 0, width, ScrollView->contentSize().height));
    background->backgroundColor = kit::Color::clear();
    background->addTarget(self, &ApplyOverBorrowViewController::controlAction,
                          kit::ControlEvent::TouchUpInside);
    // Added before the fields: views added later lie above it and get their touches first, so what
    // reaches it is a touch on free space.
    ScrollView->addSubview(background);

    UIInitLabel(kit::Rect(kLeft, 10, 200, 20),
                LabelLook{.font = kit::Font::boldSystemFont(15), .textColor = kit::Color::darkGrayColor()},
                "申请超额额度:", ScrollView.get());
    limitField = kit::make<kit::TextField>(kit::Rect(kLeft, 35, width - 2 * kLeft, 30));
    addBorder(*limitField);
    limitField->placeholder = "请输入超额额度";
    limitField->font = kit::Font::systemFont(14);
    limitField->keyboardType = kit::KeyboardType::DecimalPad;
    limitField->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);
    // The currency unit is the field's right view and not part of its text, so limitField->text()
    // holds just what was typed.
    auto unit = UIInitLabel(kit::Rect(0, 0, 30, 30),
                            LabelLook{.font = kit::Font::systemFont(14),
                                      .textColor = kit::Color::lightGrayColor(),
                                      .background = std::nullopt},
                            "元");
    limitField->setRightView(unit);
    limitField->setRightViewMode(kit::TextFieldViewMode::Always);
    limitField->addTarget(self, &ApplyOverBorrowViewController::changeValue,
                          kit::ControlEvent::EditingChanged);
    ScrollView->addSubview(limitField);

    UIInitLabel(kit::Rect(kLeft, 75, 200, 20),
                LabelLook{.font = kit::Font::boldSystemFont(15), .textColor = kit::Color::darkGrayColor()},
                "申请原因", ScrollView.get());
    ReasontextView = kit::make<kit::TextView>(kit::Rect(kLeft, 100, width - 2 * kLeft, 100));
    addBorder(*ReasontextView);
    ReasontextView->font = kit::Font::systemFont(14);
    // The text view takes its delegate as a scroll view delegate; shouldChangeTextInRange receives
    // its edits.
    ReasontextView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    ScrollView->addSubview(ReasontextView);

    UIInitLabel(kit::Rect(kLeft, 205, 120, 20),
                LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::darkGrayColor()},
                "可提交审核资料:", ScrollView.get());
    subjectsBtn = kit::Button::withType(kit::ButtonType::Custom);
    // The x of 15 + 120 = 135 is where the caption before it ends, so the two read as one line.
    subjectsBtn->setFrame(kit::Rect(kLeft + 120, 205, 150, 20));
    subjectsBtn->setTitle("从审核科目中选择...", kit::ControlState::Normal);
    subjectsBtn->setTitleColor(kBorrowRed, kit::ControlState::Normal);
    subjectsBtn->titleLabel()->setFont(kit::Font::boldSystemFont(14));
    subjectsBtn->addTarget(self, &ApplyOverBorrowViewController::applysubjectsBtnClick,
                           kit::ControlEvent::TouchUpInside);
    ScrollView->addSubview(subjectsBtn);

    ListView = kit::make<kit::TableView>(kit::Rect(0, kListTop, width, kEmptyListHeight),
                                         kit::TableViewStyle::Grouped);
    // The list is made as tall as its content and the outer scroll view does the scrolling, so the
    // two do not compete for a drag.
    ListView->scrollEnabled = false;
    ListView->backgroundColor = kPageBackground;
    ListView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    ListView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    ScrollView->addSubview(ListView);

    // Starts at the list's own top, as there are no rows yet to make room for.
    textlabel4 =
        UIInitLabel(kit::Rect(kLeft, kListTop, width - 2 * kLeft, kNoteHeight),
                    LabelLook{.font = kit::Font::boldSystemFont(13), .textColor = kit::Color::grayColor()},
                    "注:也可以先提交申请，再提交审核资料。", ScrollView.get());

    // The submit bar stays at the bottom, over the scrolling form.
    auto bar = UIInitView(page, kit::Color::whiteColor(),
                          kit::Rect(0, height - kSubmitBarHeight, width, kSubmitBarHeight));
    // The container fits the page below its bar after it is built.
    bar->autoresizingMask = kit::AutoresizingMask::FlexibleTopMargin | kit::AutoresizingMask::FlexibleWidth;
    submitBtn = kit::Button::withType(kit::ButtonType::Custom);
    // Centred: on a page 320 wide the button starts at (320 - 200) / 2 = 60. Its height of 44 - 10
    // = 34 leaves 5 points above and below.
    submitBtn->setFrame(kit::Rect((width - 200) / 2, 5, 200, kSubmitBarHeight - 10));
    submitBtn->titleLabel()->setFont(kit::Font::boldSystemFont(18));
    submitBtn->setTitle("确 定", kit::ControlState::Normal);
    submitBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    submitBtn->backgroundColor = kBorrowGreen;
    submitBtn->layer.cornerRadius = 3;
    submitBtn->addTarget(self, &ApplyOverBorrowViewController::SubmitApplyBtn,
                         kit::ControlEvent::TouchUpInside);
    bar->addSubview(submitBtn);
}

void ApplyOverBorrowViewController::initNavigationBar() {
    setTitle("申请超额借款");
    auto self = sharedAs<ApplyOverBorrowViewController>();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Plain);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &ApplyOverBorrowViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    auto records = kit::make<kit::BarButtonItem>("申请记录", kit::BarButtonItemStyle::Plain);
    records->tintColor = kit::Color::whiteColor();
    records->setTargetAction(self, &ApplyOverBorrowViewController::RightItemClick);
    navigationItem()->setRightBarButtonItem(records);
    // The bar belongs to the navigation container, so it can be dressed only when the screen is
    // inside one.
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
}

// ---- Actions

void ApplyOverBorrowViewController::backClick() {
    // Goes back to the root of the stack, unlike a successful application, which closes this one
    // screen.
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

// Button 0 leaves for the root screen; any other button keeps the form open with its input.
void ApplyOverBorrowViewController::alertViewClickedButtonAtIndex(kit::AlertView&, int buttonIndex) {
    if (buttonIndex != 0) return;
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

void ApplyOverBorrowViewController::RightItemClick() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<ApplyRecordViewController>(), true);
}

void ApplyOverBorrowViewController::applysubjectsBtnClick() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<AuditSubjectViewController>(), true);
}

// Either field may be the one being edited, so both are told to give up the keyboard.
void ApplyOverBorrowViewController::controlAction() {
    ReasontextView->resignFirstResponder();
    limitField->resignFirstResponder();
}

void ApplyOverBorrowViewController::changeValue(kit::TextField& field) {
    // Runs after the edit is already in the field, so pasted text is cut as well as typed text.
    // Length and cut both count 16-bit units, so they agree on where the limit falls.
    if (kit::text::length16(field.text()) > kAmountLimit)
        field.setText(kit::text::substringTo16(field.text(), kAmountLimit));
}

bool ApplyOverBorrowViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

bool ApplyOverBorrowViewController::shouldChangeTextInRange(kit::TextView& textView, kit::Range,
                                                            const std::string& replacement) {
    // The return key ends the typing instead of adding a line. The match is on the whole
    // replacement, so a pasted text that merely contains a line break is let through.
    if (replacement == "\n") {
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

// ---- The chosen subjects

void ApplyOverBorrowViewController::updateList(const kit::Notification& notification) {
    // Anything but the picker's list reads as no subject.
    const auto* chosen = std::any_cast<ReviewIntegralDetail::List>(&notification.object);
    // Replaces the whole list, so a new choice does not add to the old one. fileNames is left
    // alone: a subject dropped and chosen again still counts as uploaded.
    listArray = chosen != nullptr ? *chosen : ReviewIntegralDetail::List();
    // The frame is refitted before the reload, so the rows are laid out in a list that already has
    // its new height.
    layOutList();
    if (ListView) ListView->reloadData();
}

void ApplyOverBorrowViewController::layOutList() {
    // Both views are null until initView has made them; textlabel4 needs no test of its own
    // because it is used only after that.
    if (!ListView || !ScrollView) return;
    // Grows by kSubjectHeight a subject: with three subjects the note moves to 230 + 3 *
    // kSubjectHeight, and the scrollable height grows by the same amount. With none, the list has
    // height 0.
    const double listHeight = kSubjectHeight * static_cast<double>(listArray.size());
    kit::Rect list = ListView->frame();
    ListView->setFrame(kit::Rect(list.x(), list.y(), list.width(), listHeight));
    kit::Rect note = textlabel4->frame();
    textlabel4->setFrame(kit::Rect(note.x(), list.y() + listHeight, note.width(), note.height()));
    ScrollView->setContentSize(kit::Size{ScrollView->contentSize().width, listHeight + kContentWithoutList});
}

int ApplyOverBorrowViewController::numberOfSectionsInTableView(kit::TableView&) {
    // A subject is a section with a single row, so the section number is the index into listArray
    // and the section gaps separate the subjects.
    return static_cast<int>(listArray.size());
}

int ApplyOverBorrowViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> ApplyOverBorrowViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<UploadDocumentsCell>(
        tableView.dequeueReusableCell(UploadDocumentsCell::kIdentifier));
    // Null when there is no cell to reuse, and also if a cell of another class comes back under
    // the identifier.
    if (!cell) {
        cell = kit::make<UploadDocumentsCell>(kit::TableViewCellStyle::Default,
                                              UploadDocumentsCell::kIdentifier);
        // Wired once, when the cell is made; doing it on reuse would add the action to the same
        // button again.
        cell->uploadBtn->addTarget(sharedAs<ApplyOverBorrowViewController>(),
                                   &ApplyOverBorrowViewController::uploadBtnClick,
                                   kit::ControlEvent::TouchUpInside);
    }
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    const auto section = static_cast<std::size_t>(indexPath.section);
    // A section past the end of the list reads as no subject, and so does a null entry; both give
    // an empty name and the unsubmitted badge.
    const auto subject = section < listArray.size() ? listArray[section] : nullptr;
    cell->NameLabel->setText(subject ? subject->name : "");
    // A subject whose photo the server has shows so, in the badge's green.
    const bool uploaded = subject && fileNames.contains(subject->no);
    // Text and colour are set in both cases, since a reused cell still carries the badge of its
    // former subject.
    cell->stateLabel->setText(uploaded ? kUploaded : kUnsubmitted);
    cell->stateLabel->backgroundColor = uploaded ? kBorrowGreen : kit::Color::redColor();
    cell->tag = indexPath.section + kRowTagBase;
    // Rewritten on reuse, because uploadBtnClick finds the subject from it. Section 2 gets
    // kRowTagBase + 2, and the click handler subtracts the base to get 2 back.
    cell->uploadBtn->tag = indexPath.section + kRowTagBase;
    return cell;
}

double ApplyOverBorrowViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double ApplyOverBorrowViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double ApplyOverBorrowViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

// ---- A subject's photo

void ApplyOverBorrowViewController::uploadBtnClick(kit::Button& sender) {
    upBtn = sender.sharedAs<kit::Button>();
    const int section = sender.tag - kRowTagBase;
    // The list may have been replaced since the button was tagged, so the index is checked again.
    // The test for a negative section must come first: cast to size_t it would become a huge
    // number.
    if (section < 0 || static_cast<std::size_t>(section) >= listArray.size() || !listArray[section]) return;
    photoUploadFor(listArray[static_cast<std::size_t>(section)]->no)
        ->choosePhoto(sharedAs<ApplyOverBorrowViewController>());
}

std::shared_ptr<SubjectPhotoUpload> ApplyOverBorrowViewController::photoUploadFor(
    const std::string& subject) {
    // Inserts an empty entry on first use, and the reference lets the new upload be stored in
    // place. Later taps for the same subject get the same object, so its state is kept between
    // them.
    auto& upload = photoUploads[subject];
    if (!upload) {
        upload = kit::make<SubjectPhotoUpload>(subject, kJpegQuality);
        // Held weakly because the screen owns the upload through photoUploads; a strong pointer
        // back would keep both alive.
        upload->delegate = weakAs<ApplyOverBorrowViewController>();
    }
    return upload;
}

void ApplyOverBorrowViewController::subjectPhotoUploaded(const std::string& subject,
                                                         const std::string& fileName) {
    // A later photo for the same subject replaces the earlier name. The name is kept even if the
    // subject is no longer in the list, but jsonAuditItems then leaves it out.
    fileNames[subject] = fileName;
    if (ListView) ListView->reloadData();
}

std::string ApplyOverBorrowViewController::jsonAuditItems() const {
    // Made as an array from the start, so an empty selection is written as [] and not as null.
    kit::Json items = kit::Json::array();
    for (const auto& subject : listArray) {
        if (!subject) continue;
        const auto stored = fileNames.find(subject->no);
        // A subject without a photo is still listed, with an empty file name. If subject 7 has
        // a.jpg and subject 9 has nothing, the text holds {"id":"7","filename":"a.jpg"} and
        // {"id":"9","filename":""}.
        items.push_back(kit::Json{{"id", subject->no},
                                  {"filename", stored != fileNames.end() ? stored->second : std::string()}});
    }
    // A file name the server gave back is sent as it came, bytes that are no
    // character replaced: a strict dump would end the client on them.
    return kit::jsonText(items);
}

// ---- Submitting

void ApplyOverBorrowViewController::SubmitApplyBtn() {
    requestData();
}

std::shared_ptr<NetWorkClient> ApplyOverBorrowViewController::client() {
    // Made on first use and then kept, so viewWillDisappear can cancel through the same client
    // that sent the request. The delegate is weak, as the screen owns the client.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<ApplyOverBorrowViewController>());
    }
    return requestClient;
}

void ApplyOverBorrowViewController::requestData() {
    // A closed gate means the tap is ignored. The test precedes the user check, so such a tap does
    // not start a new login either.
    if (!applyGate_.isOpen()) return;
    const auto user = currentUser();
    // Without a current user there is no id to send, so the login is asked for and nothing is
    // submitted. The gate is not held on this path, leaving the form ready for another try.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<ApplyOverBorrowViewController>());
        return;
    }
    // The gate is given the task of this request, which ties further submissions to it. A user
    // without an id is sent with an empty one.
    applyGate_.hold(client()->requestGet(kServicePath,
                                         {{"OPT", "120"},
                                          {"body", ""},
                                          {"excessAmount", limitField->text()},
                                          {"applyReason", ReasontextView->text()},
                                          {"jsonAuditItems", jsonAuditItems()},
                                          {"id", user->userId.value_or("")}},
                                         kRequestApply));
}

bool ApplyOverBorrowViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                const ChangeOutcome& outcome) {
    // False tells the caller that the answer belongs to some other request and was not handled
    // here.
    if (!carries(task, kRequestApply)) return false;
    // Splits the outcome in two: an accepted application closes the form, a refused one shows the
    // server's words and leaves the input as it is.
    return endByAnswer(
        outcome, [this](const std::string& words) { applicationAccepted(words); },
        [](const std::string& words) { showErrorBanner(words); });
}

void ApplyOverBorrowViewController::applicationAccepted(const std::string& words) {
    // The form closes in a moment: a tap before then must not apply again.
    applyGate_.shut();
    showSuccessBanner(words);
    // The delayed block holds the screen weakly: if the user has already left and the screen is
    // gone, the lock fails and nothing is popped.
    std::weak_ptr<ApplyOverBorrowViewController> weak = weakAs<ApplyOverBorrowViewController>();
    kit::dispatchAfter(kPopDelay, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Also null when the screen still exists but has been taken off its navigation stack.
        if (auto navigation = self->navigationController()) navigation->popViewController(true);
    });
}

void ApplyOverBorrowViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
