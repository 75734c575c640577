/*
 * Drives a three-field form whose text goes to the server unparsed and whose one answer is laid
 * out as a sentence below the button. viewDidLoad fills titleArr before building the controls,
 * since the row labels are made from it. A press on the button runs calculateBtnClick, which
 * checks the user and the fields and sends through the client that client() makes on first use.
 * The reply reaches httpResponseSuccess, which knows it by the tag kRequestLimit and hands the
 * amount to showAmount. Leaving through backClick cancels the client first.
 */
#include "calculator/netvaluecalculator_view_controller.h"

#include <array>

#include "calculator/calculator_bar.h"
#include "kit/ui/application.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/string_size.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// Index i here, titleArr[i] and inputs[i] in initView all describe the same row, so they must keep
// one order.
const std::array<const char*, 3> kNetValuePlaceholders{"请输入可用金额", "请输入待收金额", "请输入代还金额"};

}  // namespace

NetvaluecalculatorViewController::~NetvaluecalculatorViewController() = default;

void NetvaluecalculatorViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void NetvaluecalculatorViewController::initData() {
    // initView reads entries 0 to 2 without a bounds check, so this must run first and supply at
    // least three titles.
    titleArr = {"可用余额", "代收金额", "代还金额"};
}

void NetvaluecalculatorViewController::initNavigationBar() {
    dressCalculatorBar(*this, kTitle);
    installCalculatorBackItem(sharedAs<NetvaluecalculatorViewController>(),
                              &NetvaluecalculatorViewController::backClick);
}

void NetvaluecalculatorViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<NetvaluecalculatorViewController>();
    const auto page = view();
    page->backgroundColor = kPageBackground;
    const kit::Rect bounds = page->bounds();
    // Leaves a margin of 10 on each side: on a screen 320 wide the panel is 300 wide and starts at
    // x 10.
    const double panelWidth = mainScreenSize().width - 20;

    tapArea = kit::make<kit::Control>(kit::Rect(0, 0, bounds.width(), bounds.height()));
    tapArea->addTarget(self, &NetvaluecalculatorViewController::ControlAction,
                       kit::ControlEvent::TouchUpInside);
    page->addSubview(tapArea);

    panel = kit::make<kit::View>(kit::Rect(10, 74, panelWidth, 320));
    panel->backgroundColor = kit::Color::whiteColor();
    panel->layer.cornerRadius = 4;
    panel->clipsToBounds = true;
    page->addSubview(panel);

    const LabelLook rowLook{.font = kit::Font::systemFont(15), .background = std::nullopt};
    std::array<std::shared_ptr<kit::TextField>, 3> inputs;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Rows start at 25, 75 and 125 and are 30 high, so the last ends at 155, clear of the
        // button at 180.
        const double y = 25 + 50 * static_cast<double>(i);
        UIInitLabel(kit::Rect(45, y, 70, 30), rowLook, titleArr[i], panel.get());
        UIInitLabel(kit::Rect(235, y, 20, 30), rowLook, "元", panel.get());

        auto field = kit::make<kit::TextField>(kit::Rect(110, y, 120, 30));
        field->borderStyle = kit::TextBorderStyle::RoundedRect;
        field->placeholder = kNetValuePlaceholders[i];
        field->keyboardType = kit::KeyboardType::DecimalPad;
        field->font = kit::Font::systemFont(12);
        field->delegate = std::static_pointer_cast<kit::TextFieldDelegate>(self);
        panel->addSubview(field);
        inputs[i] = field;
    }
    // Row order decides the request parameter: the first row goes out as "balance", the second as
    // "receive", the third as "pay".
    balance = inputs[0];
    receive = inputs[1];
    pay = inputs[2];

    calculateBtn = kit::Button::withType(kit::ButtonType::Custom);
    calculateBtn->setFrame(kit::Rect(panelWidth / 2 - 40, 180, 80, 30));
    calculateBtn->setTitle("计算", kit::ControlState::Normal);
    calculateBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    calculateBtn->layer.cornerRadius = 3;
    calculateBtn->backgroundColor = calculatorButtonGreen();
    calculateBtn->addTarget(self, &NetvaluecalculatorViewController::calculateBtnClick,
                            kit::ControlEvent::TouchUpInside);
    panel->addSubview(calculateBtn);

    const LabelLook resultLook{.font = kit::Font::systemFont(14), .background = std::nullopt};
    // The three result labels start with empty frames and no text; showAmount supplies both when
    // an answer arrives.
    label1 = UIInitLabel(kit::Rect(), resultLook, std::nullopt, panel.get());
    label2 = UIInitLabel(kit::Rect(),
                         LabelLook{.font = kit::Font::systemFont(15),
                                   .textColor = kit::Color::redColor(),
                                   .background = std::nullopt},
                         std::nullopt, panel.get());
    label3 = UIInitLabel(kit::Rect(), resultLook, std::nullopt, panel.get());
}

