/*
 * Puts up a form built in code, sends its text to the server and leaves once the server accepts
 * it. A tap runs askBtnClick, which checks the gate, makes the client on first use and sends the
 * text with the two ids the opener has set. The answer comes back through the delegate to
 * httpResponseSuccess, which either shows the refusal and leaves the form in place or shuts the
 * gate and schedules the pop. Both ids are read at the tap, so they must be set by then.
 */
#include "invest/ask_question_view_controller.h"

#include "invest/ask_borrower_view_controller.h"
#include "invest/tender_once_view_controller.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/color_tools.h"
#include "screen/framed_form_look.h"
#include "screen/limited_text_change.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

AskQuestionViewController::~AskQuestionViewController() = default;

void AskQuestionViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

// Also runs when another screen is pushed over this one, so a question still on its way is
// cancelled then too. The client itself is kept, and askBtnClick uses it again.
void AskQuestionViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void AskQuestionViewController::initData() {}

void AskQuestionViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<AskQuestionViewController>();
    const double width = view()->bounds().width();
    view()->backgroundColor = kPageBackground;

    UIInitLabel(kit::Rect(10, 80, 120, 30),
                LabelLook{.font = kit::Font::boldSystemFont(15), .textColor = kit::Color::darkGrayColor()},
                std::string("向借款人提问:"), view().get());

    // Goes in before the text view and the button, because later subviews lie on top and get
    // touches first; added last, it would take their taps.
    backgroundControl = kit::make<kit::Control>(view()->bounds());
    backgroundControl->addTarget(self, &AskQuestionViewController::ControlAction,
                                 kit::ControlEvent::TouchUpInside);
    view()->addSubview(backgroundControl);

    questionView = kit::make<kit::TextView>(kit::Rect(10, 115, width - 20, 80));
    questionView->backgroundColor = kit::Color::whiteColor();
    questionView->layer.borderWidth = 0.5;
    questionView->layer.borderColor = kit::Color::lightGrayColor();
    questionView->layer.cornerRadius = 3;
    questionView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(self));
    view()->addSubview(questionView);

    askButton = kit::Button::withType(kit::ButtonType::Custom);
    // Half the button's width is taken off the middle to centre it: a 320 wide page gives x 110
    // and a right edge of 210.
    askButton->setFrame(kit::Rect(width / 2 - 50, 250, 100, 25));
    askButton->backgroundColor = kBorrowRed;
    askButton->setTitle("提问", kit::ControlState::Normal);
    askButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Highlighted);
    askButton->titleLabel()->setFont(arialBold(13));
    askButton->layer.cornerRadius = 3;
    askButton->addTarget(self, &AskQuestionViewController::askBtnClick, kit::ControlEvent::TouchUpInside);
    view()->addSubview(askButton);
}

void AskQuestionViewController::initNavigationBar() {
    setTitle("提问");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AskQuestionViewController>(), &AskQuestionViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void AskQuestionViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void AskQuestionViewController::ControlAction() {
    // Looks at direct subviews only; a text view nested inside another view would stay in editing.
    for (const auto& subview : view()->subviews()) {
        if (auto textView = std::dynamic_pointer_cast<kit::TextView>(subview))
            textView->resignFirstResponder();
    }
}

void AskQuestionViewController::askBtnClick() {
    if (!askGate_.isOpen()) return;
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<AskQuestionViewController>());
    }
    // The list opens the form for a logged-in user only.
    const auto user = currentUser();
    // Without a user, or with one that has no id, the request still goes out with an empty id.
    const std::string id = user && user->userId ? *user->userId : "";
    askGate_.hold(
        requestClient->requestGet(kServicePath,
                                  {{"OPT", "14"},
                                   {"body", ""},
                                   {"borrowId", borrowId},
                                   {"bidUserIdSign", bidUserIdSign},
                                   {"id", id},
                                   {"questions", questionView ? questionView->text() : std::string()}},
                                  kRequestAsk));
}

void AskQuestionViewController::tenderBtnClick() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<AskQuestionViewController>());
        return;
    }
    auto navigation = navigationController();
    if (!navigation) return;
    auto tender = kit::make<TenderOnceViewController>();
    // Set before the push, so the tender screen has it by the time its view loads.
    tender->borrowId = borrowId;
    navigation->pushViewController(tender, false);
}

bool AskQuestionViewController::shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                                        const std::string& replacement) {
    return acceptsLimitedTextChange(textView, range, replacement);
}

void AskQuestionViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    // Replies without a task or with another tag are dropped before their content is read.
    if (!task || !task->hasTag(kRequestAsk)) return;
    // A refusal returns before the gate is shut for good, so the question can be changed and sent
    // again.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    // The form leaves 0.6 s later; the same question is not sent again meanwhile.
    askGate_.shut();
    showSuccessBanner(replyMessage(reply));
    // Weak, so the waiting block does not keep alive a screen the user has already left.
    std::weak_ptr<AskQuestionViewController> weak = sharedAs<AskQuestionViewController>();
    kit::dispatchAfter(kPopDelay, [weak] {
        // Posted before the screen is looked up, so the notification goes out even if the user
        // went back during the pause; only the pop needs the screen and its navigation controller.
        kit::NotificationCenter::defaultCenter().post(AskBorrowerViewController::kRefreshNotification);
        auto screen = weak.lock();
        auto navigation = screen ? screen->navigationController() : nullptr;
        if (navigation) navigation->popViewController(true);
    });
}

void AskQuestionViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
