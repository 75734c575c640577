/*
 * Lists the user's recharges or withdrawals, as isRecharge chooses, with a status filter and two
 * date bounds. initData has to run before initView, which fills the drop-down from its arrays and
 * starts the first load. requestData builds the request for one page; replies and failures go to
 * list, which judges them, and readPage turns a reply into records. A new status or a confirmed
 * date empties the table and loads anew. Each record is a section of its own, so a section number
 * is enough to find the record for its cell and its fold.
 */
#include "funds/withdraw_records_view_controller.h"

#include "funds/withdraw_records_cell.h"
#include "kit/foundation/clock.h"
#include "kit/foundation/date_format.h"
#include "kit/foundation/format.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/widgets/load_more_footer.h"
#include "kit/widgets/refresh_header.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

namespace {

// In radians, so 180 degrees: an arrow turned by this points the opposite way.
constexpr double kHalfTurn = 3.14159265358979323846;
constexpr double kTopBarHeight = 40;
// Tags tell apart controls that share a handler: textFieldDidBeginEditing serves both date fields
// and btnClick both panel buttons. Two controls of one handler must not get the same tag.
constexpr int kStartFieldTag = 1000;
constexpr int kEndFieldTag = 1001;
constexpr int kConfirmTag = 1;
constexpr int kCancelTag = 2;

// The field comes back without a delegate. The caller has to set one, because the delegate is what
// puts the keyboard away and slides the date panel in when the field is touched.
std::shared_ptr<kit::TextField> dateField(const kit::Rect& frame, int tag, double borderWidth,
                                          double cornerRadius) {
    auto field = kit::make<kit::TextField>(frame);
    field->borderStyle = kit::TextBorderStyle::None;
    field->layer.borderColor = kit::Color::lightGrayColor();
    field->layer.borderWidth = borderWidth;
    field->layer.cornerRadius = cornerRadius;
    field->font = kit::Font::systemFont(12);
    field->backgroundColor = kit::Color::whiteColor();
    field->textAlignment = kit::TextAlignment::Center;
    field->tag = tag;
    return field;
}

}  // namespace

WithdrawRecordsViewController::~WithdrawRecordsViewController() = default;

// ---- Life

void WithdrawRecordsViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    initData();
    initView();
}

void WithdrawRecordsViewController::viewWillAppear(bool animated) {
    BaseVC::viewWillAppear(animated);
    // The drop-down's list has a frame of its own, apart from the box, so it is hidden and shown
    // together with the page. The check covers a call made before initView has built the box.
    if (comboBox) comboBox->listView()->hidden = false;
}

void WithdrawRecordsViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (comboBox) comboBox->listView()->hidden = true;
    if (requestClient) requestClient->cancel();
}

void WithdrawRecordsViewController::initData() {
    collectionArrays.clear();
    requestClient = kit::make<NetWorkClient>();
    requestClient->delegate =
        std::static_pointer_cast<HTTPClientDelegate>(sharedAs<WithdrawRecordsViewController>());
    if (isRecharge) {
        // The server's codes: 2 is a completed recharge, 1 a failed one.
        dataArr = {"全部", "充值成功", "充值失败"};
        // Runs parallel to dataArr: the row picked in the drop-down is the index into this array,
        // so an entry added to one needs its partner at the same place in the other. Row 1, 充值成功,
        // filters by code 2.
        statusCodes = {0, 2, 1};
        keyType = 0;
    } else {
        dataArr = {"全部", "待审核", "待付款", "已付款", "未通过", "取消提现"};
        // "All" cannot be 0 here as it is for recharges, since 0 is already the code for awaiting
        // review. kAllWithdrawals takes its place, and requestData sends it as empty text. Row 4,
        // 未通过, filters by -1.
        statusCodes = {kAllWithdrawals, 0, 1, 2, -1, -2};
        keyType = kAllWithdrawals;
    }
    // Until a date is chosen both bounds go to the server as empty text, also while the end field
    // reads 今天.
    startTime.clear();
    endTime.clear();
}

