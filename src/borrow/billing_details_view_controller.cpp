/*
 * Shows one bill, lets the borrower repay it and leads on to the current period, the loan and the
 * past repayments. A load's reply reaches httpResponseSuccess, which keeps the parsed bill and has
 * setView spread it over the labels; until a load succeeds there is no bill, and neither repaying
 * nor the rows do anything. A repayment goes from the button through the password prompt to a
 * request held by the repay gate, and its outcome arrives in changeEnded. Both kinds of request
 * share one client and are told apart by the task's tag.
 */
#include "borrow/billing_details_view_controller.h"

#include "borrow/borrowing_bill_detail_view_controller.h"
#include "borrow/repayment_historical_view_controller.h"
#include "common/encrypt_des.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/refresh_header.h"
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

namespace {

// "%0.2f 元" of an amount sent as text; text that is no number reads 0.
std::string amountInYuan(const std::string& amount) {
    // Two decimals are shown whatever was sent: "1234.5" becomes "1234.50 元".
    return kit::format("%0.2f 元", kit::doubleValue(amount));
}

}  // namespace

BillingDetailsViewController::~BillingDetailsViewController() = default;

// ---- Life

void BillingDetailsViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    // The order matters: the table takes its sections from the titles set here, and loadData needs
    // the scroll view and labels that initView makes.
    initData();
    initView();
    loadData();
}

void BillingDetailsViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    // The client is made on first use, so there is none yet if the screen goes before a request
    // was prepared, for example when nobody is signed in.
    if (requestClient) requestClient->cancel();
}

void BillingDetailsViewController::initData() {
    // A title's index is also its section number, so this order must match the cases in
    // didSelectRowAtIndexPath.
    tableArr = {"本期借款账单明细", "借款标详细情况", "历史还款记录"};
}

