#include "funds/add_bank_v_card_view_controller.h"

#include "app/app_delegate.h"
#include "common/add_bank_cell.h"
#include "common/banners.h"
#include "common/code_countdown.h"
#include "common/data_helper.h"
#include "common/hud_manager.h"
#include "common/my_string.h"
#include "common/ui_init_method.h"
#include "common/ui_table_view_cell_line.h"
#include "funds/bank_info_vc.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "user/re_login.h"

namespace mw {

namespace {

constexpr int kCodeRow = 3;
constexpr int kSureRow = 4;
// Below this screen width the keyboard would cover the code row.
constexpr double kLiftBelowWidth = 568;

kit::Size screenSize() {
    return kit::Application::shared().mainScreenSize();
}

}  // namespace

AddBankVCardViewController::~AddBankVCardViewController() = default;

// ---- Life

void AddBankVCardViewController::viewDidLoad() {
    BaseVC::viewDidLoad();
    kit::NotificationCenter::defaultCenter().addObserver(sharedAs<AddBankVCardViewController>(),
                                                         kSelectBankNotification,
                                                         &AddBankVCardViewController::selectBank);
    initData();
    createView();
    // The base screen already listens for the keyboard going away; the
    // override of keyboardWillHide takes that report.
}

void AddBankVCardViewController::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void AddBankVCardViewController::initData() {
    if (!bankCard) bankCard = std::make_shared<BankCard>();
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
    titleArr = {"银行卡号", "银行预留手机号", "持卡人姓名"};
    requestClient = kit::make<NetWorkClient>();
    requestClient->delegate =
        std::static_pointer_cast<HTTPClientDelegate>(sharedAs<AddBankVCardViewController>());
}

void AddBankVCardViewController::createView() {
    auto self = sharedAs<AddBankVCardViewController>();
    const kit::Size screen = screenSize();
    setTitle("添加银行卡");
    navigationItem()->setRightBarButtonItem(rightBarButtonWithName(
        std::string("绑定说明"), std::nullopt, self, &AddBankVCardViewController::bankInfo));

    bankTableV = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                                 kit::TableViewCellSeparatorStyle::SingleLine,
                                 kit::Rect(0, 0, screen.width, screen.height));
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
    std::string* targets[] = {&bankStr, &telStr, &nameStr, &verificationStr};
    for (int row = 0; row <= kCodeRow; ++row) {
        auto field = fieldOfRow(row);
        if (!field) continue;
        field->endEditing(true);
        *targets[row] = field->text();
    }
}

void AddBankVCardViewController::getTextFieldView() {
    bankTextField = fieldOfRow(0);
    telTextField = fieldOfRow(1);
    nameField = fieldOfRow(2);
    verificationTextField = fieldOfRow(kCodeRow);
}

void AddBankVCardViewController::getCerification(kit::Control& sender) {
    auto self = sharedAs<AddBankVCardViewController>();
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(self);
        return;
    }
    getTextFieldString();
    if (!MyString::isMobileNumber(telStr)) {
        showTextBanner("请输入有效的手机号码");
        return;
    }
    requestNum = kRequestCode;
    requestClient->requestGet(kServicePath, {{"OPT", kCodeOperation}, {"userId", currentUserId()}},
                              kRequestCode);
    // The countdown runs whatever the reply, and on after the screen is left.
    auto button = std::dynamic_pointer_cast<kit::Button>(sender.shared_from_this());
    CodeCountdown::start(button, CodeCountdown::Style::ShowFirst, self);
}

void AddBankVCardViewController::sureBtnClick() {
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
    if (MyString::stringBySpaceTrim(verificationStr).empty()) {
        showTextBanner("请输入验证码");
        return;
    }
    requestNum = kRequestBind;
    requestClient->requestGet(kServicePath,
                              {{"OPT", kBindOperation},
                               {"bankCardNo", bankStr},
                               {"bankCardMobile", telStr},
                               {"validateCode", verificationStr},
                               {"accountName", nameStr},
                               {"userId", currentUserId()}},
                              kRequestBind);
    if (bankTableV->frame().y() < 0) moveTable(0);
}

void AddBankVCardViewController::bankInfo() {
    auto info = kit::make<BankInfoVC>();
    info->infoTitle = "绑定说明";
    if (auto navigation = navigationController()) navigation->pushViewController(info, true);
}

