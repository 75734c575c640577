/*
 * Drives one screen from a state query to a face chosen by the answer, and on to the requests the
 * form can send. Loading builds a table and a web view, both hidden, and then asks for the
 * account's state. The reply fills the state fields, showView() sets face_ from them, and the
 * table callbacks answer by face_ and isCheck. A successful registration pushes the authorisation
 * screen; a lost one asks for the state again, and that reply takes the same path through
 * readState() and showView().
 */
#include "funds/baofoo_register_vc.h"

#include "common/my_string.h"
#include "funds/authorise_baofoo_vc.h"
#include "funds/authorise_name_cell.h"
#include "kit/ui/application.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/text_attributes.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/add_bank_cell.h"
#include "screen/banners.h"
#include "screen/button_layer.h"
#include "screen/code_countdown.h"
#include "screen/data_helper.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/ui_table_view_cell_line.h"
#include "screen/web_scheme_guard.h"
#include "user/current_user.h"

namespace mw {

namespace {

// Positions in the form's single section. The phone and code rows also give their fields' tags, as
// kFieldTag plus the row, so moving a row moves its tag with it.
constexpr int kPhoneRow = 0;
constexpr int kRegisterCodeRow = 1;
constexpr double kCheckHeaderHeight = 40;

}  // namespace

// The container this screen is the root of: the side menu gives it one of its
// own, whose bar it styles; pushed elsewhere, the bar is the opener's.
std::shared_ptr<kit::NavigationController> BaofooRegisterVC::ownNavigation() {
    return isNavRoot() ? navigationController() : nullptr;
}

BaofooRegisterVC::~BaofooRegisterVC() = default;

// ---- Life

void BaofooRegisterVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    // The order matters: the state query uses the client that initData() makes, and its reply
    // unhides and reloads the table, or unhides the web view, that createView() makes.
    createView();
    initData();
    queryBaofuStatus();
    if (auto navigation = ownNavigation()) navigation->navigationBar()->barStyle = kit::BarStyle::Default;
}

void BaofooRegisterVC::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // The client exists only after initData(), hence the check. Pushing the authorisation screen
    // also makes this one disappear, so this runs on the way forward as well as on the way back.
    if (requestClient) requestClient->cancel();
}

void BaofooRegisterVC::createView() {
    auto self = sharedAs<BaofooRegisterVC>();
    const kit::Size screen = mainScreenSize();
    view()->backgroundColor = kPageBackground;

    registerTableV = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                                     kit::TableViewCellSeparatorStyle::SingleLine,
                                     kit::Rect(0, 0, screen.width, screen.height));

    const double applicationHeight = screen.height - kit::Application::statusBarHeight;
    // The web view leaves out the status bar and 44 points more, while the table takes the full
    // screen height. On a screen 667 high with a status bar of 20 the web view is 667 - 20 - 44 =
    // 603 high.
    authorWebV = kit::make<kit::WebView>(kit::Rect(0, 0, screen.width, applicationHeight - 44));
    authorWebV->delegate = std::static_pointer_cast<kit::WebViewDelegate>(self);
    authorWebV->scalesPageToFit = true;
    view()->addSubview(authorWebV);

    // Both stay hidden until showView() picks a face, so nothing half-filled shows while the state
    // request is out.
    registerTableV->hidden = true;
    authorWebV->hidden = true;

    // Touches on the page, outside the controls, put the keyboard away; the
    // controls still take theirs.
    auto touches = kit::make<kit::TapGestureRecognizer>(self, &BaofooRegisterVC::touchesBegan);
    touches->cancelsTouchesInView = false;
    view()->addGestureRecognizer(touches);

    if (auto navigation = ownNavigation()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        navigation->navigationBar()->setTitleTextAttributes(title);
    }
    setTitle("宝付注册绑定");
}