void WithdrawRecordsViewController::initView() {
    auto self = sharedAs<WithdrawRecordsViewController>();
    auto page = view();
    const double width = mainScreenSize().width;
    const double appHeight = mainScreenSize().height - kit::Application::statusBarHeight;

    setTitle(isRecharge ? "充值记录" : "提现记录");
    page->backgroundColor = kPageBackground;

    auto topBar = UIInitView(page, kit::Color::whiteColor(), kit::Rect(0, 0, width, kTopBarHeight));

    comboBox = kit::make<kit::ComboBox>(kit::Rect(5, 10, 90, 20));
    comboBox->setText("全部");
    comboBox->tag = 1;
    comboBox->setRows(dataArr);
    comboBox->delegate = std::static_pointer_cast<kit::ComboBoxDelegate>(self);
    // One row height for each entry: three rows for recharges, six for withdrawals.
    comboBox->setListFrame(
        kit::Rect(5, 94, 90, kit::ComboBox::kRowHeight * static_cast<double>(dataArr.size())));
    topBar->addSubview(comboBox);

    const auto fieldDelegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
    startTimeText = dateField(kit::Rect(105, 8, 90, 23), kStartFieldTag, 1, 5);
    startTimeText->delegate = fieldDelegate;
    topBar->addSubview(startTimeText);
    UIInitLabel(kit::Rect(200, 15, 50, 5), LabelLook{.font = kit::Font::systemFont(12)}, std::string("---"),
                topBar.get());
    endTimeText = dateField(kit::Rect(225, 8, 90, 23), kEndFieldTag, 0.5, 3);
    endTimeText->setText("今天");
    endTimeText->delegate = fieldDelegate;
    topBar->addSubview(endTimeText);

    listView = kit::make<kit::FoldingTableView>(kit::Rect(0, kTopBarHeight, width, appHeight - 84),
                                                kit::TableViewStyle::Grouped);
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    page->addSubview(listView);
    // The list is given its table before headerRereshing, below, starts the first load. That load
    // also needs the client and the filter values, which initData has already set.
    list.showIn(listView);
    kit::RefreshHeader::attach(*listView, self, &WithdrawRecordsViewController::headerRereshing);
    kit::LoadMoreFooter::attach(*listView, self, &WithdrawRecordsViewController::footerRereshing);
    headerRereshing();

    // Added after the bar and the table, so it lies over both, and before the date panel, so it
    // never dims that. It stays transparent until slidePanel raises its alpha.
    backView = UIInitView(page, kit::Color::blackColor(), page->bounds());
    backView->alpha = 0;

    const double pageHeight = page->bounds().height();
    // Starts with its top at the page's bottom edge, which is just out of sight; slidePanel moves
    // it up from there.
    timeView = UIInitView(page, kit::Color::whiteColor(), kit::Rect(0, pageHeight, width, kPanelHeight));
    datePicker = kit::make<kit::DatePicker>(kit::Rect(0, 20, width, kPanelHeight));
    datePicker->datePickerMode = kit::DatePickerMode::Date;
    // The wheels show days at GMT+8 whatever zone the device is in. Days are therefore formatted
    // in the picker's zone as well: 17:00 UTC is already 01:00 of the next day there, and another
    // zone could give the neighbouring date.
    datePicker->timeZone = kit::TimeZone::gmt8();
    datePicker->localeIdentifier = "zh_CN";
    datePicker->setDate(kit::Clock::current().now());
    datePicker->addTarget(self, &WithdrawRecordsViewController::datePickerValueChanged,
                          kit::ControlEvent::ValueChanged);
    timeView->addSubview(datePicker);
    timeView->addSubview(panelButton("确定", kConfirmTag, kit::Rect(20, 5, 80, 30)));
    timeView->addSubview(panelButton("取消", kCancelTag, kit::Rect(page->bounds().width() - 100, 5, 80, 30)));
}