void BillingDetailsViewController::initNavigationBar() {
    setTitle("账单详情");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<BillingDetailsViewController>(), &BillingDetailsViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void BillingDetailsViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<BillingDetailsViewController>();
    auto page = view();
    page->backgroundColor = kPageBackground;
    const double w = page->bounds().width();
    const double h = page->bounds().height();
    const kit::Color grey = kit::Color::grayColor();
    const kit::Font bold14 = kit::Font::boldSystemFont(14);
    const kit::Font bold12 = kit::Font::boldSystemFont(12);
    const kit::Font arial15 = arialBold(15);
    const LabelLook headingLook{.font = bold14};
    const LabelLook bodyLook{.font = bold14, .textColor = grey};
    const LabelLook factLook{.font = bold12, .textColor = grey};

    scrollView = kit::make<kit::ScrollView>(kit::Rect(0, 0, w, h - kBottomGap));
    scrollView->autoresizingMask =
        kit::AutoresizingMask::FlexibleHeight | kit::AutoresizingMask::FlexibleWidth;
    scrollView->backgroundColor = kPageBackground;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(self));
    // The content height is a constant, not measured from the views: anything placed lower than
    // kContentHeight could not be scrolled to.
    scrollView->setContentSize(kit::Size{w, kContentHeight});
    page->addSubview(scrollView);

    // The loan.
    UIInitView(scrollView, kit::Color::whiteColor(), kit::Rect(0, 0, w, 50));
    billTitleLabel = UIInitLabel(kit::Rect(0, 10, w, 30),
                                 LabelLook{.font = arial15, .alignment = kit::TextAlignment::Center},
                                 std::string(), scrollView.get());

    // The greeting.
    UIInitView(scrollView, kit::Color::whiteColor(), kit::Rect(0, 51, w, 80));
    nameLabel = UIInitLabel(kit::Rect(10, 55, w - 20, 20), headingLook, std::string(), scrollView.get());
    contentLabel = UIInitLabel(kit::Rect(10, 76, w - 20, 50), bodyLook, std::string(), scrollView.get());
    // Zero means no limit on the number of lines, and breaking at characters suits Chinese text,
    // which has no spaces to break at. The frame's 50 points still bound what can be seen.
    contentLabel->setNumberOfLines(0);
    contentLabel->setLineBreakMode(kit::LineBreak::CharWrapping);

    // The due date and the notice.
    UIInitView(scrollView, kit::Color::whiteColor(), kit::Rect(0, 132, w, 140));
    UIInitLabel(kit::Rect(10, 137, 80, 20), headingLook, std::string("重要提示:"), scrollView.get());
    UIInitLabel(kit::Rect(90, 137, w - 100, 20), bodyLook, std::string("本期借款账单还款日"),
                scrollView.get());
    timeLabel = UIInitLabel(kit::Rect(90, 160, w - 100, 25),
                            LabelLook{.font = arialBold(20), .textColor = kBorrowRed}, std::string(),
                            scrollView.get());
    auto notice =
        UIInitLabel(kit::Rect(10, 190, w - 20, 78), bodyLook, std::string(kNotice), scrollView.get());
    notice->setNumberOfLines(0);
    notice->setLineBreakMode(kit::LineBreak::CharWrapping);

    // The three rows, and the bill's facts below them.
    listView = kit::make<kit::FoldingTableView>(kit::Rect(0, 273, w, 400), kit::TableViewStyle::Grouped);
    listView->backgroundColor = kPageBackground;
    listView->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    listView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    scrollView->addSubview(listView);
    // Each of the three sections takes its row plus a header gap and a footer gap, and the facts
    // start 10 points below the last one. If rows were 40 high and gaps 5, that would be 3 * 50 +
    // 10 = 160. The 3 stands for the titles in tableArr and has to change with them.
    const double factsTop = 3 * (kRowHeight + 2 * kSectionGap) + 10;
    billIdLabel = UIInitLabel(kit::Rect(10, factsTop, w - 20, 20), factLook, std::string(), listView.get());
    billIdDateLabel =
        UIInitLabel(kit::Rect(10, factsTop + 20, w - 20, 20), factLook, std::string(), listView.get());
    platformLabel =
        UIInitLabel(kit::Rect(10, factsTop + 40, w - 20, 20), factLook, std::string(), listView.get());
    hotlineLabel =
        UIInitLabel(kit::Rect(10, factsTop + 60, w - 20, 20), factLook, std::string(), listView.get());

    // The balances, fixed at the bottom.
    auto bar = UIInitView(page, kit::Color::whiteColor(), kit::Rect(0, h - kBarHeight, w, kBarHeight));
    // The container fits the page below its bar after it is built.
    bar->autoresizingMask = kit::AutoresizingMask::FlexibleTopMargin | kit::AutoresizingMask::FlexibleWidth;
    // The two balances share the bar equally, each centred in its own half: on a page 320 wide the
    // second starts at 160.
    const double half = w / 2;
    UIInitLabel(kit::Rect(0, 5, half, 20),
                LabelLook{.font = bold12, .textColor = grey, .alignment = kit::TextAlignment::Center},
                std::string("账户总额"), bar.get());
    amountLabel = UIInitLabel(
        kit::Rect(0, 25, half, 20),
        LabelLook{.font = arial15, .textColor = kBorrowGreen, .alignment = kit::TextAlignment::Center},
        std::string(), bar.get());
    UIInitLabel(kit::Rect(half, 5, half, 20),
                LabelLook{.font = bold12, .textColor = grey, .alignment = kit::TextAlignment::Center},
                std::string("可用余额"), bar.get());
    balanceLabel = UIInitLabel(
        kit::Rect(half, 25, half, 20),
        LabelLook{.font = arial15, .textColor = kBorrowRed, .alignment = kit::TextAlignment::Center},
        std::string(), bar.get());
    // With isPay set the button is never made and repayButton gets no value here. The flag is read
    // while the view is built, so it has to be set before the view loads.
    if (!isPay) {
        repayButton = kit::Button::withType(kit::ButtonType::Custom);
        repayButton->setFrame(kit::Rect((w - 100) / 2, 50, 100, 25));
        repayButton->backgroundColor = kBorrowGreen;
        repayButton->setTitle(kRepayTitle, kit::ControlState::Normal);
        repayButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
        repayButton->titleLabel()->setFont(arialBold(13));
        repayButton->layer.cornerRadius = 3;
        repayButton->addTarget(self, &BillingDetailsViewController::repayBtnClick,
                               kit::ControlEvent::TouchUpInside);
        bar->addSubview(repayButton);
    }
}