void AddBankVCardViewController::selectBank(const kit::Notification&) {}

// ---- Keyboard

void AddBankVCardViewController::moveTable(double lift) {
    const kit::Size screen = screenSize();
    std::weak_ptr<kit::TableView> weak = bankTableV;
    kit::animate(kLiftDuration, [weak, lift, screen] {
        if (auto table = weak.lock()) table->setFrame(kit::Rect(0, -lift, screen.width, screen.height));
    });
}

void AddBankVCardViewController::textFieldDidBeginEditing(kit::TextField& textField) {
    if (!verificationTextField) getTextFieldView();
    if (screenSize().width >= kLiftBelowWidth) return;
    moveTable(&textField == verificationTextField.get() ? kCodeLift : 0);
}

bool AddBankVCardViewController::textFieldShouldReturn(kit::TextField&) {
    auto code = verificationTextField ? verificationTextField : fieldOfRow(kCodeRow);
    if (code) code->becomeFirstResponder();
    return true;
}

void AddBankVCardViewController::keyboardWillHide(const kit::Notification& notification) {
    BaseVC::keyboardWillHide(notification);
    if (bankTableV) moveTable(0);
}

// ---- Replies

void AddBankVCardViewController::startRequest() {
    if (requestNum == kRequestBind) HUDManager::showHUDWithMessage("请稍后...");
}

void AddBankVCardViewController::httpResponseSuccess(NetWorkClient&,
                                                     const std::shared_ptr<kit::DataTask>& task,
                                                     const kit::Json& reply) {
    HUDManager::hiddenHUD();
    requestNum = 0;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (task && task->hasTag(kRequestBind)) {
        showTextBanner("添加银行卡成功");
        if (auto navigation = navigationController()) navigation->popViewController(true);
    }
}

void AddBankVCardViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                                     const kit::Error& error) {
    HUDManager::hiddenHUD();
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

void AddBankVCardViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int AddBankVCardViewController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(titleArr.size()) + 2;
}

std::shared_ptr<kit::TableViewCell> AddBankVCardViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto self = sharedAs<AddBankVCardViewController>();
    const std::weak_ptr<kit::TextFieldDelegate> fieldDelegate =
        std::static_pointer_cast<kit::TextFieldDelegate>(self);
    const double width = screenSize().width;
    const int row = indexPath.row;
    std::shared_ptr<kit::TableViewCell> cell;

    if (row >= 0 && static_cast<std::size_t>(row) < titleArr.size()) {
        auto form = std::dynamic_pointer_cast<AddBankCell>(table.dequeueReusableCell(kCellIdentifier));
        if (!form) form = kit::make<AddBankCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        const std::string& title = titleArr[static_cast<std::size_t>(row)];
        form->titleL->setText(title);
        form->writeText->placeholder = title;
        form->writeText->keyboardType = row == 2 ? kit::KeyboardType::Default : kit::KeyboardType::NumberPad;
        if (row == 2) form->writeText->returnKeyType = kit::ReturnKeyType::Next;
        form->writeText->tag = kFieldTag + row;
        form->writeText->delegate = fieldDelegate;
        cell = form;
    } else if (row == kCodeRow) {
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
    return indexPath.row == kSureRow ? 65 : 44;
}

double AddBankVCardViewController::heightForHeaderInSection(kit::TableView&, int) {
    return 30;
}

double AddBankVCardViewController::heightForFooterInSection(kit::TableView&, int) {
    return 30;
}

std::shared_ptr<kit::View> AddBankVCardViewController::noteView(const std::string& text) {
    const double width = screenSize().width;
    auto note = UIInitView(nullptr, kit::Color::clear(), kit::Rect(0, 0, width, 30));
    UIInitLabel(note, kit::TextAlignment::Left, text, kit::Font::systemFont(14), kit::Color::blackColor(),
                false, kit::Rect(15, 0, width - 30, 30));
    return note;
}

std::shared_ptr<kit::View> AddBankVCardViewController::viewForHeaderInSection(kit::TableView&, int) {
    return noteView("请绑定本人的储蓄卡，储蓄卡需开通网银");
}

std::shared_ptr<kit::View> AddBankVCardViewController::viewForFooterInSection(kit::TableView&, int) {
    return noteView("提醒：后续只能添加该持卡人的用户卡");
}

}  // namespace mw
