/*
 * Shows a member's credit standing and leads on to the points detail and the over-limit
 * application. Loading builds all fixed views first and then sends one request, or prompts for
 * login when there is no user. A successful reply is kept as creditLevelModel; the limit and the
 * two credit lines are written straight from the reply, and setView then draws the picture and
 * points from the model. The unit label is created in setView, because its place depends on the
 * width of the points text.
 */
#include "borrow/credit_level_view_controller.h"

#include "borrow/apply_over_borrow_view_controller.h"
#include "borrow/integral_detail_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/font.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/ui/text_metrics.h"
#include "kit/widgets/image_loader.h"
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

namespace {

// Rows start 35 points apart, at 10, 45, 80, 115, 150 and 185, which leaves 5 points between rows
// 30 high. Changing the height or one top means checking the others.
constexpr double kLevelRowHeight = 30;
constexpr double kGreetingTop = 10;
constexpr double kRatingTop = 45;
constexpr double kPointsTop = 80;
constexpr double kLimitTop = 115;
constexpr double kCreditLinesTop = 150;
constexpr double kLinesHeight = 20;
constexpr double kApplyButtonTop = 185;
// Where the value begins in each row. The caption before it gets the space from the margin up to
// there, for instance 140 - 10 = 130 points for the rating caption.
constexpr double kRatingX = 140;
constexpr double kPointsX = 90;
constexpr double kLimitX = 120;
constexpr double kLinesWidth = 300;
// The points are measured on one line in a box this wide, and the unit
// stands this far after them.
constexpr double kPointsMeasureWidth = 999;
constexpr double kUnitGap = 5;

}  // namespace

CreditLevelViewController::~CreditLevelViewController() = default;

// ---- Life

void CreditLevelViewController::viewDidLoad() {
    // The views come before the request, since the reply handler writes to the limit and
    // credit-line labels without checking that they exist.
    PlainViewController::viewDidLoad();
    initData();
    initView();
    requestData();
}

// Runs both when the page is dismissed and when another is pushed over it. The client is null if
// requestData stopped at the login prompt, hence the check.
void CreditLevelViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (requestClient) requestClient->cancel();
}

// Does nothing: the members' initial values are enough until a reply comes.
void CreditLevelViewController::initData() {}

void CreditLevelViewController::initView() {
    initNavigationBar();
    auto page = view();
    page->backgroundColor = kit::Color::whiteColor();
    const double width = page->bounds().width();
    const kit::Font bold16 = kit::Font::boldSystemFont(16);
    const LabelLook captionLook{.font = bold16, .background = std::nullopt};
    const LabelLook figureLook{.font = bold16, .textColor = kBorrowRed, .background = std::nullopt};

    // Nobody logged in (or a user without a name) is greeted without one.
    const auto user = currentUser();
    const std::string name = user && user->userName ? *user->userName : std::string();
    userName = UIInitLabel(kit::Rect(kMargin, kGreetingTop, width - 2 * kMargin, kLevelRowHeight),
                           captionLook, kit::format("尊敬的会员：%@", name), page.get());

    UIInitLabel(kit::Rect(kMargin, kRatingTop, kRatingX - kMargin, kLevelRowHeight), captionLook,
                "您的信用等级为:", page.get());
    // Centres a picture 15 high in a row 30 high: the top is 45 + (30 - 15) / 2 = 52.5.
    creditLevel =
        kit::make<kit::ImageView>(kit::Rect(kRatingX, kRatingTop + (kLevelRowHeight - 15) / 2, 35, 15));
    // The picture keeps its proportions while covering the 35 by 15 box, so one of another shape
    // reaches past the box on one axis instead of being stretched.
    creditLevel->contentMode = kit::ContentMode::ScaleAspectFill;
    page->addSubview(creditLevel);

    UIInitLabel(kit::Rect(kMargin, kPointsTop, kPointsX - kMargin, kLevelRowHeight), captionLook,
                "信用积分:", page.get());
    // Empty until a reply comes, and as wide as the page allows: 320 - 90 - 10 = 220 points on a
    // page 320 wide. Its left edge is also the starting point for placing the unit in setView.
    creditIntegrallabel =
        UIInitLabel(kit::Rect(kPointsX, kPointsTop, width - kPointsX - kMargin, kLevelRowHeight), figureLook,
                    "", page.get());

    UIInitLabel(kit::Rect(kMargin, kLimitTop, kLimitX - kMargin, kLevelRowHeight), captionLook,
                "当前信用额度:", page.get());
    creditLimitlabel = UIInitLabel(kit::Rect(kLimitX, kLimitTop, width - kLimitX - kMargin, kLevelRowHeight),
                                   figureLook, "", page.get());

    overCreditLinelabel = UIInitLabel(kit::Rect(kMargin, kCreditLinesTop, kLinesWidth, kLinesHeight),
                                      LabelLook{.font = kit::Font::boldSystemFont(12),
                                                .textColor = kit::Color::darkGrayColor(),
                                                .background = std::nullopt},
                                      "", page.get());
    // Two amounts of varying length share one line of fixed width, so a long text is drawn smaller
    // instead of being cut off.
    overCreditLinelabel->adjustsFontSizeToFitWidth = true;

    applyButton = kit::Button::withType(kit::ButtonType::Custom);
    applyButton->setFrame(kit::Rect(kMargin, kApplyButtonTop, width - 2 * kMargin, 45));
    applyButton->backgroundColor = kBorrowGreen;
    applyButton->layer.cornerRadius = 3;
    // The font first: the title is fitted to it when it is set.
    applyButton->titleLabel()->setFont(kit::Font::boldSystemFont(18));
    applyButton->setTitle("申请超额借款", kit::ControlState::Normal);
    applyButton->setTitleColor(kit::Color::whiteColor(), kit::ControlState::Normal);
    applyButton->addTarget(sharedAs<CreditLevelViewController>(), &CreditLevelViewController::ApplyBtnClick,
                           kit::ControlEvent::TouchUpInside);
    page->addSubview(applyButton);
}