// True when this screen is the first of its navigation stack and that stack was itself presented.
// There is nothing beneath such a screen to pop to, so it has to be dismissed; backClick and
// returnAfterRepayment both ask this before choosing how to leave.
bool BillingDetailsViewController::isPresentedRoot() const {
    auto navigation = navigationController();
    if (!navigation || navigation->viewControllers().empty()) return false;
    return navigation->viewControllers().front().get() == this && navigation->presentingViewController();
}

void BillingDetailsViewController::backClick() {
    if (isPresentedRoot()) {
        dismissViewController(true);
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// ---- Loading

NetWorkClient& BillingDetailsViewController::client() {
    // Loads and repayments go through this one client with this screen as its delegate, so the
    // replies to both arrive at the same callbacks and have to be sorted there.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate =
            std::static_pointer_cast<HTTPClientDelegate>(sharedAs<BillingDetailsViewController>());
    }
    return *requestClient;
}

void BillingDetailsViewController::loadData() {
    // The list and the refresh header both work on the scroll view, so initView must have run. The
    // first load then takes the same path as a pull by hand.
    list.showIn(scrollView);
    kit::RefreshHeader::attach(*scrollView, sharedAs<BillingDetailsViewController>(),
                               &BillingDetailsViewController::headerRereshing);
    headerRereshing();
}

void BillingDetailsViewController::headerRereshing() {
    list.pull();
}

std::shared_ptr<kit::DataTask> BillingDetailsViewController::requestData(const PageCursor::Page& page) {
    const auto user = currentUser();
    // The request carries the user's id, so without a signed-in user the relogin step runs instead
    // and the null task says that nothing was sent.
    if (!user) {
        ReLogin::outTheTimeRelogin(sharedAs<BillingDetailsViewController>());
        return nullptr;
    }
    // The page's tag marks the task as a load, which is how the reply handlers tell it from a
    // repayment.
    return client().requestGet(
        kServicePath,
        kit::Parameters{
            {"OPT", kLoadOperation}, {"body", ""}, {"billId", billId}, {"id", user->userId.value_or("")}},
        PageCursor::tag(page));
}

void BillingDetailsViewController::setView() {
    // The labels keep their empty texts until there is a bill. They are made in initView, which
    // therefore has to come first.
    if (!borrowingBillDetail) return;
    const BorrowingBillDetail& d = *borrowingBillDetail;
    const BillDetail& b = d.billDetail;
    billTitleLabel->setText(b.bidTitle);
    timeLabel->setText(b.repaymentTime);
    nameLabel->setText(kit::format("尊敬的 %@ 用户，您好!", b.userName));
    contentLabel->setText(
        kit::format("     感谢您使用%@借款服务,我平台客服专线:%@ 竭诚为您服务", d.platformName, d.hotline));
    billIdLabel->setText(kit::format("账单编号：%@", b.billNumber));
    billIdDateLabel->setText(kit::format("借款账单生成日期：%@", b.produceBillTime));
    platformLabel->setText(d.platformName);
    hotlineLabel->setText(kit::format("客服专线：%@", d.hotline));
    // The account total and the available balance are reformatted to two decimals here, while the
    // amount in the fold of the current period is shown as it was sent.
    amountLabel->setText(amountInYuan(b.userAmount));
    balanceLabel->setText(amountInYuan(b.userBalance));
}

// ---- Repaying

void BillingDetailsViewController::repayBtnClick() {
    // The gate is closed while a repayment is under way and after one was accepted, so a further
    // tap opens no prompt. The amount to pay comes from the loaded bill, so without a bill there
    // is nothing to ask the password for.
    if (!repayGate_.isOpen()) return;
    if (!currentUser() || !borrowingBillDetail) return;
    auto alert = kit::make<kit::AlertView>(
        kPasswordTitle, "",
        std::static_pointer_cast<kit::AlertViewDelegate>(sharedAs<BillingDetailsViewController>()), "取消",
        std::vector<std::string>{"确定"});
    alert->alertViewStyle = kit::AlertViewStyle::SecureTextInput;
    alert->show();
}

void BillingDetailsViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    // Button 0 is "取消" and 1 is "确定", the only other one. An empty password ends here too, with no
    // request and no message.
    if (buttonIndex != 1) return;
    const std::string password = alert.textAtIndex(0);
    if (!password.empty()) requestRepayment(password);
}

