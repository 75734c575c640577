/*
 * Shows one bill's statement and leads on to three further screens. Two identifiers are in play:
 * sign goes into the request, and billId, taken from the reply, is handed to the next screens;
 * without it a tap only shows a banner. The page is a scroll view laid out at fixed positions,
 * with a table inside it that does not scroll by itself and that also carries four of the text
 * lines. The table has one row per section, and the section number picks both the caption and the
 * screen to open.
 */
#include "account/f_bill_detail_view_controller.h"

#include "account/borrowing_f_bill_detail_view_controller.h"
#include "account/current_f_bill_details_view_controller.h"
#include "account/repayment_historical_fb_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/caption_row_cell.h"
#include "screen/framed_form_look.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"

namespace mw {

FBillDetailViewController::~FBillDetailViewController() = default;

// ---- Life

void FBillDetailViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The titles come first because the table made in initView takes its section count from them.
    // The request comes last because the reply handler writes to the labels without a null check.
    initData();
    initView();
    requestData();
}

void FBillDetailViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

void FBillDetailViewController::initData() {
    // The order is tied to the switch in didSelectRowAtIndexPath: title 0 belongs to case 0, and
    // so on. A fourth title would add a section whose tap does nothing until it gets a case.
    rowTitles = {"本期理财账单明细", "借款标详细情况", "历史收款记录"};
}

void FBillDetailViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<FBillDetailViewController>();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const double w = page->bounds().width();
    // Set before nameLabel is made, which formats it into its first text.
    NameStr = "";

    scrollView = kit::make<kit::ScrollView>(page->bounds());
    scrollView->backgroundColor = kPageBackground;
    scrollView->scrollEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(self));
    // The height is a constant, not worked out from the subviews. The table ends at 220 + 400 =
    // 620; anything moved below the content height could not be scrolled into view.
    scrollView->setContentSize(kit::Size{w, kContentHeight});
    page->addSubview(scrollView);

    const kit::Color grey = kit::Color::grayColor();
    const kit::Font bold14 = kit::Font::boldSystemFont(14);
    const LabelLook bodyLook{.font = bold14, .textColor = grey};
    // The white panels cover 0 to 50, 51 to 131 and 132 to 272, and the one-point gaps let the
    // page background through as dividing lines. Each panel is added before its labels so that
    // they are drawn on top of it.
    UIInitView(scrollView, kit::Color::whiteColor(), kit::Rect(0, 0, w, 50));
    billTitleLabel = UIInitLabel(kit::Rect(0, 5, w, 35),
                                 LabelLook{.font = arialBold(15), .alignment = kit::TextAlignment::Center},
                                 std::string(), scrollView.get());

    UIInitView(scrollView, kit::Color::whiteColor(), kit::Rect(0, 51, w, 80));
    nameLabel = UIInitLabel(kit::Rect(10, 54, w, 30), LabelLook{.font = bold14},
                            kit::format("尊敬的%@用户，您好!", NameStr), scrollView.get());
    introductionLabel = UIInitLabel(kit::Rect(10, 75, w - 20, 60), bodyLook, std::string(), scrollView.get());
    // Zero lifts the limit on lines, so the long text can wrap within its 60 points of height.
    introductionLabel->setNumberOfLines(0);
    introductionLabel->setLineBreakMode(kit::LineBreak::CharWrapping);

    // The panel reaches down to 272, but the table added later starts at 220 and covers its last
    // 52 points.
    UIInitView(scrollView, kit::Color::whiteColor(), kit::Rect(0, 132, w, 140));
    UIInitLabel(kit::Rect(10, 134, 90, 30), LabelLook{.font = bold14}, std::string("重要提示:"),
                scrollView.get());
    infoLabel = UIInitLabel(kit::Rect(10, 155, w - 20, 60), bodyLook, std::string(kNotice), scrollView.get());
    infoLabel->setNumberOfLines(0);
    infoLabel->setLineBreakMode(kit::LineBreak::CharWrapping);

    listView = UIInitTableView(scrollView, self, self, kit::TableViewStyle::Grouped,
                               kit::TableViewCellSeparatorStyle::SingleLine, kit::Rect(0, 220, w, 400));
    // The outer scroll view does the scrolling, so that a drag on the rows moves the whole page.
    listView->scrollEnabled = false;
    listView->backgroundColor = kPageBackground;
    const LabelLook factLook{.font = kit::Font::boldSystemFont(12), .textColor = grey};
    // This label and the next three are children of the table, so y 120 here is 340 in the scroll
    // view. Their positions do not follow the rows: taller rows or an added section can run into
    // them.
    billIdLabel = UIInitLabel(kit::Rect(10, 120, w, 30), factLook, std::string("账单编号:"), listView.get());
    billdateLabel =
        UIInitLabel(kit::Rect(10, 140, w, 30), factLook, std::string("理财账单生成日期:"), listView.get());
    webLabel = UIInitLabel(kit::Rect(10, 160, w, 30), factLook, std::string(), listView.get());
    hotLine = UIInitLabel(kit::Rect(10, 180, w, 30), factLook, std::string(), listView.get());
}