void NetvaluecalculatorViewController::ControlAction() {
    for (const auto& field : {balance, receive, pay}) field->resignFirstResponder();
}

void NetvaluecalculatorViewController::backClick() {
    // Reads the member and not client(), which would create a client merely to cancel it; it is
    // null until the first calculation is sent.
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

bool NetvaluecalculatorViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

std::shared_ptr<NetWorkClient> NetvaluecalculatorViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The page owns the client through requestClient, so the way back is weak; a strong
        // pointer would form a cycle that keeps both alive.
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<NetvaluecalculatorViewController>());
    }
    return requestClient;
}

void NetvaluecalculatorViewController::calculateBtnClick() {
    // The user is checked before the fields, so without one the login comes up even when the form
    // is blank.
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<NetvaluecalculatorViewController>());
        return;
    }
    // A blank is not empty: it goes as typed.
    if (balance->text().empty() || receive->text().empty() || pay->text().empty()) {
        showErrorBanner(kEmptyField);
        return;
    }
    // Nothing is converted to a number: "1000.50" goes out as those very characters.
    kit::Parameters parameters{{"OPT", kOperation},          {"body", ""},
                               {"id", currentUserId()},      {"balance", balance->text()},
                               {"receive", receive->text()}, {"pay", pay->text()}};
    client()->requestGet(kServicePath, parameters, kRequestLimit);
}

void NetvaluecalculatorViewController::httpResponseSuccess(NetWorkClient&,
                                                           const std::shared_ptr<kit::DataTask>& task,
                                                           const kit::Json& reply) {
    // A reply without a task, or with another request's tag, is dropped silently.
    if (!task || !task->hasTag(kRequestLimit)) return;
    const kit::Value answer(reply);
    // A reply can arrive and still be a refusal; then a banner shows the server's message and any
    // earlier sentence stays in place.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    showAmount(displayText(answer["amount"]));
}

// The texts are set first because the widths are measured from what the labels hold. With widths
// 80, 50 and 60, label1 spans 20 to 100, label2 starts at 105 and is 55 wide, and label3 starts at
// 165, which leaves gaps of 5 between the frames.
void NetvaluecalculatorViewController::showAmount(const std::string& amount) {
    label1->setText("您最多可以借");
    label2->setText(amount);
    label3->setText("元的借款");
    const kit::Font face = arial(14);
    const double w1 = StringSize::widthWithFont(label1->text(), face, 30);
    const double w2 = StringSize::widthWithFont(label2->text(), face, 30);
    const double w3 = StringSize::widthWithFont(label3->text(), face, 30);
    label1->setFrame(kit::Rect(20, kSentenceY, w1, 30));
    const double x2 = 20 + w1 + 5;
    label2->setFrame(kit::Rect(x2, kSentenceY, w2 + 5, 30));
    label3->setFrame(kit::Rect(x2 + w2 + 5 + 5, kSentenceY, w3, 30));
}

void NetvaluecalculatorViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