void BillingDetailsViewController::requestRepayment(const std::string& dealPassword) {
    // Everything is checked again, because the prompt may have stood open for a while: by now the
    // user may be signed out or another repayment may have started.
    if (!repayGate_.isOpen()) return;
    const auto user = currentUser();
    if (!user || !borrowingBillDetail) return;
    // The gate takes the task itself, so that no second repayment starts before this one is
    // settled and a failure can later be matched to it. The tag kRepayBill lets changeEnded
    // recognise the answer.
    repayGate_.hold(
        client().requestGet(kServicePath,
                            kit::Parameters{{"OPT", kRepayOperation},
                                            {"body", ""},
                                            {"billId", billId},
                                            {"payAmount", borrowingBillDetail->billDetail.currentPayAmount},
                                            {"dealPwd", encryptDES::encrypt3DES(dealPassword, cipherKey())},
                                            {"id", user->userId.value_or("")}},
                            kRepayBill));
}

// Goes further back than backClick: in a pushed stack every screen above the root is left, not
// just this one.
void BillingDetailsViewController::returnAfterRepayment() {
    if (isPresentedRoot()) {
        dismissViewController(true);
        return;
    }
    if (auto navigation = navigationController()) navigation->popToRootViewController(true);
}

// ---- Replies

void BillingDetailsViewController::httpResponseSuccess(NetWorkClient&,
                                                       const std::shared_ptr<kit::DataTask>& task,
                                                       const kit::Json& reply) {
    // Gives a page only for a load that is still awaited. An outdated load thus stops at the next
    // check, before it can end the refreshing that belongs to the newer one.
    const auto page = list.pageOf(task);
    // A load given up or overtaken: the bill comes with the one sent last.
    if (PagedList::isPage(task) && !page) return;
    list.endRefreshing();
    if (!task) return;
    // A repayment's answer is its outcome's to tell (changeEnded).
    if (task->hasTag(kRepayBill)) return;
    const kit::Value answer(reply);
    if (!isSuccess(answer)) {
        // A refused load leaves the bill read earlier, and the labels showing it, as they were.
        if (page) {
            list.refused(*page);
            showErrorBanner(replyMessage(answer));
        }
        return;
    }
    if (page) {
        list.read(*page, 1);
        // The new bill replaces the former one whole, and the labels are filled from it at once,
        // so the screen and the amount sent with a repayment come from the same reply.
        borrowingBillDetail = BorrowingBillDetail::fromReply(answer);
        setView();
        // The gate is told last, when the fresh bill is in place: after a repayment whose reply
        // was lost, the next one must not start from old figures.
        repayGate_.readBack(task);
    }
}

bool BillingDetailsViewController::changeEnded(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                               const ChangeOutcome& outcome) {
    // False leaves the outcome of any other task to the caller. For a repayment, an accepted
    // answer goes on to repaymentAccepted, while a refused one only shows its words and the screen
    // stays.
    if (!carries(task, kRepayBill)) return false;
    return endByAnswer(
        outcome, [this](const std::string& words) { repaymentAccepted(words); },
        [](const std::string& words) { showErrorBanner(words); });
}

void BillingDetailsViewController::repaymentAccepted(const std::string& words) {
    // The screen goes back in a moment: the bill is paid.
    repayGate_.shut();
    // Posted at once, not after the delay, so observers hear of the repayment while this screen is
    // still showing its banner. They get this screen as the sender.
    kit::NotificationCenter::defaultCenter().post(
        kRepaidNotification, std::shared_ptr<kit::ViewController>(sharedAs<BillingDetailsViewController>()));
    showSuccessBanner(words);
    // The screen stays alive until it has gone back.
    kit::dispatchAfter(kReturnDelay,
                       [self = sharedAs<BillingDetailsViewController>()] { self->returnAfterRepayment(); });
}

