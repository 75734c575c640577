/*
 * Shows the user's name and identity number masked, or collects both and sends them for
 * authentication. viewDidLoad picks one of the two faces first, because initData and the table's
 * row methods depend on that choice. In the form, sureBtnClick reads the fields into nameStr and
 * identityStr, checks the name and sends the request, with authoriseGate_ holding off further
 * taps. httpResponseSuccess then stores those same two texts in the current user and leaves
 * through backClick, while a refusal or failure shows a banner and keeps the form.
 */
#include "funds/authorise_name_vc.h"

#include "common/my_string.h"
#include "funds/authorise_name_cell.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/text_attributes.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/add_bank_cell.h"
#include "screen/banners.h"
#include "screen/button_layer.h"
#include "screen/data_helper.h"
#include "screen/hud_manager.h"
#include "screen/main_screen.h"
#include "screen/menu_content.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "screen/ui_table_view_cell_line.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr int kFormRows = 3;
// Rows 0 and 1 hold the fields, so the button's row index equals the number of fields.
constexpr int kAuthoriseSureRow = 2;

// An absent text and an empty one both count as missing, so either brings up the form.
bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

// The container this screen is the root of: the side menu gives it one of its
// own, whose bar it styles; pushed elsewhere, the bar is the opener's.
std::shared_ptr<kit::NavigationController> AuthoriseNameVC::ownNavigation() {
    return isNavRoot() ? navigationController() : nullptr;
}

AuthoriseNameVC::~AuthoriseNameVC() = default;

// ---- Life

void AuthoriseNameVC::viewDidLoad() {
    BaseVC::viewDidLoad();
    const auto user = currentUser();
    // Must be set before initData, which masks the stored values only for an authorised user.
    isAuthorised = user && hasText(user->realName) && hasText(user->identityId);
    initData();
    createView();
    if (auto navigation = ownNavigation()) navigation->navigationBar()->barStyle = kit::BarStyle::Default;
}

void AuthoriseNameVC::viewWillDisappear(bool animated) {
    BaseVC::viewWillDisappear(animated);
    // The client exists only once initData has run, hence the check. The cancellation ends without
    // a banner in httpResponseFailure.
    if (requestClient) requestClient->cancel();
}

void AuthoriseNameVC::initData() {
    titleArr = {"真实姓名", "身份证号码"};
    dataArr.clear();
    requestClient = kit::make<NetWorkClient>();
    requestClient->delegate = std::static_pointer_cast<HTTPClientDelegate>(sharedAs<AuthoriseNameVC>());
    if (isAuthorised) getRealName();
}

void AuthoriseNameVC::getRealName() {
    const auto user = currentUser();
    if (!user) return;
    // The order matches titleArr, since the table pairs title and value by row index.
    dataArr = {MyString::stringWithAsteriskWithName(user->realName.value_or("")),
               MyString::stringWithAsteriskFromIdentifyId(user->identityId.value_or(""))};
}

void AuthoriseNameVC::createView() {
    auto self = sharedAs<AuthoriseNameVC>();
    const kit::Size screen = mainScreenSize();
    if (auto navigation = ownNavigation()) {
        kit::TextAttributes title;
        title.foregroundColor = kBrandRed;
        title.font = kit::Font::systemFont(20);
        navigation->navigationBar()->setTitleTextAttributes(title);
    }
    setTitle("实名认证");
    authoriseTableV = UIInitTableView(view(), self, self, kit::TableViewStyle::Plain,
                                      kit::TableViewCellSeparatorStyle::SingleLine,
                                      kit::Rect(0, 0, screen.width, screen.height));
    DataHelper::setExtraCellLineHidden(authoriseTableV);
}

// ---- The form

std::shared_ptr<kit::TextField> AuthoriseNameVC::fieldOfRow(int row) {
    if (!authoriseTableV) return nullptr;
    auto cell = authoriseTableV->cellForRowAtIndexPath({0, row});
    if (!cell) return nullptr;
    // The tag follows the row: 100 for the name, 101 for the identity number. The result is null
    // when the row has no cell or the tagged view is no text field, so callers must check it.
    return std::dynamic_pointer_cast<kit::TextField>(cell->viewWithTag(kFieldTag + row));
}

void AuthoriseNameVC::getTextString() {
    std::string* targets[] = {&nameStr, &identityStr};
    for (int row = 0; row < 2; ++row) {
        auto field = fieldOfRow(row);
        // A field that can't be reached leaves the text copied earlier in place.
        if (!field) continue;
        // Editing ends before the text is read, so that the copy is taken from a finished input.
        field->endEditing(true);
        *targets[row] = field->text();
    }
}

