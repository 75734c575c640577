/*
 * Asks the server for the loan materials whenever the page is about to show, lays them out as a
 * two-column grid of check boxes, and on submit turns the ticked ones into a point total and an
 * amount to borrow. The reply handler fills titleArr and creditScoreArr in step, and a box's tag
 * is its index into both. layOutMaterials sizes the panel and places the button, and
 * submitBtnClick then places the result labels relative to that button. The submit step works on
 * the stored reply and sends no request.
 */
#include "calculator/creditcal_view_controller.h"

#include <limits>

#include "calculator/calculator_bar.h"
#include "kit/foundation/format.h"
#include "kit/ui/application.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/string_size.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

}  // namespace

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which bound was passed.
    if (__builtin_add_overflow(a, b, &result)) return b > 0 ? kMax : kMin;
    return result;
}

std::int64_t saturatingMultiply(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    // A product with a zero factor cannot overflow, so both operands are non-zero here: equal
    // signs mean the upper bound was passed, different signs the lower one.
    if (__builtin_mul_overflow(a, b, &result)) return (a < 0) == (b < 0) ? kMax : kMin;
    return result;
}

CreditcalViewController::~CreditcalViewController() = default;

// Each material adds 17.5 points, half of a 35-point box, because two share a row; an odd count
// gets 10 more for its half-filled last row. Four materials give 70 + 195 + 50 = 315, five give
// 87.5 + 205 + 50 = 342.5. The fixed part holds the button and the two result lines, which
// layOutMaterials and submitBtnClick place from the bottom up.
double CreditcalViewController::downViewHeight(std::size_t count) {
    const double half = static_cast<double>(count) * 0.5 * 35;
    return half + (count % 2 == 1 ? 205 : 195) + 50;
}

void CreditcalViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView();
}

void CreditcalViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    // Every appearance sends a new request, and its successful reply rebuilds the boxes, so
    // earlier ticks do not survive it.
    requestData();
}

void CreditcalViewController::initData() {}

void CreditcalViewController::initNavigationBar() {
    dressCalculatorBar(*this, kTitle);
    installCalculatorBackItem(sharedAs<CreditcalViewController>(), &CreditcalViewController::backClick);
}

void CreditcalViewController::initView() {
    initNavigationBar();
    const auto self = sharedAs<CreditcalViewController>();
    const auto page = view();
    page->backgroundColor = kPageBackground;
    const double screenWidth = mainScreenSize().width;

    ScrollView = kit::make<kit::ScrollView>(page->bounds());
    ScrollView->backgroundColor = kPageBackground;
    ScrollView->showsHorizontalScrollIndicator = false;
    ScrollView->showsVerticalScrollIndicator = false;
    ScrollView->setDelegate(std::static_pointer_cast<kit::ScrollViewDelegate>(self));
    page->addSubview(ScrollView);

    auto tipPanel = kit::make<kit::View>(kit::Rect(10, 10, screenWidth - 20, 60));
    tipPanel->backgroundColor = kit::Color::whiteColor();
    tipPanel->layer.cornerRadius = 4;
    tipPanel->clipsToBounds = true;
    ScrollView->addSubview(tipPanel);
    auto tipImage = kit::make<kit::ImageView>(kit::Rect(5, 5, 50, 50));
    tipImage->image = kit::Image::named("account_calculator_tishi");
    tipPanel->addSubview(tipImage);
    UIInitLabel(kit::Rect(60, 8, 230, 50),
                LabelLook{.font = kit::Font::boldSystemFont(14),
                          .textColor = kit::Color::redColor(),
                          .numberOfLines = 0,
                          .lineBreak = kit::LineBreak::CharWrapping,
                          .background = std::nullopt},
                kTip, tipPanel.get());

    // The panel and the button get no frame here; layOutMaterials sets both once the number of
    // materials is known.
    downView = kit::make<kit::View>();
    downView->backgroundColor = kit::Color::whiteColor();
    downView->layer.cornerRadius = 4;
    ScrollView->addSubview(downView);

    submitBtn = kit::Button::withType(kit::ButtonType::Custom);
    submitBtn->setTitle("提交", kit::ControlState::Normal);
    submitBtn->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    submitBtn->layer.cornerRadius = 3;
    submitBtn->backgroundColor = calculatorButtonGreen();
    submitBtn->addTarget(self, &CreditcalViewController::submitBtnClick, kit::ControlEvent::TouchUpInside);
    downView->addSubview(submitBtn);

    // Laid out around their texts once the figures are known.
    const LabelLook textLook{
        .font = kit::Font::systemFont(15), .textColor = kit::Color::grayColor(), .background = std::nullopt};
    const LabelLook figureLook{
        .font = kit::Font::systemFont(16), .textColor = kit::Color::redColor(), .background = std::nullopt};
    // label1, label11 and label111 form the points line, and label2, label22 and label222 the
    // amount line; in each, the middle one is the red figure.
    label1 = UIInitLabel(kit::Rect(), textLook, std::nullopt, downView.get());
    label11 = UIInitLabel(kit::Rect(), figureLook, std::nullopt, downView.get());
    label111 = UIInitLabel(kit::Rect(), textLook, std::nullopt, downView.get());
    label2 = UIInitLabel(kit::Rect(), textLook, std::nullopt, downView.get());
    label22 = UIInitLabel(kit::Rect(), figureLook, std::nullopt, downView.get());
    label222 = UIInitLabel(kit::Rect(), textLook, std::nullopt, downView.get());
}

