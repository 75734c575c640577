/*
 * Fetches twelve months of investment figures in one request and draws them as side-by-side pages
 * of labels. Loading prepares the records, then the views, and sends the request last, because the
 * reply fills both. A record's array index is also its page number: an entry is first stored under
 * the page of its month, then drawn at that index times the page width. The month buttons stay
 * deaf to touches until the pages are drawn, so a refused or failed request leaves them off.
 */
#include "account/financial_statistics_view_controller.h"

#include <cmath>
#include <cstdint>

#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

FinancialStatisticsViewController::~FinancialStatisticsViewController() = default;

void FinancialStatisticsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
    requestData();
}

// Cancels a request still under way when the screen goes. The failure handler drops cancellations,
// so leaving raises no error banner.
void FinancialStatisticsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

// Every page starts with a blank record, so a month the reply leaves out is still drawn, with the
// zeros of the load values.
void FinancialStatisticsViewController::initData() {
    pager = MonthPager();
    collectionArrays.fill(FinancialStatistics());
}

void FinancialStatisticsViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<FinancialStatisticsViewController>();
    const double width = view()->bounds().width();
    view()->backgroundColor = kPageBackground;
    UIInitView(view(), kit::Color::whiteColor(), kit::Rect(0, 0, width, kPanelHeight));

    // The pager has to build its controls before the three members below can take them. They share
    // the pager's own objects, so a change through either is seen by both.
    pager.build(view(), width, self, &FinancialStatisticsViewController::butClick);
    leftBtn = pager.leftButton;
    rightBtn = pager.rightButton;
    yearlabel = pager.caption;
    // Nothing to step through until the figures are in.
    leftBtn->userInteractionEnabled = false;
    rightBtn->userInteractionEnabled = false;

    // One point high at y 135, so it ends exactly where the pages begin, at kPagesTop (136).
    UIInitView(view(), kPageBackground, kit::Rect(0, 135, width, 1));
    scrollView = kit::make<kit::ScrollView>(kit::Rect(0, kPagesTop, width, kPagesHeight));
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->pagingEnabled = true;
    // Fingers cannot swipe the pages; the month changes through the buttons, whose tag butClick
    // hands to the pager.
    scrollView->userInteractionEnabled = false;
    // One screen width per month: at a width of 320 the twelve pages take 3840. The height equals
    // the frame's, which leaves nothing to scroll vertically.
    scrollView->setContentSize(kit::Size{MonthPager::kPageCount * width, kPagesHeight});
    view()->addSubview(scrollView);
    pager.attach(scrollView);
}

void FinancialStatisticsViewController::initNavigationBar() {
    setTitle("理财统计");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<FinancialStatisticsViewController>(),
                          &FinancialStatisticsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void FinancialStatisticsViewController::backClick() {
    dismissViewController(true);
}

void FinancialStatisticsViewController::butClick(kit::Control& sender) {
    pager.step(sender.tag);
}

void FinancialStatisticsViewController::update() {
    pager.update();
}

// Offsets count pages from 0 and monthnum counts from 1: at a width of 320, an offset of 640 is
// page 2 and gives monthnum 3. A width of zero would divide by zero, so it counts as the first
// page.
void FinancialStatisticsViewController::scrollViewDidEndDecelerating(kit::ScrollView& pages) {
    const double width = pages.bounds().width();
    const double whole = width > 0 ? std::floor(pages.contentOffset().x / width) : 0;
    pager.monthnum = static_cast<std::int64_t>(whole) + 1;
    if (pager.monthnum <= 1 && leftBtn) leftBtn->hidden = true;
    if (pager.monthnum > MonthPager::kPageCount - 1 && rightBtn) rightBtn->hidden = true;
    update();
}

// Makes the client on first use and keeps it for later requests. The screen owns the client, so
// the delegate is a weak pointer; a strong one would form a cycle and keep both alive.
std::shared_ptr<NetWorkClient> FinancialStatisticsViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::weak_ptr<HTTPClientDelegate>(sharedAs<FinancialStatisticsViewController>());
    }
    return requestClient;
}

// Without a signed-in user nothing is sent and the login takes over. The tag on the request is
// what httpResponseSuccess recognises its reply by.
void FinancialStatisticsViewController::requestData() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<FinancialStatisticsViewController>());
        return;
    }
    client()->requestGet(kServicePath, {{"OPT", kOperation}, {"body", ""}, {"id", user->userId.value_or("")}},
                         kRequestStatistics);
}

void FinancialStatisticsViewController::httpResponseSuccess(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>& task,
                                                            const kit::Json& reply) {
    if (!task || !task->hasTag(kRequestStatistics)) return;
    const kit::Value answer(reply);
    // A reply that is no object carries no message to show, so it gets a fixed text, while a
    // refusal below shows the server's own.
    if (!answer.isObject()) {
        showErrorBanner("服务器维护中");
        return;
    }
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    showStatistics(answer);
}

void FinancialStatisticsViewController::showStatistics(const kit::Value& reply) {
    for (const kit::Value& entry : reply["list"].items()) {
        // A month later than the current one is last year's; one outside the
        // calendar has no page.
        const auto page = MonthPager::pageOfMonth(replyInteger(entry["month"]), pager.currentMonth);
        // The page must be checked before it serves as an index. If two entries name the same
        // month, the later one replaces the earlier.
        if (!entry.isObject() || !page) continue;
        collectionArrays[static_cast<std::size_t>(*page)] = FinancialStatistics::fromEntry(entry);
    }
    if (!scrollView) return;
    const double width = scrollView->bounds().width();
    const auto line = [&](double x, double y, const std::string& text) {
        return UIInitLabel(kit::Rect(x, y, 200, 30), LabelLook{.font = arial(14)}, text, scrollView.get());
    };
    for (std::size_t i = 0; i < collectionArrays.size(); ++i) {
        const FinancialStatistics& record = collectionArrays[i];
        // Each page's labels start 80 points in from its left edge: at a width of 320, page 2
        // begins at 640 and its labels at 720.
        const double x = static_cast<double>(i) * width + 80;
        // The label members are overwritten on each pass and end up on the last page; the labels
        // of the other pages live on in the scroll view.
        bidNum = line(x, 15, kit::format("投标数量: %ld", static_cast<long>(record.bidNum)));
        avgBorrowAmount = line(x, 45, "均借款标金额: " + record.avgBorrowAmount);
        avgDeadline = line(x, 75, "均借款期限(月): " + record.avgDeadline);
        avgbidAmount = line(x, 105, "均投标金额: ￥" + record.avgbidAmount);
        bidAmountSum = line(x, 135, "投标总金额: ￥" + record.bidAmountSum);
        avgReturnRate = line(x, 165, "均投资回报率: " + record.avgReturnRate);
    }
    // Reached only after a successful reply has been drawn, which makes this the one place where
    // the month buttons start to work.
    if (leftBtn) leftBtn->userInteractionEnabled = true;
    if (rightBtn) rightBtn->userInteractionEnabled = true;
}

void FinancialStatisticsViewController::httpResponseFailure(NetWorkClient&,
                                                            const std::shared_ptr<kit::DataTask>&,
                                                            const kit::Error& error) {
    if (error.isCancellation()) return;
    showErrorBanner("服务器维护中");
}

void FinancialStatisticsViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