std::shared_ptr<kit::Button> WithdrawRecordsViewController::panelButton(const std::string& title, int tag,
                                                                        const kit::Rect& frame) {
    auto button = kit::Button::withType(kit::ButtonType::Custom);
    button->setFrame(frame);
    button->setTitle(title, kit::ControlState::Normal);
    button->backgroundColor = kBrandRed;
    button->layer.cornerRadius = 4;
    button->tag = tag;
    button->addTarget(sharedAs<WithdrawRecordsViewController>(), &WithdrawRecordsViewController::btnClick,
                      kit::ControlEvent::TouchUpInside);
    return button;
}

// ---- Requests

void WithdrawRecordsViewController::headerRereshing() {
    list.pull();
}

void WithdrawRecordsViewController::footerRereshing() {
    list.more();
}

void WithdrawRecordsViewController::reloadFirstPage() {
    // The old rows belong to the former filter. They are dropped and the table redrawn before the
    // new load starts, so the page never shows them under the new status or dates while the reply
    // is awaited.
    collectionArrays.clear();
    listView->reloadData();
    list.reload();
}

std::shared_ptr<kit::DataTask> WithdrawRecordsViewController::requestData(const PageCursor::Page& page) {
    const auto user = currentUser();
    // With nobody logged in, the login prompt takes the place of the request, and null tells the
    // caller that no task was started.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<WithdrawRecordsViewController>());
        return nullptr;
    }
    const std::string userId = user->userId.value_or("");
    const std::string number = kit::format("%ld", static_cast<long>(page.number));
    kit::Parameters parameters;
    // The two operations name the same things differently: userId and user_id, status and type,
    // startDate/endDate and beginTime/endTime. A change to a filter has to be made in both sets.
    if (isRecharge) {
        parameters = {
            {"OPT", kRechargeOperation}, {"userId", userId},   {"status", kit::format("%d", keyType)},
            {"startDate", startTime},    {"endDate", endTime}, {"currPage", number}};
    } else {
        parameters = {{"OPT", kWithdrawOperation},
                      {"body", ""},
                      {"user_id", userId},
                      {"type", keyType == kAllWithdrawals ? std::string() : kit::format("%d", keyType)},
                      {"beginTime", startTime},
                      {"endTime", endTime},
                      {"currPage", number}};
    }
    // The page travels as the task's tag, because the reply handlers are handed the task and not
    // the page number.
    return requestClient->requestGet(kServicePath, parameters, PageCursor::tag(page));
}

// ---- Replies

void WithdrawRecordsViewController::startRequest() {
    HUDManager::showHUDWithMessage("加载中...", view());
}

void WithdrawRecordsViewController::httpResponseSuccess(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Json& reply) {
    // The HUD goes first, whether or not the reply is accepted. The list then judges the reply,
    // and only a refusal is reported, with the server's message behind the arrow.
    HUDManager::hiddenHUD();
    const kit::Value answer(reply);
    if (list.take(task, answer).refused()) showErrorBanner("失败 -> " + replyMessage(answer));
}

std::optional<std::vector<WithdrawRecordsViewController::Record>> WithdrawRecordsViewController::readPage(
    const kit::Value& reply) const {
    // Without records, page 1 empties the list and a later page adds nothing.
    if (isRecharge) return rowsOf<Record>(reply["records"], &RechargeModel::fromRecord);
    // Withdrawals sit one level deeper than recharges, under page inside records. Both end up in
    // the same Record variant, so code that reads a record asks which kind it holds.
    return rowsOf<Record>(reply["records"]["page"], &WithdrawRecords::fromRecord);
}

void WithdrawRecordsViewController::httpResponseFailure(NetWorkClient&,
                                                        const std::shared_ptr<kit::DataTask>& task,
                                                        const kit::Error& error) {
    // The list sorts the failure into one of its kinds. GivenUp leaves the HUD up, Failed hides it
    // and shows the banner, and any other kind hides it without a word.
    const auto failure = list.failed(task, error);
    // A page given up: the HUD is the later page's to hide.
    if (failure == PagedList::Failure::GivenUp) return;
    HUDManager::hiddenHUD();
    if (failure == PagedList::Failure::Failed) showErrorBanner("网络异常");
}

void WithdrawRecordsViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int WithdrawRecordsViewController::numberOfSectionsInTableView(kit::TableView&) {
    // One section for each record, with a single row in it. The row number is therefore 0
    // throughout, and the section number alone identifies the record.
    return static_cast<int>(collectionArrays.size());
}

int WithdrawRecordsViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> WithdrawRecordsViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<WithdrawRecordsCell>(table.dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = kit::make<WithdrawRecordsCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        // Added only when the cell is created. Adding it on every reuse would pile up targets, and
        // one touch would then call moreBtnClick several times.
        cell->moreBtn->addTarget(sharedAs<WithdrawRecordsViewController>(),
                                 &WithdrawRecordsViewController::moreBtnClick,
                                 kit::ControlEvent::TouchUpInside);
    }
    const Record* record = list.at(indexPath.section);
    if (!record) return cell;
    if (const auto* recharge = std::get_if<RechargeModel>(record)) {
        cell->showRechargeModel(*recharge);
    } else {
        cell->showWithdrawModel(std::get<WithdrawRecords>(*record));
    }
    // The tag has to follow the section at each use, since moreBtnClick finds the record by it.
    // Resetting the transform undoes a half turn that a reused cell may still carry from an opened
    // fold.
    cell->moreBtn->tag = indexPath.section;
    cell->moreBtn->transform = kit::Transform::identity();
    return cell;
}

double WithdrawRecordsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double WithdrawRecordsViewController::heightForHeaderInSection(kit::TableView&, int) {
    // Together with the footer of the section above, this leaves a gap of 4 between neighbouring
    // records.
    return 2;
}

double WithdrawRecordsViewController::heightForFooterInSection(kit::TableView&, int) {
    return 2;
}

void WithdrawRecordsViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                            const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    auto cell = std::dynamic_pointer_cast<WithdrawRecordsCell>(table.cellForRowAtIndexPath(indexPath));
    // A touch anywhere on the row does what its arrow does. The table may have no cell for the row
    // at that moment, in which case nothing opens.
    if (cell) moreBtnClick(*cell->moreBtn);
}

// ---- Folds

std::shared_ptr<kit::View> WithdrawRecordsViewController::foldContent(const Record& record, double width) {
    // The kind of record decides both the height and the lines: three for a recharge, one for a
    // withdrawal. A recharge without a completed time still gets its 成功时间 line, with nothing after
    // the caption.
    const auto* recharge = std::get_if<RechargeModel>(&record);
    auto content = UIInitView(nullptr, kit::Color::whiteColor(),
                              kit::Rect(0, 0, width, recharge ? kRechargeFoldHeight : kWithdrawFoldHeight));
    const auto line = [&](double y, const std::string& text) {
        UIInitLabel(kit::Rect(10, y, width, 20),
                    LabelLook{.font = kit::Font::systemFont(12), .textColor = kit::Color::grayColor()}, text,
                    content.get());
    };
    if (recharge) {
        line(5, "充值类型: " + recharge->paymentGateway);
        line(22, "付款时间: " + recharge->detailTime);
        line(37, "成功时间: " + recharge->completedTime);
    } else {
        line(5, "申请时间: " + std::get<WithdrawRecords>(record).auditTime);
    }
    return content;
}