void CreditcalViewController::backClick() {
    // Tests requestClient directly instead of calling client(), which would create a client just
    // to cancel it.
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

std::shared_ptr<NetWorkClient> CreditcalViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        // The controller owns the client, so the client refers back weakly; a strong pointer would
        // form a cycle and keep both alive.
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<CreditcalViewController>());
    }
    return requestClient;
}

void CreditcalViewController::requestData() {
    client()->requestGet(kServicePath, {{"OPT", kOperation}, {"body", ""}}, kRequestMaterials);
}

void CreditcalViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                  const kit::Json& reply) {
    if (!task || !task->hasTag(kRequestMaterials)) return;
    const kit::Value answer(reply);
    // A refused reply returns before the lists are cleared, so materials shown earlier stay
    // usable.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    titleArr.clear();
    creditScoreArr.clear();
    for (const kit::Value& entry : answer["list"].items()) {
        // An entry that is not an object is skipped before either push, which keeps both lists the
        // same length and one index valid for both.
        if (!entry.isObject()) continue;
        titleArr.push_back(displayText(entry["name"]));
        creditScoreArr.push_back(displayText(entry["creditScore"]));
    }
    amountKey = displayText(answer["amountKey"]);
    layOutMaterials();
}

void CreditcalViewController::layOutMaterials() {
    // A later reply replaces the boxes of an earlier one.
    for (const auto& box : checkBoxes) box->removeFromSuperview();
    checkBoxes.clear();
    const auto self = sharedAs<CreditcalViewController>();
    for (std::size_t i = 0; i < titleArr.size(); ++i) {
        // Integer division puts two boxes on a row, 40 points apart. The fifth material, i = 4,
        // falls on row 2 in the left column, at x 35 and y 100.
        const double row = static_cast<double>(i / 2);
        auto box = kit::make<kit::CheckBox>(kit::Rect(i % 2 == 0 ? 35 : 175, 20 + 40 * row, 140, 35));
        box->init();
        box->setUncheckedImage("checkbox3_unchecked.png");
        box->setCheckedImage("checkbox3_checked.png");
        box->titleLabel()->setFont(kit::Font::boldSystemFont(14));
        box->setTitle(titleArr[i]);
        box->titleLabel()->textColor = kit::Color::darkGrayColor();
        // submitBtnClick finds the points through this tag, so it has to equal the index in
        // creditScoreArr.
        box->tag = static_cast<int>(i);
        downView->addSubview(box);
        checkBoxes.push_back(box);
    }
    const double height = downViewHeight(titleArr.size());
    const double screenWidth = mainScreenSize().width;
    const double width = view()->bounds().width();
    downView->setFrame(kit::Rect(10, kDownViewY, screenWidth - 20, height));
    // With four materials the height is 315 and the button starts at 165. The result lines then
    // start at 225 and 255, and the lower one ends at 295, inside the panel.
    submitBtn->setFrame(kit::Rect(width / 2 - 60, height - 150, 100, 40));
    ScrollView->setContentSize({width, kDownViewY + height + 10});
}

void CreditcalViewController::submitBtnClick() {
    // Both sums restart at zero, so repeated taps do not add up and a submit without ticks shows 0
    // twice.
    integralSum = 0;
    balanceSum = 0;
    const std::int64_t perPoint = kit::integerValue(std::string_view(amountKey));
    for (const auto& subview : downView->subviews()) {
        // The panel also holds the button and the six labels; the cast leaves those out.
        const auto box = std::dynamic_pointer_cast<kit::CheckBox>(subview);
        if (!box || !box->isChecked()) continue;
        const auto position = static_cast<std::size_t>(box->tag);
        if (position >= creditScoreArr.size()) continue;
        integralSum =
            saturatingAdd(integralSum, kit::integerValue(std::string_view(creditScoreArr[position])));
        // Multiplies the running total, not the single entry, so the last pass leaves the full
        // amount. With 100 per point and ticks worth 5 and 10, balanceSum goes from 500 to 1500.
        balanceSum = saturatingMultiply(perPoint, integralSum);
    }
    label1->setText("您可以获得");
    label11->setText(kit::format("%ld", static_cast<long>(integralSum)));
    label111->setText("的信用积分");
    label2->setText("您一共可以借");
    label22->setText(kit::format("%ld", static_cast<long>(balanceSum)));
    label222->setText("元的余款");

    // Each label is as wide as its measured text plus 10, and the next one starts at its right
    // edge. The texts therefore have to be set before they are measured, and long figures push the
    // closing words to the right.
    const kit::Font face = arial(15);
    const double w1 = StringSize::widthWithFont(label1->text(), face, 30);
    const double w11 = StringSize::widthWithFont(label11->text(), face, 30);
    const double w2 = StringSize::widthWithFont(label2->text(), face, 30);
    const double w22 = StringSize::widthWithFont(label22->text(), face, 30);
    const double y0 = submitBtn->frame().y();
    label1->setFrame(kit::Rect(25, y0 + 60, w1 + 10, 40));
    label11->setFrame(kit::Rect(25 + w1 + 10, y0 + 60, w11 + 10, 40));
    label111->setFrame(kit::Rect(label11->frame().x() + w11 + 10, y0 + 60, 80, 40));
    label2->setFrame(kit::Rect(25, y0 + 90, w2 + 10, 40));
    label22->setFrame(kit::Rect(25 + w2 + 10, y0 + 90, w22 + 10, 40));
    label222->setFrame(kit::Rect(label22->frame().x() + w22 + 10, y0 + 90, 70, 40));
}

void CreditcalViewController::networkError() {
    showErrorBanner("无可用网络");
}

}  // namespace mw
