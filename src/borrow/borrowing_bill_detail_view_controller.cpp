/*
 * Turns the bill it was given into a column of captioned labels. Loading the view runs initView
 * once, which formats the texts and creates the labels in a single loop; a later change to
 * billDetail does not reach the screen.
 */
#include "borrow/borrowing_bill_detail_view_controller.h"

#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/framed_form_look.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

BorrowingBillDetailViewController::~BorrowingBillDetailViewController() = default;

void BorrowingBillDetailViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initView();
}

void BorrowingBillDetailViewController::initView() {
    initNavigationBar();
    view()->backgroundColor = kPageBackground;
    const BillDetail& bill = billDetail;
    // Joins caption, count and unit, so a count of 12 reads "借款期数：12 期". The cast matches the
    // argument to %ld, since std::int64_t is not long on all platforms.
    const auto periods = [](const char* caption, std::int64_t count) {
        return kit::format("%s%ld 期", caption, static_cast<long>(count));
    };
    // Pairs a label member with its text, so the loop below can create the label and store it in
    // its own field. The order here is the order on screen. Amounts are text already and only gain
    // the unit; an empty one leaves the caption followed by " 元".
    const std::vector<
        std::pair<std::shared_ptr<kit::Label> BorrowingBillDetailViewController::*, std::string>>
        lines = {
            {&BorrowingBillDetailViewController::borrowTitle, "借款标标题：" + bill.bidTitle},
            {&BorrowingBillDetailViewController::borrowAmount, "借款总额：" + bill.loanAmount + " 元"},
            {&BorrowingBillDetailViewController::interestSum,
             "本息合计：" + bill.loanPrincipalInterest + " 元"},
            {&BorrowingBillDetailViewController::borrowNum, periods("借款期数：", bill.loanPeriods)},
            // No decimals: a rate of 9.6 reads 10%.
            {&BorrowingBillDetailViewController::annualRate, kit::format("年利率：%.f%%", bill.apr)},
            {&BorrowingBillDetailViewController::eachPayment, "每期还款：" + bill.currentPayAmount + " 元"},
            {&BorrowingBillDetailViewController::paidPeriods, periods("已还期数：", bill.hasPayedPeriods)},
            {&BorrowingBillDetailViewController::remainPeriods, periods("剩余期限：", bill.remainPeriods)},
        };
    // Takes off 15 points for the margin on either side.
    const double width = view()->bounds().width() - 30;
    double y = 70;
    for (const auto& [label, text] : lines) {
        this->*label = UIInitLabel(
            kit::Rect(15, y, width, 30),
            LabelLook{.font = kit::Font::boldSystemFont(14), .textColor = kit::Color::grayColor()}, text,
            view().get());
        // Lines are 30 high and 35 apart, leaving 5 between them; the eighth starts at 70 + 7 * 35
        // = 315 and ends at 345.
        y += 35;
    }
}

void BorrowingBillDetailViewController::initNavigationBar() {
    setTitle("借款标详细情况");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<BorrowingBillDetailViewController>(),
                          &BorrowingBillDetailViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void BorrowingBillDetailViewController::backClick() {
    // Without a navigation controller there is nothing to pop, and the screen stays.
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

}  // namespace mw