void WithdrawRecordsViewController::moreBtnClick(kit::Control& sender) {
    const int index = sender.tag;
    const Record* record = list.at(index);
    // The tag may no longer match a record once the list has been emptied or reloaded; then
    // nothing is opened and the table keeps scrolling.
    if (!record) return;
    auto arrow = std::static_pointer_cast<kit::Control>(sender.shared_from_this());
    // Scrolling is off and the arrow turned from here on; the callback given to openFold undoes
    // both, so the two places have to be changed together.
    listView->scrollEnabled = false;
    arrow->transform = kit::Transform::makeRotation(kHalfTurn);
    // From here on list means the table and hides the member of that name, so the record has to be
    // looked up before this line. The callback holds table and arrow weakly: it keeps neither
    // alive and skips whichever is gone.
    std::weak_ptr<kit::FoldingTableView> list = listView;
    std::weak_ptr<kit::Control> weakArrow = arrow;
    listView->openFold(
        kit::IndexPath{index, 0}, foldContent(*record, view()->bounds().width()), nullptr,
        [list, weakArrow] {
            if (auto table = list.lock()) table->scrollEnabled = true;
            if (auto turned = weakArrow.lock()) turned->transform = kit::Transform::identity();
        },
        nullptr);
}

// ---- Status and dates

void WithdrawRecordsViewController::didChangeComboBoxValue(kit::ComboBox&, int selectedIndex) {
    // Guards the lookup below against an index outside the array, including a negative one, which
    // the cast would turn into a huge number.
    if (selectedIndex < 0 || static_cast<std::size_t>(selectedIndex) >= statusCodes.size()) return;
    keyType = statusCodes[static_cast<std::size_t>(selectedIndex)];
    reloadFirstPage();
}

void WithdrawRecordsViewController::textFieldDidBeginEditing(kit::TextField& textField) {
    // The dates come from the picker: no keyboard.
    textField.resignFirstResponder();
    // Remembers which bound the panel is open for, 0 for the start and 1 for the end. The picker
    // and the panel's buttons serve both fields and have nothing else to tell them which one is
    // meant.
    currValue = textField.tag == kStartFieldTag ? 0 : 1;
    slidePanel(true);
}

bool WithdrawRecordsViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void WithdrawRecordsViewController::datePickerValueChanged() {
    isTime = 1;
    // The day the wheels show, in the zone they show it in.
    const std::string day =
        kit::formatDate(datePicker->date(), "yyyy-MM-dd", datePicker->effectiveTimeZone());
    (currValue == 0 ? startTime : endTime) = day;
}

void WithdrawRecordsViewController::btnClick(kit::Control& sender) {
    // Confirming puts the bound into the field exactly as requestData will send it and then loads
    // anew. Either button ends by sliding the panel out.
    if (sender.tag == kConfirmTag) {
        std::string& bound = currValue == 0 ? startTime : endTime;
        auto& field = currValue == 0 ? startTimeText : endTimeText;
        // Today as the wheels would show it: the same zone as a turned date.
        if (isTime != 1) {
            bound =
                kit::formatDate(kit::Clock::current().now(), "yyyy-MM-dd", datePicker->effectiveTimeZone());
        }
        field->setText(bound);
        reloadFirstPage();
    }
    slidePanel(false);
}

void WithdrawRecordsViewController::slidePanel(bool in) {
    const double pageHeight = view()->bounds().height();
    // The panel must be visible before it moves in, because the end of an earlier slide out left
    // it hidden. The table does not scroll while the panel is up.
    if (in) timeView->hidden = false;
    listView->scrollEnabled = !in;
    std::weak_ptr<kit::View> panel = timeView;
    kit::animate(
        kPanelDuration,
        [this, in, pageHeight] {
            backView->alpha = in ? 0.5 : 0;
            kit::Rect frame = timeView->frame();
            // Only the vertical position changes. On a page 600 high the panel's top goes from 600
            // to 380 on the way in, and back to 600 on the way out.
            timeView->setFrame(
                kit::Rect(frame.x(), in ? pageHeight - 220 : pageHeight, frame.width(), kPanelHeight));
        },
        [panel, in](bool) {
            // Hiding waits for the end of the animation, or the panel would vanish before it had
            // slid out. The weak pointer lets this run after the panel is gone.
            if (auto shown = panel.lock()) shown->hidden = !in;
        });
}

void WithdrawRecordsViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw
