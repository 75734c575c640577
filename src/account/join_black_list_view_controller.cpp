/*
 * Builds a form with a reason field, sends it as one GET request and reports the answer in a
 * banner. SureBtnClick gathers the user, the bid and the text, and joinGate_ turns away further
 * taps while the request is out. httpResponseSuccess takes the reply: a refusal shows the server's
 * message and leaves the form in place, an acceptance shuts the gate and schedules the return to
 * the root screen. Leaving the screen cancels the request.
 */
#include "account/join_black_list_view_controller.h"

#include "kit/foundation/format.h"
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
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

JoinBlackListViewController::~JoinBlackListViewController() = default;

void JoinBlackListViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void JoinBlackListViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client exists only after a first send, hence the check.
    if (requestClient) requestClient->cancel();
}

void JoinBlackListViewController::initData() {}

void JoinBlackListViewController::initNavigationBar() {
    setTitle(kTitle);
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<JoinBlackListViewController>(), &JoinBlackListViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void JoinBlackListViewController::initView() {
    initNavigationBar();
    const auto page = view();
    const double width = page->bounds().width();
    page->backgroundColor = kPageBackground;

    UIInitLabel(kit::Rect(20, 75, 80, 30), LabelLook{.font = kit::Font::boldSystemFont(14)},
                std::string("用户名"), page.get());
    // The label takes bidName once, while the view loads; a name set later would not show.
    UIInitLabel(kit::Rect(20, 95, 80, 30),
                LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::grayColor()},
                bidName, page.get());
    UIInitLabel(kit::Rect(20, 115, 80, 30), LabelLook{.font = kit::Font::boldSystemFont(14)},
                std::string("原因"), page.get());

    reasonTextView = kit::make<kit::TextView>(kit::Rect(10, 145, 300, 120));
    reasonTextView->backgroundColor = kit::Color::whiteColor();
    reasonTextView->layer.borderWidth = 0.5;
    reasonTextView->layer.borderColor = kit::Color::lightGrayColor();
    reasonTextView->layer.cornerRadius = 5;
    // This is what routes edits to shouldChangeTextInRange. The pointer is weak because the
    // controller owns the text view, and a strong one back would keep both alive.
    reasonTextView->setDelegate(
        std::weak_ptr<kit::ScrollViewDelegate>(sharedAs<JoinBlackListViewController>()));
    page->addSubview(reasonTextView);

    sureButton = kit::Button::withType(kit::ButtonType::Custom);
    // Half the button's width is taken off the middle to centre it: on a page 320 wide, x is 160 -
    // 50 = 110.
    sureButton->setFrame(kit::Rect(width / 2 - 50, 400, 100, 25));
    sureButton->backgroundColor = kBorrowGreen;
    sureButton->setTitle("确认", kit::ControlState::Normal);
    sureButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Highlighted);
    sureButton->titleLabel()->setFont(arialBold(13));
    sureButton->layer.cornerRadius = 3;
    sureButton->layer.masksToBounds = true;
    sureButton->addTarget(sharedAs<JoinBlackListViewController>(), &JoinBlackListViewController::SureBtnClick,
                          kit::ControlEvent::TouchUpInside);
    page->addSubview(sureButton);
}

void JoinBlackListViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

bool JoinBlackListViewController::shouldChangeTextInRange(kit::TextView& textView, kit::Range,
                                                          const std::string& replacement) {
    // The return key ends the reason instead of breaking its line.
    if (replacement == "\n") {
        // Giving up the focus closes the keyboard, and returning false keeps the line break out of
        // the text.
        textView.resignFirstResponder();
        return false;
    }
    return true;
}

void JoinBlackListViewController::SureBtnClick() {
    // Checked first, so that a tap while the gate is closed neither asks for a login nor sends
    // anything.
    if (!joinGate_.isOpen()) return;
    const auto user = currentUser();
    // Without a user nothing is sent and the gate is left as it was, so the button works again
    // after a login.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<JoinBlackListViewController>());
        return;
    }
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The screen owns the client, so the client may refer back to it only weakly.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<JoinBlackListViewController>());
    }
    // The gate is given what requestGet returns, which ties it to this one request. The tag
    // kRequestJoin is what httpResponseSuccess later looks for. A user without an id sends an
    // empty "id", and a bidId of 42 goes out as the text "42".
    joinGate_.hold(
        requestClient->requestGet(kServicePath,
                                  {{"OPT", kOperation},
                                   {"body", ""},
                                   {"id", user->userId.value_or("")},
                                   {"bid_id", kit::format("%d", bidId)},
                                   {"reason", reasonTextView ? reasonTextView->text() : std::string()}},
                                  kRequestJoin));
}

void JoinBlackListViewController::httpResponseSuccess(NetWorkClient&,
                                                      const std::shared_ptr<kit::DataTask>& task,
                                                      const kit::Json& reply) {
    // Replies without a task or with another tag are ignored.
    if (!task || !task->hasTag(kRequestJoin)) return;
    const kit::Value answer(reply);
    // A refusal returns before the gate is shut for good, so the reason can be changed and sent
    // again.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    showSuccessBanner(replyMessage(answer));
    // Without this, a tap in the 0.6 s before the screen goes could send the same entry a second
    // time.
    joinGate_.shut();
    // Back past the list that opened this screen, which still shows the bid.
    std::weak_ptr<JoinBlackListViewController> weak = sharedAs<JoinBlackListViewController>();
    // The weak pointer does not prolong the screen's life. If the user has gone back by then, the
    // lock or the navigation controller comes out null and nothing is popped.
    kit::dispatchAfter(kPopDelay, [weak] {
        auto screen = weak.lock();
        auto navigation = screen ? screen->navigationController() : nullptr;
        if (navigation) navigation->popToRootViewController(true);
    });
}

void JoinBlackListViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
