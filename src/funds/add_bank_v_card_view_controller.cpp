/*
 * Runs the screen on which a user binds a bank card, in two forms: a table built by createView and
 * an older form with its own fields and a sliding province and city panel, built by initView. In
 * the table form the typed text is copied from the cells into strings, checked and sent through
 * requestClient. The replies come back to the HTTP callbacks, which use the task's tag to tell a
 * binding from other requests. One gate is asked before a code request and another before a
 * binding, so that repeated taps do not send it again.
 */
#include "funds/add_bank_v_card_view_controller.h"

#include "common/my_string.h"
#include "funds/bank_info_vc.h"
#include "funds/bank_name_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_attributes.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/add_bank_cell.h"
#include "screen/banners.h"
#include "screen/code_countdown.h"
#include "screen/data_helper.h"
#include "screen/framed_form_look.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/ui_table_view_cell_line.h"
#include "user/current_user.h"

namespace mw {

namespace {

// These two rows follow the titled rows 0 to 2, so both numbers depend on titleArr having three
// entries.
constexpr int kCodeRow = 3;
constexpr int kSureRow = 4;
// Below this screen width the keyboard would cover the code row.
constexpr double kLiftBelowWidth = 568;

// The entry at `position`, or nothing when the position lies outside the list.
template <class T>
const T* entryAt(const std::vector<T>& list, std::int64_t position) {
    // Negative positions are ruled out before the cast to unsigned. With three entries, 0 to 2
    // give a pointer, while -1 and 3 give null. The pointer leads into the list itself and is good
    // only until that list changes.
    if (position < 0 || static_cast<std::uint64_t>(position) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(position)];
}

constexpr int kOlderRows = 5;
constexpr double kOlderRowHeight = 40;
// The older form's rows, top to bottom, titled for what each takes.
constexpr const char* kOlderRowTitles[kOlderRows] = {"持卡人姓名", "银行卡号", "开户银行", "开户省市",
                                                     "开户支行"};
constexpr const char* kProvincePlaceholder = "--请选择省份--";
constexpr const char* kCityPlaceholder = "--请选择城市--";

}  // namespace

AddBankVCardViewController::~AddBankVCardViewController() = default;

// ---- Life

void AddBankVCardViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The observer is added before the form is built; selectBank copes with that, since it checks
    // that bankLabel exists before writing to it.
    kit::NotificationCenter::defaultCenter().addObserver(sharedAs<AddBankVCardViewController>(),
                                                         kSelectBankNotification,
                                                         &AddBankVCardViewController::selectBank);
    // The data has to come first: the table made by createView asks for its rows, and these are
    // counted and titled from titleArr.
    initData();
    createView();
    // The base screen already listens for the keyboard going away; the
    // override of keyboardWillHide takes that report.
}

void AddBankVCardViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // A request cut off here ends quietly, because httpResponseFailure takes down the waiting
    // message but shows no banner for a cancellation.
    if (requestClient) requestClient->cancel();
}

void AddBankVCardViewController::initData() {
    // A card set before the view loads is kept; an empty one is made only when there is none.
    if (!bankCard) bankCard = std::make_shared<BankCard>();
    // These three ids stand until something is chosen, and requestData sends them as they are if
    // nothing was.
    bankIdStr = "-1";
    provinceIdStr = "-2";
    cityIdStr = "-3";
    provinceStr.clear();
    screenStr = "2";
    bankIdArr.clear();
    bankCodeNameArr.clear();
    provincesArr.clear();
    provinceIdArr.clear();
    citysArr.clear();
    cityIdArr.clear();
    // The order fixes the meaning of the rows: getTextFieldString reads row 0 as the card number,
    // row 1 as the phone number and row 2 as the holder's name.
    titleArr = {"银行卡号", "银行预留手机号", "持卡人姓名"};
    requestClient = kit::make<NetWorkClient>();
    requestClient->delegate =
        std::static_pointer_cast<HTTPClientDelegate>(sharedAs<AddBankVCardViewController>());
}