void FBillDetailViewController::initNavigationBar() {
    setTitle("账单详情");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<FBillDetailViewController>(), &FBillDetailViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void FBillDetailViewController::backClick() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- The statement

NetWorkClient& FBillDetailViewController::client() {
    // The client is made for the first request and reused after that, so viewWillDisappear has a
    // single object to cancel.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<FBillDetailViewController>());
    }
    return *requestClient;
}

void FBillDetailViewController::requestData() {
    const auto user = currentUser();
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<FBillDetailViewController>());
        return;
    }
    // A bill the list gave no identifier for cannot be asked for.
    if (sign.empty()) return;
    // The request carries sign under the name "billId"; the member billId is not known until the
    // reply.
    client().requestGet(
        kServicePath,
        kit::Parameters{
            {"OPT", kOperation}, {"body", ""}, {"user_id", user->userId.value_or("")}, {"billId", sign}},
        kLoadBill);
}

void FBillDetailViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    if (!task || !task->hasTag(kLoadBill)) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        // Returning here leaves the labels and billId untouched.
        showErrorBanner(replyMessage(answer));
        return;
    }
    // Both values are used twice: the platform name in the introduction and in webLabel, the
    // hotline in the introduction and in hotLine.
    const std::string platformName = displayText(answer["platformName"]);
    const std::string hotline = displayText(answer["hotline"]);
    billTitleLabel->setText(displayText(answer["billTitle"]));
    nameLabel->setText(kit::format("尊敬的 %@ 用户，您好!", displayText(answer["userName"])));
    billdateLabel->setText(kit::format("理财账单生成日期：%@", displayText(answer["billDate"])));
    hotLine->setText(kit::format("客服专线:%@", hotline));
    introductionLabel->setText(
        kit::format("     感谢您使用%@理财服务,我平台客服专线:%@ 竭诚为您服务", platformName, hotline));
    billIdLabel->setText(kit::format("账单编号:%@", displayText(answer["billNo"])));
    webLabel->setText(platformName);
    const std::optional<std::string> id = replyText(answer["billId"]);
    // An empty id counts as none, so testing billId is enough before it is used. A successful
    // reply without an id also clears one held from before.
    billId = id && !id->empty() ? id : std::nullopt;
}

void FBillDetailViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Rows

int FBillDetailViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(rowTitles.size());
}

int FBillDetailViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> FBillDetailViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The section, not the row, picks the title, since the row is 0 in each section.
    return captionRowCell(table, kCellIdentifier, rowTitles, indexPath.section);
}

double FBillDetailViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double FBillDetailViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double FBillDetailViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void FBillDetailViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                        const kit::IndexPath& indexPath) {
    // Done before the billId check, so the row does not stay highlighted when only the banner
    // appears.
    table.deselectRowAtIndexPath(indexPath, true);
    // This test comes before the switch because all three cases dereference billId.
    if (!billId) {
        showErrorBanner(kNoBillMessage);
        return;
    }
    const std::string userId = currentUserId();
    std::shared_ptr<kit::ViewController> next;
    switch (indexPath.section) {
        case 0: {
            // Both ids are set before the push, since this screen sends them in its request as
            // soon as its view loads.
            auto period = kit::make<CurrentFBillDetailsViewController>();
            period->userId = userId;
            period->billId = *billId;
            next = period;
            break;
        }
        case 1: {
            // The loan screen is given the user's id, not the bill's.
            auto loan = kit::make<BorrowingFBillDetailViewController>();
            loan->setKId(userId);
            loan->setBillId(*billId);
            next = loan;
            break;
        }
        case 2: {
            // This screen gets the bill id alone; the user id is not passed on.
            auto history = kit::make<RepaymentHistoricalFBViewController>();
            history->setBillId(*billId);
            next = history;
            break;
        }
        default:
            // Returns instead of breaking out, so a section without a case never pushes a null
            // controller.
            return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(next, true);
}

}  // namespace mw