void BaofooRegisterVC::initData() {
    dataArr.clear();
    requestClient = kit::make<NetWorkClient>();
    // Set before the first request goes out, because the replies come back through the delegate
    // methods below.
    requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<BaofooRegisterVC>());
}

// ---- The state

void BaofooRegisterVC::queryBaofuStatus() {
    const auto user = currentUser();
    // Without a user no request is sent, and the screen keeps Face::Empty behind the log-in
    // prompt.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<BaofooRegisterVC>());
        return;
    }
    requestClient->requestGet(kServicePath, {{"OPT", kStateOperation}, {"userId", user->userId.value_or("")}},
                              kRequestState);
}

void BaofooRegisterVC::readState(const kit::Value& reply) {
    // Missing or null texts read as empty: no real name means the user must
    // authenticate first, and the bound face shows empty values.
    baofuId = displayText(reply["baofuAccount"]);
    bindAccountStatus = replyInteger(reply["bindAccountStatus"]);
    // This flag alone does not give the bound face: showView() also wants bindStatus to be "1".
    isBindAccount = bindAccountStatus == 1;
    bindStatus = replyDescription(reply["bindStatus"]);
    bindTime = displayText(reply["bindTime"]);
    identityID = displayText(reply["id_number"]);
    realName = displayText(reply["real_name"]);
}

// The tests run in order, and the real name comes first because no other face is offered without
// it. A pair that fits no branch leaves the face as it was: with bindAccountStatus 0 and
// bindStatus "1", the bound test fails, the text is neither empty nor "0", and the last branch
// returns.
void BaofooRegisterVC::showView() {
    if (realName.empty()) {
        showTextBanner("请先实名认证");
        return;
    }
    if (isBindAccount && bindStatus == "1") {
        face_ = Face::Bound;
        setTitle("宝付账户信息");
        // The number of titles is also the bound face's row count. Their order must match the
        // values httpResponseSuccess() puts in dataArr, since a row takes its title and its value
        // by the same index.
        titleArr = {"真实姓名", "身份证号码", "宝付账号", "绑定时间"};
        registerTableV->hidden = false;
    } else if (bindStatus.empty()) {
        // Read again after a lost registration, the form keeps what the user
        // entered and ticked.
        if (face_ != Face::Form) isCheck = false;
        face_ = Face::Form;
        registerTableV->hidden = false;
        registerTableV->scrollEnabled = false;
        titleArr = {"手机号码"};
    } else if (bindStatus == "0") {
        face_ = Face::Authorisation;
        setTitle("宝付授权");
        authorWebV->hidden = false;
        authorWebV->loadRequest(kit::WebRequest(AuthoriseBaofooVC::authorisationAddress(currentUserId())));
    } else {
        return;
    }
    DataHelper::setExtraCellLineHidden(registerTableV);
}

// ---- The form

std::shared_ptr<kit::TextField> BaofooRegisterVC::fieldOfRow(int row) {
    // Finds a field by its tag within its row: the phone is tag 100 in row 0, the code tag 101 in
    // row 1. The result is null when the table gives no cell or the cell has no such text field,
    // as for row 1 while the box is unticked and that row holds the button.
    if (!registerTableV) return nullptr;
    auto cell = registerTableV->cellForRowAtIndexPath({0, row});
    if (!cell) return nullptr;
    return std::dynamic_pointer_cast<kit::TextField>(cell->viewWithTag(kFieldTag + row));
}

// A field that cannot be found leaves the last copied text in place. The code is read only while
// the box is ticked, so verificationStr can hold an older entry; sureBtnClick() therefore looks at
// isCheck before using it.
void BaofooRegisterVC::getTextString() {
    auto phone = fieldOfRow(kPhoneRow);
    if (phone) telStr = phone->text();
    if (isCheck) {
        if (auto code = fieldOfRow(kRegisterCodeRow)) {
            verificationStr = code->text();
            code->endEditing(true);
        }
    }
    if (phone) phone->endEditing(true);
}