void AddBankVCardViewController::createView() {
    auto self = sharedAs<AddBankVCardViewController>();
    const kit::Size screen = mainScreenSize();
    setTitle("添加银行卡");
    navigationItem()->setRightBarButtonItem(rightBarButtonWithName(
        std::string("绑定说明"), std::nullopt, self, &AddBankVCardViewController::bankInfo));

    bankTableV = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                                 kit::TableViewCellSeparatorStyle::SingleLine,
                                 kit::Rect(0, 0, screen.width, screen.height));
    // The table does not scroll by itself; moveTable shifts its whole frame when the keyboard
    // needs the room.
    bankTableV->scrollEnabled = false;
    DataHelper::setExtraCellLineHidden(bankTableV);
}

// ---- The form

std::shared_ptr<kit::TextField> AddBankVCardViewController::fieldOfRow(int row) {
    if (!bankTableV) return nullptr;
    auto cell = bankTableV->cellForRowAtIndexPath({0, row});
    if (!cell) return nullptr;
    return std::dynamic_pointer_cast<kit::TextField>(cell->viewWithTag(kFieldTag + row));
}

void AddBankVCardViewController::getTextFieldString() {
    // The targets stand in row order, 0 to kCodeRow, so that the row number serves as the index. A
    // new input row needs its string at the same place here.
    std::string* targets[] = {&bankStr, &telStr, &nameStr, &verificationStr};
    for (int row = 0; row <= kCodeRow; ++row) {
        auto field = fieldOfRow(row);
        // A row without a field keeps the string read earlier instead of being emptied.
        if (!field) continue;
        field->endEditing(true);
        *targets[row] = field->text();
    }
}

// Remembers the fields of the table form, which can be found only once the table has made their
// cells. Any field not found stays null.
void AddBankVCardViewController::getTextFieldView() {
    bankTextField = fieldOfRow(0);
    telTextField = fieldOfRow(1);
    nameField = fieldOfRow(2);
    verificationTextField = fieldOfRow(kCodeRow);
}

void AddBankVCardViewController::getCerification(kit::Control& sender) {
    // A gate that is not open drops the tap before anything is read or checked, so no second
    // request or countdown starts.
    if (!codeGate_.isOpen()) return;
    auto self = sharedAs<AddBankVCardViewController>();
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(self);
        return;
    }
    // The strings are refreshed from the cells first; otherwise the check below would judge the
    // number as it stood at the last reading.
    getTextFieldString();
    if (!MyString::isMobileNumber(telStr)) {
        showTextBanner("请输入有效的手机号码");
        return;
    }
    // Set before the request is sent, because startRequest reads it to decide whether to show the
    // waiting message; a code request shows none.
    requestNum = kRequestCode;
    codeGate_.hold(requestClient->requestGet(
        kServicePath, {{"OPT", kCodeOperation}, {"userId", currentUserId()}}, kRequestCode));
    // The countdown runs whatever the reply, and on after the screen is left.
    auto button = std::dynamic_pointer_cast<kit::Button>(sender.shared_from_this());
    CodeCountdown::start(button, CodeCountdown::Style::ShowFirst, self);
}

// Checks the input from the top row to the bottom one and stops at the first failure, so the user
// sees one banner at a time. Nothing is sent until the card number, phone number, name and code
// have all passed.
void AddBankVCardViewController::sureBtnClick() {
    if (!bindGate_.isOpen()) return;
    // The login is checked before the input, since the request carries the current user's id.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<AddBankVCardViewController>());
        return;
    }
    getTextFieldString();
    if (MyString::isNull(bankStr)) {
        showTextBanner("请输入有效的银行卡号");
        return;
    }
    if (!MyString::isMobileNumber(telStr)) {
        showTextBanner("请输入有效的手机号码");
        return;
    }
    if (!MyString::isValidChinese(nameStr)) {
        showTextBanner("请输入汉字");
        return;
    }
    // Trimming serves this test alone: a code of two spaces counts as empty, but the request below
    // carries the text as it was typed.
    if (MyString::stringBySpaceTrim(verificationStr).empty()) {
        showTextBanner("请输入验证码");
        return;
    }
    requestNum = kRequestBind;
    bindGate_.hold(requestClient->requestGet(kServicePath,
                                             {{"OPT", kBindOperation},
                                              {"bankCardNo", bankStr},
                                              {"bankCardMobile", telStr},
                                              {"validateCode", verificationStr},
                                              {"accountName", nameStr},
                                              {"userId", currentUserId()}},
                                             kRequestBind));
    // A negative y means that the table is still lifted for the code field, so it is brought back
    // to the top of the screen.
    if (bankTableV->frame().y() < 0) moveTable(0);
}

void AddBankVCardViewController::bankInfo() {
    auto info = kit::make<BankInfoVC>();
    info->infoTitle = "绑定说明";
    if (auto navigation = navigationController()) navigation->pushViewController(info, true);
}

void AddBankVCardViewController::selectBank(const kit::Notification& notification) {
    // The notification carries the position as text, so "2" selects the third bank. An object of
    // another type gives a null pointer here and counts as position 0.
    const auto* text = std::any_cast<std::string>(&notification.object);
    const std::int64_t position = text ? kit::integerValue(*text) : 0;
    // Nothing fills the lists: a position outside them changes nothing.
    const std::string* name = entryAt(bankCodeNameArr, position);
    const std::string* id = entryAt(bankIdArr, position);
    // Name and id must both exist before either is used, so that the label and bankIdStr cannot
    // come to describe different banks.
    if (!name || !id) return;
    if (bankLabel) bankLabel->setText(*name);
    bankIdStr = *id;
}

// ---- Keyboard

void AddBankVCardViewController::moveTable(double lift) {
    const kit::Size screen = mainScreenSize();
    // The animation holds the table weakly, so it does not keep the table alive and does nothing
    // if the table is gone.
    std::weak_ptr<kit::TableView> weak = bankTableV;
    kit::animate(kLiftDuration, [weak, lift, screen] {
        if (auto table = weak.lock()) table->setFrame(kit::Rect(0, -lift, screen.width, screen.height));
    });
}

void AddBankVCardViewController::textFieldDidBeginEditing(kit::TextField& textField) {
    // The older form has no table: its own fields stay as they are.
    if (!bankTableV) return;
    // The fields are looked up when editing first begins, as their cells exist by then. While the
    // code field has not been found, each new start of editing tries again.
    if (!verificationTextField) getTextFieldView();
    if (mainScreenSize().width >= kLiftBelowWidth) return;
    // The field is recognised by its address. Editing any other field sets the lift back to 0, so
    // moving from the code row to an upper row lowers the table again.
    moveTable(&textField == verificationTextField.get() ? kCodeLift : 0);
}

bool AddBankVCardViewController::textFieldShouldReturn(kit::TextField&) {
    // The return key leads on to the code field. The lookup covers the case where the fields were
    // not remembered yet; without a table it finds nothing and the focus stays.
    auto code = verificationTextField ? verificationTextField : fieldOfRow(kCodeRow);
    if (code) code->becomeFirstResponder();
    return true;
}

void AddBankVCardViewController::keyboardWillHide(const kit::Notification& notification) {
    BaseVC::keyboardWillHide(notification);
    // Undoes the lift however the keyboard was closed. The older form has no table to move.
    if (bankTableV) moveTable(0);
}

// ---- Replies

void AddBankVCardViewController::startRequest() {
    // Only the table form's binding shows the waiting message; both HTTP result callbacks take it
    // down.
    if (requestNum == kRequestBind) HUDManager::showHUDWithMessage("请稍后...");
}

void AddBankVCardViewController::httpResponseSuccess(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Json& reply) {
    // The message goes before the reply is judged, so that a refusal by the server does not leave
    // it standing over the form.
    HUDManager::hiddenHUD();
    requestNum = 0;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // The older form's binding shows nothing on success.
    if (task && task->hasTag(kRequestBind)) {
        // The form is on its way out: no other binding from it.
        bindGate_.shut();
        showTextBanner("添加银行卡成功");
        if (auto navigation = navigationController()) navigation->popViewController(true);
    }
}

void AddBankVCardViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                     const kit::Error& error) {
    // This has to stay ahead of the cancellation check: a binding cancelled by leaving the screen
    // would otherwise return early and leave the waiting message up.
    HUDManager::hiddenHUD();
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

bool AddBankVCardViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                             const ChangeOutcome& outcome) {
    return saidByFailureReport(outcome);
}

void AddBankVCardViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int AddBankVCardViewController::numberOfRowsInSection(kit::TableView&, int) {
    // Three titles plus the code row and the button row make five, numbered 0 to 4. A fourth title
    // would take row 3 for itself, so the code row would no longer appear unless kCodeRow and
    // kSureRow moved too.
    return static_cast<int>(titleArr.size()) + 2;
}

std::shared_ptr<kit::TableViewCell> AddBankVCardViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto self = sharedAs<AddBankVCardViewController>();
    const std::weak_ptr<kit::TextFieldDelegate> fieldDelegate =
        std::static_pointer_cast<kit::TextFieldDelegate>(self);
    const double width = mainScreenSize().width;
    const int row = indexPath.row;
    std::shared_ptr<kit::TableViewCell> cell;

    if (row >= 0 && static_cast<std::size_t>(row) < titleArr.size()) {
        // An absent cell and one of another type both end as null here, and a new cell is then
        // made.
        auto form = std::dynamic_pointer_cast<AddBankCell>(table.dequeueReusableCell(kCellIdentifier));
        if (!form) form = kit::make<AddBankCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        const std::string& title = titleArr[static_cast<std::size_t>(row)];
        // A reused cell may come from another row, so its title, placeholder, keyboard and tag are
        // set again. The tag matters most, since fieldOfRow searches by it.
        form->titleL->setText(title);
        form->writeText->placeholder = title;
        form->writeText->keyboardType = row == 2 ? kit::KeyboardType::Default : kit::KeyboardType::NumberPad;
        if (row == 2) form->writeText->returnKeyType = kit::ReturnKeyType::Next;
        form->writeText->tag = kFieldTag + row;
        form->writeText->delegate = fieldDelegate;
        cell = form;
    } else if (row == kCodeRow) {
        // The code row and the button row are built anew on each call and not dequeued; codeBtn
        // and sureBtn refer to the buttons made last.
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, "");
        auto code = kit::make<kit::TextField>(kit::Rect(20, 7, 100, 30));
        code->textAlignment = kit::TextAlignment::Left;
        code->textColor = kit::Color::blackColor();
        code->font = kit::Font::systemFont(14);
        code->placeholder = "请输入验证码";
        code->keyboardType = kit::KeyboardType::NumberPad;
        code->borderStyle = kit::TextBorderStyle::RoundedRect;
        code->tag = kFieldTag + kCodeRow;
        code->delegate = fieldDelegate;
        cell->contentView()->addSubview(code);
        // Placed from the right edge: on a screen 320 wide the button runs from 200 to 300, which
        // leaves the same margin of 20 as the field has on the left.
        codeBtn = kit::make<ButtonLayer>(kit::Rect(width - 120, 7, 100, 30), "获取验证码");
        codeBtn->addTarget(self, &AddBankVCardViewController::getCerification,
                           kit::ControlEvent::TouchUpInside);
        cell->contentView()->addSubview(codeBtn);
    } else {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, "");
        sureBtn = kit::make<ButtonLayer>(kit::Rect(15, 10, width - 30, 45), "下一步");
        sureBtn->addTarget(self, &AddBankVCardViewController::sureBtnClick, kit::ControlEvent::TouchUpInside);
        cell->contentView()->addSubview(sureBtn);
    }
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    Line::setCustomLineWithTableView(*cell, table, indexPath);
    return cell;
}

double AddBankVCardViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    // The button is 45 high with 10 above and below it, which makes 65. In the code row, 7 + 30 +
    // 7 makes 44.
    return indexPath.row == kSureRow ? 65 : 44;
}

double AddBankVCardViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 30;
}

double AddBankVCardViewController::heightForFooterInSection(kit::TableView&, int) {
    return 30;
}

// Builds the strip used for both header and footer. Its height of 30 matches what the two height
// methods return, so a change belongs in all three places.
std::shared_ptr<kit::View> AddBankVCardViewController::noteView(const std::string& text) {
    const double width = mainScreenSize().width;
    // Made without a parent, so the returned pointer is what keeps it alive until the table takes
    // it; the label inside is held by the strip.
    auto note = UIInitView(nullptr, kit::Color::clear(), kit::Rect(0, 0, width, 30));
    UIInitLabel(kit::Rect(15, 0, width - 30, 30), LabelLook{.font = kit::Font::systemFont(14)}, text,
                note.get());
    return note;
}

std::shared_ptr<kit::View> AddBankVCardViewController::viewForHeaderInSection(kit::TableView&, int) {
    return noteView("请绑定本人的储蓄卡，储蓄卡需开通网银");
}

std::shared_ptr<kit::View> AddBankVCardViewController::viewForFooterInSection(kit::TableView&, int) {
    return noteView("提醒：后续只能添加该持卡人的用户卡");
}

// ---- The older form

void AddBankVCardViewController::initNavigationBar() {
    setTitle("添加银行卡");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AddBankVCardViewController>(), &AddBankVCardViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void AddBankVCardViewController::initView() {
    auto self = sharedAs<AddBankVCardViewController>();
    const std::weak_ptr<kit::TextFieldDelegate> fieldDelegate =
        std::static_pointer_cast<kit::TextFieldDelegate>(self);
    const kit::Size screen = mainScreenSize();
    const double width = screen.width;
    initNavigationBar();

    auto page = view();
    page->backgroundColor = kPageBackground;
    // This full-page control closes the keyboard when the user taps beside the form. It is added
    // first so that everything added later lies above it and gets its own touches.
    auto outside = kit::make<kit::Control>(page->bounds());
    outside->autoresizingMask = kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    outside->addTarget(self, &AddBankVCardViewController::ControlAction, kit::ControlEvent::TouchUpInside);
    page->addSubview(outside);

    UIInitLabel(kit::Rect(10, 70, width - 20, 30),
                LabelLook{.font = kit::Font::systemFont(15), .textColor = kit::Color::darkGrayColor()},
                std::string("请绑定本人的储蓄卡，储蓄卡需开通网银"), page.get());

    const kit::Rect boxFrame(5, 100, width - 10, 210);
    auto box = UIInitView(page, kit::Color::whiteColor(), boxFrame);
    box->layer.cornerRadius = 5;
    box->clipsToBounds = true;
    auto inside = kit::make<kit::Control>(boxFrame);
    inside->addTarget(self, &AddBankVCardViewController::ControlAction, kit::ControlEvent::TouchUpInside);
    box->addSubview(inside);

    // Rows are 40 apart: the title of row 2 sits at 16 + 80 = 96 and its line at 46 + 80 = 126.
    // The last row gets no line, as the box ends below it.
    for (int row = 0; row < kOlderRows; ++row) {
        UIInitLabel(kit::Rect(5, 16 + kOlderRowHeight * row, 110, 20), LabelLook{},
                    std::string(kOlderRowTitles[row]), box.get());
        if (row < kOlderRows - 1) {
            UIInitView(box, kit::Color::grayColor(),
                       kit::Rect(5, 46 + kOlderRowHeight * row, width - 20, 0.5));
        }
    }
    // The arrows belong to rows 2 and 3, the bank and the province with city, which are chosen by
    // a tap and not typed.
    for (const double y : {95.0, 135.0}) {
        UIInitImageView(box, kit::Image::named("cell_more_btn"), kit::Rect(width - 35, y, 20, 20));
    }

    // Makes a right-aligned field inside the box with this screen as its delegate. The callers set
    // the frame by hand to fit the row's title, as in 10 + 40 = 50 for the second row.
    auto makeField = [&](const kit::Rect& frame, const std::string& placeholder) {
        auto field = kit::make<kit::TextField>(frame);
        field->borderStyle = kit::TextBorderStyle::None;
        field->font = kit::Font::systemFont(15);
        field->textAlignment = kit::TextAlignment::Right;
        field->placeholder = placeholder;
        field->delegate = fieldDelegate;
        box->addSubview(field);
        return field;
    };
    nameField = makeField(kit::Rect(105, 10, width - 125, 36), "请输入持卡人姓名");
    nameField->textColor = kit::Color::blackColor();
    idField = makeField(kit::Rect(105, 50, width - 125, 36), "请输入银行卡号");
    idField->keyboardType = kit::KeyboardType::NumberPad;
    idField->tag = kCardNumberTag;

    auto tappable = [&](const kit::Rect& frame, void (AddBankVCardViewController::*action)()) {
        // Starts with an empty text, which selectBank or sureClick fills in once a choice is made.
        // The width ends at the arrow: 120 + (width - 155) is width - 35.
        auto label =
            UIInitLabel(frame, LabelLook{.alignment = kit::TextAlignment::Right}, std::string(), box.get());
        label->userInteractionEnabled = true;
        label->addGestureRecognizer(kit::make<kit::TapGestureRecognizer>(self, action));
        return label;
    };
    bankLabel = tappable(kit::Rect(120, 94, width - 155, 25), &AddBankVCardViewController::bankTap);
    provinceCityLabel = tappable(kit::Rect(120, 134, width - 155, 25), &AddBankVCardViewController::cityTap);

    auto makeBox = [&](const kit::Rect& frame, const std::string& text, int tag) {
        auto comboBox = kit::make<kit::ComboBox>(frame);
        comboBox->setText(text);
        // The tag is how didChangeComboBoxValue tells the boxes apart, since all of them report to
        // the same delegate.
        comboBox->tag = tag;
        comboBox->userInteractionEnabled = false;
        comboBox->delegate = std::static_pointer_cast<kit::ComboBoxDelegate>(self);
        return comboBox;
    };
    provinceComboBox = makeBox(kit::Rect(5, 90, width - 20, 36), kProvincePlaceholder, kProvinceBoxTag);
    cityComboBox = makeBox(kit::Rect(5, 130, width - 20, 36), kCityPlaceholder, kCityBoxTag);

    branchbankField = makeField(kit::Rect(105, 170, width - 125, 36), "请填写开户支行名称");

    olderSureBtn = kit::Button::withType(kit::ButtonType::Custom);
    // Hung below the box: it ends at 100 + 210 = 310, so the button starts at 326 and ends at 371,
    // and the reminder follows at 381.
    olderSureBtn->setFrame(kit::Rect(10, boxFrame.maxY() + 16, width - 20, 45));
    olderSureBtn->layer.cornerRadius = 3;
    olderSureBtn->clipsToBounds = true;
    olderSureBtn->backgroundColor = kBrandRed;
    olderSureBtn->titleLabel()->setFont(kit::Font::systemFont(16));
    olderSureBtn->setTitle("下一步", kit::ControlState::Normal);
    olderSureBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    olderSureBtn->addTarget(self, &AddBankVCardViewController::sureBtnClick,
                            kit::ControlEvent::TouchUpInside);
    page->addSubview(olderSureBtn);

    UIInitLabel(kit::Rect(10, olderSureBtn->frame().maxY() + 10, width - 20, 30),
                LabelLook{.font = kit::Font::systemFont(15), .textColor = kit::Color::darkGrayColor()},
                std::string("提醒：后续只能添加该持卡人的用户卡"), page.get());

    // The panel starts a full panel height below the screen's bottom edge, out of sight until
    // cityTap slides it in. It is added last so that it covers the form when shown.
    provinceBackView = UIInitView(page, kit::Color::blackColor(),
                                  kit::Rect(0, screen.height + kPanelHeight, width, kPanelHeight));
    // The picker begins at 40 to leave a strip for the two buttons, which take up 5 to 35.
    pickerView = kit::make<kit::PickerView>(kit::Rect(0, 40, width, 160));
    pickerView->backgroundColor = kit::Color::whiteColor();
    pickerView->showsSelectionIndicator = true;
    pickerView->setDelegate(std::static_pointer_cast<kit::PickerViewDelegate>(self));
    provinceBackView->addSubview(pickerView);
    auto panelButton = [&](const kit::Rect& frame, const std::string& title,
                           void (AddBankVCardViewController::*action)()) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        button->setFrame(frame);
        button->setTitle(title, kit::ControlState::Normal);
        button->addTarget(self, action, kit::ControlEvent::TouchUpInside);
        provinceBackView->addSubview(button);
    };
    panelButton(kit::Rect(10, 5, 60, 30), "取消", &AddBankVCardViewController::cancelClick);
    panelButton(kit::Rect(width - 70, 5, 60, 30), "确定", &AddBankVCardViewController::sureClick);
}

void AddBankVCardViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void AddBankVCardViewController::endOlderEditing() {
    for (const auto& field : {nameField, idField, branchbankField}) {
        // The check lets this be called before initView has made the fields.
        if (field) field->endEditing(true);
    }
}

void AddBankVCardViewController::ControlAction() {
    endOlderEditing();
}

// Slides the panel to the height `y` and then calls `completion`, if one is given. Screen height
// minus kPanelHeight shows the whole panel; screen height plus kPanelHeight hides it.
void AddBankVCardViewController::movePanel(double y, std::function<void(bool)> completion) {
    const double width = mainScreenSize().width;
    std::weak_ptr<kit::View> weak = provinceBackView;
    kit::animate(
        kPanelDuration,
        [weak, y, width] {
            if (auto panel = weak.lock()) panel->setFrame(kit::Rect(0, y, width, kPanelHeight));
        },
        std::move(completion));
}

void AddBankVCardViewController::cityTap() {
    // The keyboard is closed first because the panel comes up in the same place at the bottom of
    // the screen.
    endOlderEditing();
    // Reloaded before the panel slides in, so that the picker shows the lists as they are now.
    if (pickerView) pickerView->reloadAllComponents();
    movePanel(mainScreenSize().height - kPanelHeight);
}

void AddBankVCardViewController::cancelClick() {
    // Only slides the panel away; the label keeps its text, since that is written by sureClick.
    movePanel(mainScreenSize().height + kPanelHeight);
}

void AddBankVCardViewController::sureClick() {
    // The completion runs after the animation, perhaps when the screen is already gone, so it
    // holds the screen weakly and checks it before use.
    std::weak_ptr<AddBankVCardViewController> weak = sharedAs<AddBankVCardViewController>();
    movePanel(mainScreenSize().height + kPanelHeight, [weak](bool) {
        auto self = weak.lock();
        if (self && self->provinceCityLabel) self->provinceCityLabel->setText(self->provinceStr);
    });
}

void AddBankVCardViewController::bankTap() {
    endOlderEditing();
    const kit::Size screen = mainScreenSize();
    if (provinceBackView) {
        // Put out of sight at once and without animation, because another screen is about to cover
        // this one and the panel should not be open on return.
        provinceBackView->setFrame(kit::Rect(0, screen.height + kPanelHeight, screen.width, kPanelHeight));
    }
    if (auto navigation = navigationController()) {
        navigation->pushViewController(kit::make<bankNameViewController>(), true);
    }
}

void AddBankVCardViewController::requestData() {
    // The same gate guards sureBtnClick, so a binding sent from either form holds back the other.
    if (!bindGate_.isOpen()) return;
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<AddBankVCardViewController>());
        return;
    }
    // A field that was never made is sent as an empty text instead of being dereferenced.
    auto text = [](const std::shared_ptr<kit::TextField>& field) {
        return field ? field->text() : std::string();
    };
    requestNum = kRequestOlderBind;
    bindGate_.hold(requestClient->requestGet(kServicePath,
                                             {{"OPT", kBindOperation},
                                              {"body", ""},
                                              {"addBankCode", bankIdStr},
                                              {"addProviceCode", provinceIdStr},
                                              {"addCityCode", cityIdStr},
                                              {"addBranchBankName", text(branchbankField)},
                                              {"addAccount", text(idField)},
                                              {"addAccountName", text(nameField)},
                                              {"id", currentUserId()}},
                                             kRequestOlderBind));
}

