/*
 * Builds the report form and sends its description together with the bid and borrower ids the
 * opener set. A tap passes the gate, the request goes out through a client made on first use, and
 * the reply comes back to httpResponseSuccess. Refusals and network trouble show a banner and
 * leave the form in place; an accepted report shuts the gate and pops the page after a short
 * pause.
 */
#include "invest/report_view_controller.h"

#include "kit/foundation/run_loop.h"
#include "kit/ui/application.h"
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
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

ReportViewController::~ReportViewController() = default;

void ReportViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

// A report still under way is cancelled when the page goes. The client exists only after a first
// tap, hence the test.
void ReportViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void ReportViewController::initData() {}

void ReportViewController::initView() {
    initNavigationBar();
    const double width = mainScreenSize().width;
    view()->backgroundColor = kPageBackground;

    UIInitLabel(kit::Rect(10, 80, width - 20, 30),
                LabelLook{.font = kit::Font::systemFont(13), .textColor = kit::Color::darkGrayColor()},
                std::string("具体描述"), view().get());

    reasonView = kit::make<kit::TextView>(kit::Rect(10, 110, width - 20, 100));
    reasonView->layer.borderWidth = 0.5;
    reasonView->layer.borderColor = kit::Color::darkGrayColor();
    reasonView->layer.cornerRadius = 5;
    // The text view is handed a weak pointer, so the page and the view it owns don't keep each
    // other alive.
    reasonView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(sharedAs<ReportViewController>()));
    view()->addSubview(reasonView);

    reportButton = kit::Button::withType(kit::ButtonType::Custom);
    reportButton->setFrame(kit::Rect(width / 2 - 70, 260, 140, 40));
    reportButton->backgroundColor = kBorrowGreen;
    reportButton->setTitle("举   报", kit::ControlState::Normal);
    reportButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    reportButton->titleLabel()->setFont(arialBold(13));
    reportButton->layer.cornerRadius = 3;
    reportButton->addTarget(sharedAs<ReportViewController>(), &ReportViewController::reportBtnClick,
                            kit::ControlEvent::TouchUpInside);
    view()->addSubview(reportButton);
}

void ReportViewController::initNavigationBar() {
    setTitle("举报");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Plain);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<ReportViewController>(), &ReportViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void ReportViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// The gate is asked before anything else, so a second tap during a report neither reads the text
// nor sends. The client is kept between taps, so a report tried again after a refusal uses the
// same one.
void ReportViewController::reportBtnClick() {
    if (!reportGate_.isOpen()) return;
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<ReportViewController>());
    }
    // The openers push the page for a logged-in user only.
    const auto user = currentUser();
    // Both a missing user and a user without an id end up as an empty id, so the optional is not
    // read when it is empty.
    const std::string id = user && user->userId ? *user->userId : "";
    // The gate takes the task that requestGet returns; that is how it knows a report is out.
    reportGate_.hold(requestClient->requestGet(
        kServicePath, reportParameters(id, reasonView ? reasonView->text() : std::string()), kRequestReport));
}

// Both ids are read from the fields at the moment of sending, so the opener must have set them
// before the button is tapped.
kit::Parameters ReportViewController::reportParameters(const std::string& userId,
                                                       const std::string& reason) const {
    return {{"OPT", "69"},
            {"body", ""},
            {"bidIdSign", bidIdSign},
            {"id", userId},
            {"bidUserIdSign", bidUserIdSign},
            {"reason", reason},
            {"sign", ""}};
}

// The length limit is applied here, while the text changes; reportBtnClick sends what the view
// holds without measuring it again.
bool ReportViewController::shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                                   const std::string& replacement) {
    return acceptsLimitedTextChange(textView, range, replacement);
}

void ReportViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                               const kit::Json& reply) {
    // Replies to other requests, or without a task, are ignored, so they can't shut the gate or
    // pop the page.
    if (!task || !task->hasTag(kRequestReport)) return;
    // Returning before the gate is shut leaves the person free to correct the text and report
    // again.
    if (!isSuccess(reply)) {
        showErrorBanner(replyMessage(reply));
        return;
    }
    // The page leaves 0.6 s later; the same report is not sent again meanwhile.
    reportGate_.shut();
    showSuccessBanner(replyMessage(reply));
    // The delayed block holds the page weakly. If the page has been destroyed within the 0.6 s, or
    // has no navigation controller any more, the block does nothing and no other page is popped.
    std::weak_ptr<ReportViewController> weak = sharedAs<ReportViewController>();
    kit::dispatchAfter(kPopDelay, [weak] {
        auto screen = weak.lock();
        auto navigation = screen ? screen->navigationController() : nullptr;
        if (navigation) navigation->popViewController(true);
    });
}

void ReportViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
