/*
 * Shows monthly referral figures on the pages of a horizontal scroll view driven by MonthPager.
 * Loading resets the pager and the records, sends one request and then builds the views. The reply
 * enters through httpResponseSuccess, and showIncome stores its rows and draws the labels. An
 * index into collectionArrays is also the page number in the scroll view, so the two must keep the
 * same order.
 */
#include "account/income_view_controller.h"

#include "account/extension_member_view_controller.h"
#include "kit/ui/bar_button_item.h"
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
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

IncomeViewController::~IncomeViewController() = default;

void IncomeViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The reset comes first because showIncome places rows by the pager's current month. The
    // request may go out before the views exist, since showIncome tests for the scroll view before
    // drawing.
    initData();
    request();
    initView();
}

void IncomeViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // There is no client to cancel when request found no user.
    if (requestClient) requestClient->cancel();
}

void IncomeViewController::initData() {
    pager = MonthPager();
    collectionArrays.fill(Income());
}

std::shared_ptr<NetWorkClient> IncomeViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The controller owns the client, so the pointer back is weak; a strong one would keep
        // both alive.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<IncomeViewController>());
    }
    return requestClient;
}

void IncomeViewController::request() {
    const auto user = currentUser();
    // Nothing is reported here, as initContentView shows its own banner when it finds no signed-in
    // user.
    if (!user) return;
    client()->requestGet(kServicePath, {{"OPT", kOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                         kRequestIncome);
}

void IncomeViewController::initView() {
    initNavigationBar();
    initContentView();
}

void IncomeViewController::initNavigationBar() {
    setTitle("我的推广收入");
    view()->backgroundColor = kPageBackground;
    if (auto navigation = navigationController()) {
        const auto& bar = navigation->navigationBar();
        bar->barTintColor = accountBarBlue();
        bar->translucent = false;
        kit::TextAttributes title;
        title.foregroundColor = kit::Color::whiteColor();
        title.font = arialBold(16);
        bar->setTitleTextAttributes(title);
    }
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<IncomeViewController>(), &IncomeViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void IncomeViewController::initContentView() {
    const auto user = currentUser();
    isLogin = user ? user->isLogin : std::nullopt;
    // Only the presence of the value is tested, not its text, so "0" or an empty text also counts
    // as signed in. Returning here leaves scrollView null.
    if (!isLogin) {
        showErrorBanner("未登录");
        return;
    }
    const auto self = sharedAs<IncomeViewController>();
    const double width = view()->bounds().width();
    UIInitView(view(), kit::Color::whiteColor(), kit::Rect(0, 64, width, 225));

    // build creates the buttons and the caption, so the copies of their pointers below have to
    // follow it.
    pager.build(view(), width, self, &IncomeViewController::butClick);
    leftBut = pager.leftButton;
    rightBut = pager.rightButton;
    dateTime = pager.caption;

    // The line is one point high at 135, so the pages at kPagesTop, 136, begin directly under it
    // and end at 291.
    UIInitView(view(), kPageBackground, kit::Rect(0, 135, width, 1));
    scrollView = kit::make<kit::ScrollView>(kit::Rect(0, kPagesTop, width, kPagesHeight));
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->pagingEnabled = true;
    // It moves only by the buttons.
    scrollView->userInteractionEnabled = false;
    // One screen width for each month: twelve pages at a width of 320 make the content 3840 wide.
    scrollView->setContentSize(kit::Size{MonthPager::kPageCount * width, kPagesHeight});
    view()->addSubview(scrollView);
    pager.attach(scrollView);

    detailButton = kit::Button::withType(kit::ButtonType::Custom);
    // Centred across the page: a width of 320 puts the left edge at 85.
    detailButton->setFrame(kit::Rect((width - 150) / 2, 320, 150, 30));
    detailButton->backgroundColor = kBorrowGreen;
    detailButton->setTitle(std::string("查看明细"), kit::ControlState::Normal);
    detailButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    detailButton->titleLabel()->setFont(arialBold(15));
    detailButton->layer.cornerRadius = 3;
    detailButton->layer.masksToBounds = true;
    detailButton->addTarget(self, &IncomeViewController::detailClick, kit::ControlEvent::TouchUpInside);
    view()->addSubview(detailButton);
}

void IncomeViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void IncomeViewController::butClick(kit::Control& sender) {
    pager.step(sender.tag);
}

void IncomeViewController::update() {
    pager.update();
}

void IncomeViewController::detailClick() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<ExtensionMemberViewController>(), true);
}

void IncomeViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                               const kit::Json& reply) {
    // A missing task or one with another tag is dropped before the reply is read.
    if (!task || !task->hasTag(kRequestIncome)) return;
    const kit::Value answer(reply);
    // A refused reply shows the server's message and leaves the records and the pages as they
    // were.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    showIncome(answer);
}

void IncomeViewController::showIncome(const kit::Value& reply) {
    for (const kit::Value& row : reply["page"]["page"].items()) {
        // Placed by the month current at load, whatever is on show now; a
        // month later than that is last year's.
        const auto page = MonthPager::pageOfMonth(replyInteger(row["month"]), pager.currentMonth);
        // A row that is no object, or whose month has no page, is skipped without stopping the
        // rest. If two rows name the same month, the later one wins.
        if (!row.isObject() || !page) continue;
        collectionArrays[static_cast<std::size_t>(*page)] = Income::fromRow(row);
    }
    // The records are stored even when there are no views to draw them in.
    if (!scrollView) return;
    const double width = scrollView->bounds().width();
    const auto line = [&](double x, double y, const std::string& text) {
        return UIInitLabel(kit::Rect(x, y, 200, 30), LabelLook{.font = arial(14)}, text, scrollView.get());
    };
    // Pages without a row are drawn too, from their default records. Labels are added rather than
    // updated, which suits a screen that sends its request once.
    for (std::size_t k = 0; k < collectionArrays.size(); ++k) {
        const Income& record = collectionArrays[k];
        // Each page starts one width after the last, with a left margin of 80: at a width of 320,
        // page 2 has its labels at 720.
        const double x = static_cast<double>(k) * width + 80;
        incomeMember = line(x, 15, "推广会员数: " + record.incomeMember);
        yesMember = line(x, 45, "有效会员数: " + record.yseMember);
        noMember = line(x, 75, "无效会员数: " + record.noMember);
        cpsBonus = line(x, 105, "CPS奖金: ￥" + record.cpsBonus);
    }
}

// A failure adds no banner, and the pages stay without labels because only showIncome draws them.
void IncomeViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>&,
                                               const kit::Error&) {}

void IncomeViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