void AuthoriseNameVC::sureBtnClick() {
    // Checked before the fields are read: a tap while a request is out must not change nameStr and
    // identityStr, which httpResponseSuccess stores as the accepted values.
    if (!authoriseGate_.isOpen()) return;
    const auto user = currentUser();
    // The user may have gone since the screen loaded, and the request needs a user id, so a new
    // login comes first.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<AuthoriseNameVC>());
        return;
    }
    getTextString();
    if (!MyString::isValidChinese(nameStr)) {
        showErrorBanner("请输入中文名字");
        // The gate has not been held at this point, so the name can be corrected and sent with
        // another tap.
        return;
    }
    // The identity number goes as typed: the server judges it.
    authoriseGate_.hold(requestClient->requestGet(kServicePath,
                                                  {{"OPT", kAuthoriseOperation},
                                                   {"userId", user->userId.value_or("")},
                                                   {"real_name", nameStr},
                                                   {"id_number", identityStr}},
                                                  kRequestAuthorise));
}

// Return only puts the keyboard away; sending is left to the button.
bool AuthoriseNameVC::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// ---- Leaving

void AuthoriseNameVC::backClick() {
    MenuContent::backToTabs(*this);
}

void AuthoriseNameVC::backToSuperView() {
    backClick();
}

// ---- Replies

void AuthoriseNameVC::startRequest() {
    // Both reply handlers take this HUD down again.
    HUDManager::showHUDWithMessage("加载中...", view());
}

void AuthoriseNameVC::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                          const kit::Json& reply) {
    // Comes before the early returns below, so that a refused reply doesn't leave the HUD covering
    // the form.
    HUDManager::hiddenHUD();
    const kit::Value answer(reply);
    // A refusal shows the server's message and leaves the current user unchanged.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    if (!task || !task->hasTag(kRequestAuthorise)) return;
    // The screen is on its way back to the tabs: no other authentication from it.
    authoriseGate_.shut();
    showTextBanner("实名认证成功");
    // The user authenticated may have logged out meanwhile: only a user still there is updated.
    if (auto user = currentUser()) {
        user->realName = nameStr;
        user->identityId = identityStr;
    }
    backClick();
}

void AuthoriseNameVC::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                          const kit::Error& error) {
    HUDManager::hiddenHUD();
    // Leaving the screen cancels the request, which is no network fault to report.
    if (error.isCancellation()) return;
    showErrorBanner("网络异常");
}

bool AuthoriseNameVC::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                  const ChangeOutcome& outcome) {
    return saidByFailureReport(outcome);
}

void AuthoriseNameVC::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Table

int AuthoriseNameVC::numberOfRowsInSection(kit::TableView&, int) {
    // An authorised user gets one row per title, two in all; the form has a third for its button.
    return isAuthorised ? static_cast<int>(titleArr.size()) : kFormRows;
}

std::shared_ptr<kit::TableViewCell> AuthoriseNameVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                           const kit::IndexPath& indexPath) {
    auto self = sharedAs<AuthoriseNameVC>();
    const auto row = static_cast<std::size_t>(indexPath.row);

    if (isAuthorised) {
        auto info =
            std::dynamic_pointer_cast<AuthoriseNameCell>(table.dequeueReusableCell(kInfoCellIdentifier));
        if (!info) info = kit::make<AuthoriseNameCell>(kit::TableViewCellStyle::Default, kInfoCellIdentifier);
        info->titleL->setText(row < titleArr.size() ? titleArr[row] : std::string());
        // dataArr is filled separately from titleArr and stays empty if getRealName finds no user;
        // such a row shows its title with an empty value.
        info->infoL->setText(row < dataArr.size() ? dataArr[row] : std::string());
        info->selectionStyle = kit::TableViewCellSelectionStyle::None;
        return info;
    }

    std::shared_ptr<kit::TableViewCell> cell;
    if (indexPath.row < kAuthoriseSureRow) {
        auto form = std::dynamic_pointer_cast<AddBankCell>(table.dequeueReusableCell(kFormCellIdentifier));
        if (!form) form = kit::make<AddBankCell>(kit::TableViewCellStyle::Default, kFormCellIdentifier);
        // Only rows 0 and 1 get here, matching the two titles set by initData.
        const std::string& title = titleArr[row];
        form->titleL->setText(title);
        form->writeText->placeholder = title;
        form->writeText->keyboardType = kit::KeyboardType::Default;
        // Set on each pass because a dequeued cell may have served the other row, and fieldOfRow
        // finds the field by this tag.
        form->writeText->tag = kFieldTag + indexPath.row;
        form->writeText->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
        cell = form;
    } else {
        const double width = mainScreenSize().width;
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, "");
        // The button's row is built anew each time it is asked for, so sureBtn refers to the
        // latest button.
        sureBtn = kit::make<ButtonLayer>(kit::Rect(30, 10, width - 60, 45), "确定");
        sureBtn->addTarget(self, &AuthoriseNameVC::sureBtnClick, kit::ControlEvent::TouchUpInside);
        cell->contentView()->addSubview(sureBtn);
    }
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    Line::setCustomLineWithTableView(*cell, table, indexPath);
    return cell;
}

}  // namespace mw