void BaofooRegisterVC::touchesBegan() {
    if (auto phone = fieldOfRow(kPhoneRow)) phone->endEditing(true);
}

// The number is checked before the countdown starts and before the gate is held, so after a wrong
// number the user can correct it and press again at once.
void BaofooRegisterVC::getCerification(kit::Control& sender) {
    if (!codeGate_.isOpen()) return;
    getTextString();
    if (!MyString::isMobileNumber(telStr)) {
        showErrorBanner("请输入有效的手机号码");
        return;
    }
    // The sender must be owned by a shared_ptr, as the button in the code row is. The cast gives
    // null for a control that is not a button.
    verifyBtn = std::dynamic_pointer_cast<kit::Button>(sender.shared_from_this());
    // The countdown runs whatever the reply, and on after the screen is left.
    CodeCountdown::start(verifyBtn, CodeCountdown::Style::ShowFirst, sharedAs<BaofooRegisterVC>());
    codeGate_.hold(requestClient->requestGet(
        kServicePath, {{"OPT", kCodeOperation}, {"userId", currentUserId()}, {"mobile", telStr}},
        kRequestCode));
}

// Each check returns before registerGate_ is held, so an input error does not block the next tap.
// The texts are copied from the fields first, since the checks work on the copies.
void BaofooRegisterVC::sureBtnClick() {
    if (!registerGate_.isOpen()) return;
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<BaofooRegisterVC>());
        return;
    }
    getTextString();
    if (!MyString::isMobileNumber(telStr)) {
        showTextBanner("请输入有效的手机号码");
        return;
    }
    // A code of spaces alone counts as missing. The trimmed text serves only this test; the
    // request carries the code as typed.
    if (isCheck && MyString::stringBySpaceTrim(verificationStr).empty()) {
        showTextBanner("请输入验证码");
        return;
    }
    // The name and identity number come from the last state reply, and only the phone and code
    // from the form. Ticked with the code 1234, the request carries bindCode "1234" and
    // has_bf_account "1"; unticked, both are "0".
    registerGate_.hold(requestClient->requestGet(kServicePath,
                                                 {{"OPT", kRegisterOperation},
                                                  {"userId", user->userId.value_or("")},
                                                  {"realName", realName},
                                                  {"idcard", identityID},
                                                  {"mobile", telStr},
                                                  {"bindCode", isCheck ? verificationStr : std::string("0")},
                                                  {"has_bf_account", isCheck ? "1" : "0"}},
                                                 kRequestRegister));
}

// Runs when a registration reply reports success. Without a navigation controller it does nothing.
void BaofooRegisterVC::clickRight() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<AuthoriseBaofooVC>(), true);
}

bool BaofooRegisterVC::shouldStartLoadWithRequest(kit::WebView&, const kit::WebRequest& request,
                                                  kit::WebViewNavigationType type) {
    return WebSchemeGuard::allows(request, type);
}

void BaofooRegisterVC::didSelectedCheckBox(kit::CheckBox&, bool checked) {
    isCheck = checked;
    // Ticking inserts the code row and moves the button from row 1 to row 2, so the table has to
    // ask for everything again. isCheck must be set first, because the callbacks read it during
    // the reload.
    registerTableV->reloadData();
}

// ---- Leaving

void BaofooRegisterVC::backClick() {
    MenuContent::backToTabs(*this);
}

void BaofooRegisterVC::backToSuperView() {
    backClick();
}

// ---- Replies

void BaofooRegisterVC::startRequest() {
    // The success, failure and no-network callbacks each hide this again as their first step; a
    // new way for a request to end must do the same.
    HUDManager::showHUDWithMessage("加载中...", view());
}

void BaofooRegisterVC::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                           const kit::Json& reply) {
    HUDManager::hiddenHUD();
    const kit::Value answer(reply);
    // A refusal of any kind of request ends here with the server's message, leaving the state
    // fields and the face as they were.
    if (!isSuccess(answer)) {
        showTextBanner(replyMessage(answer));
        return;
    }
    if (!task) return;
    // A successful code reply matches neither branch: it needs nothing beyond hiding the progress
    // message.
    if (task->hasTag(kRequestState)) {
        readState(answer);
        showView();
        // Filled after showView(), which has just decided the face. The order is that of titleArr:
        // name, identity number, account, binding time; the time is shown unmasked.
        if (face_ == Face::Bound) {
            dataArr = {MyString::stringWithAsteriskWithName(realName),
                       MyString::stringWithAsteriskFromIdentifyId(identityID),
                       MyString::stringWithAsterisk(baofuId), bindTime};
        }
        registerTableV->reloadData();
        // Told only once the fresh state is stored and shown, so a registration allowed again
        // after a lost one starts from what the server now says.
        registerGate_.readBack(task);
    } else if (task->hasTag(kRequestRegister)) {
        clickRight();
    }
}

void BaofooRegisterVC::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                           const kit::Error& error) {
    HUDManager::hiddenHUD();
    // Leaving the screen cancels the client, so a cancellation shows no banner. The check for a
    // lost registration below still runs for it.
    if (!error.isCancellation()) showErrorBanner("网络异常");
    // The account may have been registered: its state is read anew before
    // another registration goes.
    if (registerGate_.lost(task)) queryBaofuStatus();
}

bool BaofooRegisterVC::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                   const ChangeOutcome& outcome) {
    return saidByFailureReport(outcome);
}

void BaofooRegisterVC::networkError() {
    HUDManager::hiddenHUD();
    showErrorBanner("无可用网络");
}

// ---- Table

int BaofooRegisterVC::numberOfRowsInSection(kit::TableView&, int) {
    switch (face_) {
        case Face::Bound:
            return static_cast<int>(titleArr.size());
        case Face::Form:
            // The button is the last row, so its index plus one is the count: 1 + 1 = 2 rows
            // unticked, 2 + 1 = 3 ticked. The other two faces have no rows, and a reload then
            // shows an empty table.
            return sureRow() + 1;
        case Face::Empty:
        case Face::Authorisation:
            break;
    }
    return 0;
}

// Bypasses the table's reuse and hands out the cell held in codeCell_. The table argument is used
// only on the first call, for the separator line.
std::shared_ptr<kit::TableViewCell> BaofooRegisterVC::codeCell(kit::TableView& table) {
    if (codeCell_) return codeCell_;
    auto self = sharedAs<BaofooRegisterVC>();
    const double width = mainScreenSize().width;
    codeCell_ = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCodeCellIdentifier);
    auto code = kit::make<kit::TextField>(kit::Rect(20, 7, 100, 30));
    code->textAlignment = kit::TextAlignment::Left;
    code->textColor = kit::Color::blackColor();
    code->font = kit::Font::systemFont(14);
    code->placeholder = "请输入验证码";
    code->keyboardType = kit::KeyboardType::NumberPad;
    code->borderStyle = kit::TextBorderStyle::RoundedRect;
    code->tag = kFieldTag + kRegisterCodeRow;
    code->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
    codeCell_->contentView()->addSubview(code);
    // Ends 20 points from the right edge, matching the field's left margin: on a width of 375 it
    // spans 255 to 355.
    auto button = kit::make<ButtonLayer>(kit::Rect(width - 120, 7, 100, 30), "获取验证码");
    button->addTarget(self, &BaofooRegisterVC::getCerification, kit::ControlEvent::TouchUpInside);
    codeCell_->contentView()->addSubview(button);
    codeCell_->selectionStyle = kit::TableViewCellSelectionStyle::None;
    Line::setCustomLineWithTableView(*codeCell_, table, {0, kRegisterCodeRow});
    return codeCell_;
}

std::shared_ptr<kit::TableViewCell> BaofooRegisterVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                            const kit::IndexPath& indexPath) {
    auto self = sharedAs<BaofooRegisterVC>();
    const int row = indexPath.row;

    if (face_ == Face::Bound) {
        auto info =
            std::dynamic_pointer_cast<AuthoriseNameCell>(table.dequeueReusableCell(kInfoCellIdentifier));
        if (!info) info = kit::make<AuthoriseNameCell>(kit::TableViewCellStyle::Default, kInfoCellIdentifier);
        const auto index = static_cast<std::size_t>(row);
        // showView() sets the titles before dataArr is filled, so the two lists can differ in
        // length for a moment. An index past the end gives an empty text.
        info->titleL->setText(index < titleArr.size() ? titleArr[index] : std::string());
        info->infoL->setText(index < dataArr.size() ? dataArr[index] : std::string());
        info->selectionStyle = kit::TableViewCellSelectionStyle::None;
        Line::setCustomLineWithTableView(*info, table, indexPath);
        return info;
    }

    // Must come before the general branch below, which takes any row but the phone's for the
    // button row.
    if (isCheck && row == kRegisterCodeRow) return codeCell(table);

    std::shared_ptr<kit::TableViewCell> cell;
    if (row == kPhoneRow) {
        auto phone = std::dynamic_pointer_cast<AddBankCell>(table.dequeueReusableCell(kPhoneCellIdentifier));
        if (!phone) phone = kit::make<AddBankCell>(kit::TableViewCellStyle::Default, kPhoneCellIdentifier);
        phone->titleL->setText("手机号码");
        phone->writeText->placeholder = "手机号码";
        phone->writeText->keyboardType = kit::KeyboardType::NumberPad;
        phone->writeText->tag = kFieldTag + kPhoneRow;
        phone->writeText->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
        cell = phone;
    } else {
        const double width = mainScreenSize().width;
        // Built on every call and not dequeued, so sureBtn changes with each reload; do not keep a
        // copy of the pointer across one.
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, "");
        sureBtn = kit::make<ButtonLayer>(kit::Rect(30, 10, width - 60, 45), "下一步");
        sureBtn->addTarget(self, &BaofooRegisterVC::sureBtnClick, kit::ControlEvent::TouchUpInside);
        cell->contentView()->addSubview(sureBtn);
    }
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    Line::setCustomLineWithTableView(*cell, table, indexPath);
    return cell;
}

double BaofooRegisterVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    // The button starts at 10 and is 45 high, so 65 leaves 10 below it as well.
    return face_ == Face::Form && indexPath.row == sureRow() ? 65 : 44;
}

double BaofooRegisterVC::heightForHeaderInSection(kit::TableView&, int) {
    // Tests the same face as viewForHeaderInSection(), so space is reserved exactly when there is
    // a header to fill it.
    return face_ == Face::Form ? kCheckHeaderHeight : 0;
}

// Keeping the view keeps the tick: didSelectedCheckBox() reloads the table, and nothing here sets
// a new box from isCheck.
std::shared_ptr<kit::View> BaofooRegisterVC::viewForHeaderInSection(kit::TableView&, int) {
    if (face_ != Face::Form) return nullptr;
    if (headerView) return headerView;
    const double width = mainScreenSize().width;
    headerView = UIInitView(nullptr, kit::Color::clear(), kit::Rect(0, 0, width, kCheckHeaderHeight));
    check = kit::make<kit::CheckBox>(kit::Rect(20, 0, width - 40, kCheckHeaderHeight));
    check->setUncheckedImage("checkbox3_unchecked");
    check->setCheckedImage("checkbox3_checked");
    check->setTitle("是否有宝付账号");
    check->titleLabel()->textColor = kit::Color::darkGrayColor();
    check->titleLabel()->setFont(kit::Font::boldSystemFont(15));
    check->delegate = std::static_pointer_cast<kit::CheckBoxDelegate>(sharedAs<BaofooRegisterVC>());
    headerView->addSubview(check);
    return headerView;
}

}  // namespace mw