void AddBankVCardViewController::requestCityData(const std::string& provinceId) {
    cityParameters = {{"OPT", kCityOperation}, {"body", ""}, {"provinceCode", provinceId}};
    // The client normally comes from initData; this covers a call made before it, with the same
    // delegate.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<AddBankVCardViewController>());
    }
    // The cities are never asked for.
}

void AddBankVCardViewController::didChangeComboBoxValue(kit::ComboBox& comboBox, int selectedIndex) {
    switch (comboBox.tag) {
        case kProvinceBoxTag: {
            const std::string* id = entryAt(provinceIdArr, selectedIndex);
            // An index outside the list leaves the earlier province, and the city box with it,
            // untouched.
            if (!id) return;
            // The city shown belongs to the province chosen before, so the box goes back to its
            // placeholder.
            if (cityComboBox) cityComboBox->setText(kCityPlaceholder);
            provinceIdStr = *id;
            requestCityData(provinceIdStr);
            break;
        }
        case kCityBoxTag:
            if (const std::string* id = entryAt(cityIdArr, selectedIndex)) cityIdStr = *id;
            break;
        case kBankBoxTag:
            if (const std::string* id = entryAt(bankIdArr, selectedIndex)) bankIdStr = *id;
            break;
        default:
            break;
    }
}

int AddBankVCardViewController::numberOfComponentsInPickerView(kit::PickerView&) {
    // Component 0 holds the provinces and component 1 the cities; the row, title and selection
    // methods rely on this order.
    return 2;
}

int AddBankVCardViewController::numberOfRowsInComponent(kit::PickerView&, int component) {
    return static_cast<int>(component == 0 ? provincesArr.size() : citysArr.size());
}

std::string AddBankVCardViewController::titleForRow(kit::PickerView&, int row, int component) {
    const std::string* title = entryAt(component == 0 ? provincesArr : citysArr, row);
    // A row outside the list gets an empty title, so a picker that still asks for rows of a
    // longer, replaced list does no harm.
    return title ? *title : std::string();
}

void AddBankVCardViewController::didSelectRow(kit::PickerView& picker, int row, int component) {
    // A new city only changes the combined text, in the form "province,city", using the province
    // row selected at that moment. If either name is missing, the earlier text stays.
    if (component == 1) {
        const std::string* province = entryAt(provincesArr, picker.selectedRowInComponent(0));
        const std::string* city = entryAt(citysArr, row);
        if (!province || !city) return;
        provinceStr = kit::format("%@,%@", *province, *city);
        return;
    }
    const std::string* province = entryAt(provincesArr, row);
    const std::string* provinceId = entryAt(provinceIdArr, row);
    if (!province || !provinceId) return;
    provinceIdStr = kit::format("%ld", static_cast<long>(row));
    // Read before the reload below, which may change the picker's selected city row.
    const int notedCity = picker.selectedRowInComponent(1);
    // Looked up with find, since indexing the map would add an empty entry for a province without
    // cities.
    const auto cities = cityDics.find(*provinceId);
    cityNameArr = cities == cityDics.end() ? std::vector<CityRecord>() : cities->second;
    std::string cityText;
    // Also protects the `size() - 1` below, which would wrap round to a huge number for an empty
    // list.
    if (!cityNameArr.empty()) {
        citysArr.clear();
        cityIdArr.clear();
        for (const auto& record : cityNameArr) {
            citysArr.push_back(record.name);
            // Names and ids are added in step, so one index always picks the name and the id of
            // the same city.
            cityIdArr.push_back(kit::format("%ld", static_cast<long>(record.rowId)));
        }
        picker.reloadComponent(1);
        // The row noted before the reload, or the last city when the new list is shorter.
        const std::size_t last = cityNameArr.size() - 1;
        // With three cities the last index is 2: a noted row 5 becomes 2, row 1 stays 1, and -1
        // for no selection becomes 0.
        const std::size_t chosen = notedCity < 0 ? 0 : std::min(static_cast<std::size_t>(notedCity), last);
        cityText = citysArr[chosen];
        cityIdStr = cityIdArr[chosen];
    }
    provinceStr = kit::format("%@,%@", *province, cityText);
}

}  // namespace mw