void BillingDetailsViewController::httpResponseFailure(NetWorkClient&,
                                                       const std::shared_ptr<kit::DataTask>& task,
                                                       const kit::Error& error) {
    // A load's failure is the list's alone, and told to nobody.
    if (list.failed(task, error) != PagedList::Failure::NotAPage) return;
    // Reached only by tasks that are no page of the list, such as a repayment.
    list.endRefreshing();
    // A repayment whose reply was lost may have been made: the bill is read
    // anew before another one goes.
    if (repayGate_.lost(task)) list.reload();
}

void BillingDetailsViewController::networkError() {
    showErrorBanner("无可用网络");
}

// ---- Rows

int BillingDetailsViewController::numberOfSectionsInTableView(kit::TableView&) {
    // One section for each title, with a single row in it, gives every row its own gap above and
    // below.
    return static_cast<int>(tableArr.size());
}

int BillingDetailsViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> BillingDetailsViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    // The caption is chosen by section, since every row is row 0 of its section.
    return captionRowCell(table, kCellIdentifier, tableArr, indexPath.section);
}

// The row height and the two gaps below are also summed up in initView to place the facts under
// the rows. A different value returned here alone would make the rows overlap the facts or leave a
// hole above them.
double BillingDetailsViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double BillingDetailsViewController::heightForHeaderInSection(kit::TableView&, int) {
    return kSectionGap;
}

double BillingDetailsViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSectionGap;
}

void BillingDetailsViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                           const kit::IndexPath& indexPath) {
    // openCurrentPeriod and the cases below read the bill without a check of their own and rely on
    // this one.
    if (!borrowingBillDetail) return;
    table.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    switch (indexPath.section) {
        case 0:
            openCurrentPeriod(indexPath);
            return;
        case 1: {
            auto loan = kit::make<BorrowingBillDetailViewController>();
            // Set before the push, so that the loan's data is there when the next screen loads its
            // view.
            loan->billDetail = borrowingBillDetail->billDetail;
            if (navigation) navigation->pushViewController(loan, true);
            return;
        }
        case 2: {
            auto history = kit::make<RepaymentHistoricalViewController>();
            // The past repayments came with this bill's reply and are handed over from it, again
            // before the push.
            history->historyArrays = borrowingBillDetail->historyArrays;
            if (navigation) navigation->pushViewController(history, true);
            return;
        }
        default:
            return;
    }
}

// Unfolds the current period's amount, due date and way of repayment beneath the tapped row. The
// bill must be loaded.
void BillingDetailsViewController::openCurrentPeriod(const kit::IndexPath& indexPath) {
    const BillDetail& b = borrowingBillDetail->billDetail;
    const double w = listView->bounds().width();
    auto content = kit::make<kit::View>(kit::Rect(0, 0, w, kFoldHeight));
    content->backgroundColor = kit::Color::whiteColor();
    const LabelLook rowLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::grayColor()};
    // The three lines are 25 points high and 2 apart, with tops at 5, 32 and 59. The last one ends
    // at 84, so kFoldHeight has to leave room for that.
    UIInitLabel(kit::Rect(10, 5, w - 20, 25), rowLook,
                kit::format("本期账单应还金额：%@ 元", b.currentPayAmount), content.get());
    UIInitLabel(kit::Rect(10, 32, w - 20, 25), rowLook, kit::format("还款到期时间：%@", b.repaymentTime),
                content.get());
    UIInitLabel(kit::Rect(10, 59, w - 20, 25), rowLook, kit::format("还款方式：%@", b.repaymentType),
                content.get());
    // Scrolling is switched off for the fold, and the last callback passed to openFold switches it
    // on again; without that callback the table would stay fixed.
    listView->scrollEnabled = false;
    // The callback is handed to the table, so a strong pointer in it could keep the table alive
    // through itself. If the table is already gone, there is nothing to switch back on. This local
    // name hides the member list within the method.
    std::weak_ptr<kit::FoldingTableView> list = listView;
    listView->openFold(indexPath, content, nullptr, nullptr, [list] {
        if (auto table = list.lock()) table->scrollEnabled = true;
    });
}

}  // namespace mw