// The look of the bar is set once, while the view loads, and not again on each appearance.
void CreditLevelViewController::initNavigationBar() {
    setTitle("信用等级");
    if (auto navigation = navigationController()) dressAccountBar(*navigation->navigationBar());
    auto self = sharedAs<CreditLevelViewController>();
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(self, &CreditLevelViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
    auto points = kit::make<kit::BarButtonItem>("积分明细", kit::BarButtonItemStyle::Done);
    points->tintColor = kit::Color::whiteColor();
    points->setTargetAction(self, &CreditLevelViewController::RightItemClick);
    navigationItem()->setRightBarButtonItem(points);
}

// ---- Actions

void CreditLevelViewController::backClick() {
    dismissViewController(true);
}

// Needs the navigation container around the page; without one the tap has no effect.
void CreditLevelViewController::RightItemClick() {
    if (auto navigation = navigationController()) {
        navigation->pushViewController(kit::make<IntegralDetailViewController>(), true);
    }
}

// The test is on the id and not on the user as in requestData, so a logged-in user whose id is
// empty is also sent to the login prompt.
void CreditLevelViewController::ApplyBtnClick() {
    if (currentUserId().empty()) {
        ReLogin::outTheTimeRelogin(sharedAs<CreditLevelViewController>());
        return;
    }
    if (auto navigation = navigationController()) {
        navigation->pushViewController(kit::make<ApplyOverBorrowViewController>(), true);
    }
}

// ---- The request

void CreditLevelViewController::requestData() {
    // Returns before a client is made, so nothing is sent without a user and the figures stay
    // blank behind the login prompt.
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<CreditLevelViewController>());
        return;
    }
    // The page owns the client, so the client gets only a weak pointer back; a strong one would
    // form a cycle and neither would be freed.
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<CreditLevelViewController>());
    }
    requestClient->requestGet(kServicePath, {{"OPT", kOperation}, {"body", ""}, {"id", currentUserId()}},
                              kRequestCreditLevel);
}

void CreditLevelViewController::httpResponseSuccess(NetWorkClient&,
                                                    const std::shared_ptr<kit::DataTask>& task,
                                                    const kit::Json& reply) {
    // A reply without a task or with a tag other than this request's is ignored.
    if (!task || !task->hasTag(kRequestCreditLevel)) return;
    const kit::Value answer(reply);
    // On a refusal only the banner appears: the model is not replaced and the labels keep what
    // they had.
    if (!isSuccess(answer)) {
        showErrorBanner(replyMessage(answer));
        return;
    }
    // Must be stored before setView is called below, which reads the model and returns at once
    // when it is null.
    creditLevelModel = CreditLevel::fromReply(answer);
    // The limit and the lines are shown in whole yuan, cut, not rounded.
    creditLimitlabel->setText(kit::format("%d", replyInt(answer["creditLimit"])));
    // Read from the reply again because %d needs whole numbers while the model holds doubles. A
    // standard line of 5000.9 is shown as 5000, though the model keeps the fraction.
    overCreditLinelabel->setText(kit::format("【标准信用额度:%d元,超额申请信用额度:%d元】",
                                             replyInt(answer["lastCreditLine"]),
                                             replyInt(answer["overCreditLine"])));
    setView();
}

void CreditLevelViewController::networkError() {
    showErrorBanner("无可用网络");
}

void CreditLevelViewController::setView() {
    if (!creditLevelModel) return;
    // Without an address the image view is left as it is, so no load is started for an empty one.
    if (!creditLevelModel->creditRating.empty()) {
        kit::ImageLoader::setImage(*creditLevel, creditLevelModel->creditRating);
    }
    // Points keep two decimals, unlike the amounts in yuan: 85.5 reads "85.50".
    const std::string points = kit::format("%.2f", creditLevelModel->creditScore);
    creditIntegrallabel->setText(points);

    // Must be the same font as the points label uses, or the measured width would not match the
    // drawn text and the unit would stand too near or too far.
    const kit::Font bold16 = kit::Font::boldSystemFont(16);
    const double pointsWidth =
        kit::textSize(points, bold16, kPointsMeasureWidth, kit::LineBreakMode::WordWrap, 1).width;
    // With the label at 90 and points measured 50 wide, the unit starts at 90 + 50 + 5 = 145.
    const double unitX = creditIntegrallabel->frame().x() + pointsWidth + kUnitGap;
    // Created on the first call only; later calls move the same label, so a second unit never
    // appears. The empty frame does not matter, as the real one is set right after.
    if (!unitLabel)
        unitLabel = UIInitLabel(kit::Rect(), LabelLook{.font = bold16, .background = std::nullopt}, "分",
                                view().get());
    unitLabel->setFrame(kit::Rect(unitX, kPointsTop, 300, kLevelRowHeight));
}

}  // namespace mw
