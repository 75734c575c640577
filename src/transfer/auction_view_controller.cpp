#include "transfer/auction_view_controller.h"

#include <cmath>

#include "common/encrypt_des.h"
#include "funds/recharge_view_controller.h"
#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/foundation/run_loop.h"
#include "kit/net/error.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "net/reply.h"
#include "net/server_settings.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/re_login.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "security/accuont_safe_view_controller.h"
#include "security/set_new_deal_pass_word_view_controller.h"
#include "transfer/loan_detail_share.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {
constexpr double kHeaderAlpha = 0.8;
constexpr double kAuctionHeaderHeight = 164;
constexpr double kPanelHeight = 200;
// What the amount field takes: digits, a point, and the return key.
constexpr std::string_view kAmountCharacters = "0123456789.\n";
// The keyboard's height the lift allows for, and the room kept under a field.
constexpr double kKeyboardHeight = 216;
constexpr double kFieldRoom = 32;
constexpr double kKeyboardLiftDuration = 0.3;

// A flat button with a white title when highlighted, as the panel's and the bid's are.
std::shared_ptr<kit::Button> flatButton(const kit::Rect& frame, const std::string& title,
                                        const kit::Color& colour, double fontSize) {
    auto button = UIInitButton(
        frame,
        ButtonLook{
            .highlightedTitleColor = kit::Color::whiteColor(), .background = colour, .cornerRadius = 3},
        title);
    button->titleLabel()->setFont(arialBold(fontSize));
    return button;
}

// A whole number of yuan as the field shows it.
std::string wholeYuanText(double amount) {
    return kit::format("%lld", static_cast<long long>(std::trunc(amount)));
}
}  // namespace

AuctionViewController::~AuctionViewController() = default;

// ---- Lifecycle

void AuctionViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initData();
    initView1();
}

void AuctionViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, false);
}

void AuctionViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    if (requestClient) requestClient->cancel();
}

NetWorkClient& AuctionViewController::client() {
    if (!requestClient) {
        requestClient = kit::make<NetWorkClient>();
        requestClient->delegate = std::weak_ptr<HTTPClientDelegate>(sharedAs<AuctionViewController>());
    }
    return *requestClient;
}

void AuctionViewController::initData() {
    client().requestGet(kServicePath,
                        {{"OPT", "33"}, {"body", ""}, {"creditorId", creditorId}, {"id", currentUserId()}},
                        kRequestInformation);
}

// ---- Views

void AuctionViewController::initNavigationBar() {
    // The bar stays hidden while this screen shows; its item is only what a
    // container that showed it would find.
    setTitle("竞拍");
    auto back = kit::make<kit::BarButtonItem>(kit::Image::named("nav_back"), kit::BarButtonItemStyle::Done);
    back->tintColor = kit::Color::whiteColor();
    back->setTargetAction(sharedAs<AuctionViewController>(), &AuctionViewController::backClick);
    navigationItem()->setLeftBarButtonItem(back);
}

void AuctionViewController::initView1() {
    initNavigationBar();
    const double width = mainScreenSize().width;
    view()->backgroundColor = kPageBackground;
    buildHeader(width);
    buildPanel(width);

    tenderBtn = flatButton(kit::Rect(20, 400, width - 40, 50), "立即竞拍", kBorrowGreen, 15);
    tenderBtn->addTarget(sharedAs<AuctionViewController>(), &AuctionViewController::tenderBtnClick,
                         kit::ControlEvent::TouchUpInside);
    view()->addSubview(tenderBtn);
}

void AuctionViewController::buildHeader(double width) {
    headerView = UIInitView(view(), kLinkBlue, kit::Rect(0, 0, width, kAuctionHeaderHeight));
    headerView->alpha = kHeaderAlpha;
    auto back = UIInitButton(kit::Rect(15, 30, 30, 30), ButtonLook{}, std::nullopt, headerView.get());
    back->setImage(kit::Image::named("nav_back"), kit::ControlState::Normal);
    back->addTarget(sharedAs<AuctionViewController>(), &AuctionViewController::backClick,
                    kit::ControlEvent::TouchUpInside);
    UIInitLabel(kit::Rect(width / 2 - 50, 30, 100, 30),
                LabelLook{.font = arialBold(18),
                          .textColor = kit::Color::whiteColor(),
                          .alignment = kit::TextAlignment::Center},
                "竞 拍", headerView.get());
    balancelLabel = UIInitLabel(kit::Rect(0, 79, width, 40),
                                LabelLook{.font = kit::Font::boldSystemFont(30),
                                          .textColor = kit::Color::whiteColor(),
                                          .alignment = kit::TextAlignment::Center},
                                std::nullopt, headerView.get());
    UIInitLabel(kit::Rect(0, 119, width, 15),
                LabelLook{.font = kit::Font::systemFont(13),
                          .textColor = kit::Color::whiteColor(),
                          .alignment = kit::TextAlignment::Center},
                "可用余额(元)", headerView.get());
}

void AuctionViewController::buildPanel(double width) {
    auto self = sharedAs<AuctionViewController>();
    backView2 =
        UIInitView(view(), kit::Color::whiteColor(), kit::Rect(0, kAuctionHeaderHeight, width, kPanelHeight));
    // Under everything in the panel: a touch on its free space ends the typing.
    auto background = kit::make<kit::Control>(kit::Rect(0, 0, width, kPanelHeight));
    background->backgroundColor = kit::Color::clear();
    background->addTarget(self, &AuctionViewController::ControlAction, kit::ControlEvent::TouchUpInside);
    backView2->addSubview(background);

    cutButton = UIInitButton(kit::Rect(18, 28, 30, 30), ButtonLook{}, std::nullopt, backView2.get());
    cutButton->setImage(kit::Image::named("icon_cut"), kit::ControlState::Normal);
    cutButton->addTarget(self, &AuctionViewController::cutValue, kit::ControlEvent::TouchUpInside);
    auto cutPress = kit::make<kit::LongPressGestureRecognizer>(self, &AuctionViewController::cutValue);
    cutPress->minimumPressDuration = kLongPressDuration;
    cutButton->addGestureRecognizer(cutPress);
    minValue = UIInitLabel(kit::Rect(8, 63, 70, 15),
                           LabelLook{.font = kit::Font::boldSystemFont(14),
                                     .textColor = kit::Color::lightGrayColor(),
                                     .alignment = kit::TextAlignment::Center},
                           std::nullopt, backView2.get());
    minValue->adjustsFontSizeToFitWidth = true;

    slider = kit::make<kit::Slider>(kit::Rect(50, 35, width - 100, 15));
    slider->addTarget(self, &AuctionViewController::sliderChange, kit::ControlEvent::ValueChanged);
    backView2->addSubview(slider);

    addButton = UIInitButton(kit::Rect(width - 48, 28, 30, 30), ButtonLook{}, std::nullopt, backView2.get());
    addButton->setImage(kit::Image::named("icon_plus"), kit::ControlState::Normal);
    addButton->addTarget(self, &AuctionViewController::addValue, kit::ControlEvent::TouchUpInside);
    auto addPress = kit::make<kit::LongPressGestureRecognizer>(self, &AuctionViewController::addValue);
    addPress->minimumPressDuration = kLongPressDuration;
    addButton->addGestureRecognizer(addPress);
    needLabel = UIInitLabel(kit::Rect(width - 73, 63, 70, 15),
                            LabelLook{.font = kit::Font::systemFont(14),
                                      .textColor = kit::Color::lightGrayColor(),
                                      .alignment = kit::TextAlignment::Center},
                            std::nullopt, backView2.get());
    needLabel->adjustsFontSizeToFitWidth = true;

    UIInitLabel(kit::Rect(width / 2 - 130, 98, 80, 30),
                LabelLook{.font = kit::Font::boldSystemFont(14),
                          .textColor = kit::Color::blackColor(),
                          .alignment = kit::TextAlignment::Left},
                "出价金额", backView2.get());
    TendermoneyField = kit::make<kit::TextField>(kit::Rect(width / 2 - 65, 98, 130, 25));
    TendermoneyField->font = kit::Font::systemFont(13);
    TendermoneyField->textAlignment = kit::TextAlignment::Center;
    TendermoneyField->placeholder = "0";
    TendermoneyField->borderStyle = kit::TextBorderStyle::RoundedRect;
    TendermoneyField->keyboardType = kit::KeyboardType::NumberPad;
    TendermoneyField->tag = kAmountFieldTag;
    TendermoneyField->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);
    TendermoneyField->addTarget(self, &AuctionViewController::valueChange, kit::ControlEvent::EditingChanged);
    backView2->addSubview(TendermoneyField);
    UIInitLabel(kit::Rect(width / 2 + 75, 98, 30, 30),
                LabelLook{.font = kit::Font::boldSystemFont(14),
                          .textColor = kit::Color::blackColor(),
                          .alignment = kit::TextAlignment::Left},
                "元", backView2.get());

    passwordLabel = UIInitLabel(kit::Rect(width / 2 - 130, 143, 80, 30),
                                LabelLook{.font = kit::Font::boldSystemFont(14),
                                          .textColor = kit::Color::blackColor(),
                                          .alignment = kit::TextAlignment::Left},
                                "交易密码", backView2.get());
    passwordLabel->tag = kPasswordCaptionTag;
    passwordField = kit::make<kit::TextField>(kit::Rect(width / 2 - 65, 143, 130, 25));
    passwordField->font = kit::Font::systemFont(13);
    passwordField->secureTextEntry = true;
    passwordField->placeholder = "请输入交易密码";
    passwordField->borderStyle = kit::TextBorderStyle::RoundedRect;
    passwordField->tag = kPasswordFieldTag;
    passwordField->delegate = std::weak_ptr<kit::TextFieldDelegate>(self);
    backView2->addSubview(passwordField);

    setBtn = flatButton(kit::Rect(width / 2 + 70, 143, 70, 25), "设置交易密码", kBorrowRed, 11);
    setBtn->addTarget(self, &AuctionViewController::setBtnClick, kit::ControlEvent::TouchUpInside);
}

// ---- The amount

void AuctionViewController::showWholeSliderValue() {
    TendermoneyField->setText(wholeYuanText(slider->value()));
}

void AuctionViewController::sliderChange(kit::Control&) {
    showWholeSliderValue();
}

void AuctionViewController::cutValue() {
    stepBy(-1);
}

void AuctionViewController::addValue() {
    stepBy(1);
}

void AuctionViewController::stepBy(double delta) {
    slider->setValue(slider->value() + delta, true);
    showWholeSliderValue();
}

void AuctionViewController::valueChange() {
    // The thumb follows the typing (the slider keeps to its range); the text is
    // left as typed until the typing ends, or no key could build a bid digit by digit.
    slider->setValue(kit::doubleValue(TendermoneyField->text()), true);
}

void AuctionViewController::keepAmountInRange() {
    const double typed = kit::doubleValue(TendermoneyField->text());
    if (typed > maxAmount) {
        TendermoneyField->setText(wholeYuanText(maxAmount));
    } else if (typed < minAmount) {
        TendermoneyField->setText(wholeYuanText(minAmount));
    }
    slider->setValue(kit::doubleValue(TendermoneyField->text()), true);
}

void AuctionViewController::ControlAction() {
    backView2->endEditing(true);
}

// ---- Actions

void AuctionViewController::tenderBtnClick() {
    // Any reply turns the button on again, the information's too: the gate
    // holds a second bid back while one is out. After one whose answer was
    // lost the ledger of changes answers the tap: it names the earlier bid and
    // sends again only once the person confirms.
    if (!bidGate_.isOpen()) return;
    // Ending the typing brings the amount into the range, where the field shows it.
    backView2->endEditing(true);
    // Not checked here: the field now holds an amount within the range, and
    // the server judges the password.
    auto bid = client().requestGet(kServicePath,
                                   {{"OPT", "34"},
                                    {"body", ""},
                                    {"creditorId", creditorId},
                                    {"id", currentUserId()},
                                    {"amount", TendermoneyField->text()},
                                    {"dealPwd", encryptDES::encrypt3DES(passwordField->text(), cipherKey())}},
                                   kRequestBid);
    // Off only while a bid is out or waits for the person's confirmation past
    // an unknown outcome (however that ends, it reports): one held back (no
    // network, another change of the balance still out) leaves the button
    // working.
    tenderBtn->setEnabled(bid == nullptr);
    bidGate_.hold(std::move(bid));
}

void AuctionViewController::setBtnClick() {
    const auto user = currentUser();
    if (user && user->isTeleStatus && user->isSecretStatus) {
        auto deal = kit::make<SetNewDealPassWordViewController>();
        deal->ispayPasswordStatus = false;
        deal->statuStr = SetNewDealPassWordViewController::kAuctionStatus;
        if (auto navigation = navigationController()) {
            navigation->presentViewController(kit::make<kit::NavigationController>(deal), false);
        }
        return;
    }
    showErrorBanner("请先设置相关安全问题!");
    auto security = kit::make<AccuontSafeViewController>();
    security->backTypeNum = 2;
    presentViewController(kit::make<kit::NavigationController>(security), true);
}

void AuctionViewController::backClick() {
    if (requestClient) requestClient->cancel();
    if (auto navigation = navigationController()) navigation->popViewController(false);
}

void AuctionViewController::RechargeBtnClick() {
    if (auto navigation = navigationController())
        navigation->pushViewController(kit::make<RechargeViewController>(), true);
}

void AuctionViewController::ShareClick() {
    if (!currentUser()) {
        ReLogin::outTheTimeRelogin(sharedAs<AuctionViewController>());
        return;
    }
    shareLoanDetails(kShareBidId);
}

// ---- Replies

void AuctionViewController::startRequest() {}

void AuctionViewController::httpResponseSuccess(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                const kit::Json& reply) {
    tenderBtn->setEnabled(true);
    const kit::Value value(reply);
    if (!isSuccess(value)) {
        const std::string message = replyMessage(value);
        if (!message.empty()) showErrorBanner(message);
        return;
    }
    if (task && task->hasTag(kRequestBid)) {
        bidAccepted(value);
    } else if (task && task->hasTag(kRequestInformation)) {
        loadInformation(value);
        bidGate_.readBack(task);
    }
}

void AuctionViewController::httpResponseFailure(NetWorkClient&, const std::shared_ptr<kit::DataTask>& task,
                                                const kit::Error&) {
    // No message, a cancelled request included.
    tenderBtn->setEnabled(true);
    // A bid whose answer never came may have been taken: no other bid goes
    // before the balance has been read again.
    if (bidGate_.lost(task)) initData();
}

void AuctionViewController::networkError() {
    tenderBtn->setEnabled(true);
    showErrorBanner("无可用网络");
}

void AuctionViewController::loadInformation(const kit::Value& reply) {
    balancelLabel->setText(kit::format("%0.2f", replyDouble(reply["availableBalance"])));
    // Both ends in whole yuan inside the server's range: a bid above the
    // principal or below the base price is refused.
    needLabel->setText(kit::format("%0.0f元", std::floor(replyDouble(reply["principal"]))));
    minValue->setText(kit::format("%.0f元", std::ceil(replyDouble(reply["auctionBasePrice"]))));

    // The range is what the labels show.
    minAmount = kit::doubleValue(minValue->text());
    maxAmount = kit::doubleValue(needLabel->text());
    slider->setMinimumValue(minAmount);
    slider->setMaximumValue(maxAmount);
    // The first reading fills in the lowest bid. Read again (after a bid whose
    // answer was lost) it leaves the bid the person chose, brought into the
    // range only, which may have moved: a bid sent past the unknown outcome is
    // theirs, not the lowest. While they type, the end of the typing brings it there.
    if (TendermoneyField->isFirstResponder()) {
        slider->setValue(kit::doubleValue(TendermoneyField->text()), true);
    } else if (TendermoneyField->text().empty()) {
        slider->setValue(minAmount);
        TendermoneyField->setText(kit::format("%ld", kit::integerValue(minValue->text())));
    } else {
        keepAmountInRange();
    }

    // A lender without a deal password is offered to set one up instead.
    if (replyDescription(reply["payPassword"]) == "0") {
        passwordField->placeholder = "请先设置交易密码";
        passwordField->userInteractionEnabled = false;
        backView2->addSubview(setBtn);
    }
    // This transfer wants no password: the whole row goes.
    if (replyDescription(reply["isDealPassword"]) == "0") {
        passwordField->removeFromSuperview();
        setBtn->removeFromSuperview();
        passwordLabel->removeFromSuperview();
    }
}

void AuctionViewController::bidAccepted(const kit::Value& reply) {
    // The button is on again while the screen is still on its way back.
    bidGate_.shut();
    kit::NotificationCenter::defaultCenter().post(
        kRefreshNotification, std::weak_ptr<AuctionViewController>(sharedAs<AuctionViewController>()));
    showSuccessBanner(replyMessage(reply));
    std::weak_ptr<AuctionViewController> weak = sharedAs<AuctionViewController>();
    kit::dispatchAfter(kReturnDelay, [weak] {
        auto self = weak.lock();
        auto navigation = self ? self->navigationController() : nullptr;
        if (navigation) navigation->popToRootViewController(false);
    });
}

// ---- Typing

bool AuctionViewController::shouldChangeCharactersInRange(kit::TextField& textField, kit::Range,
                                                          const std::string& replacement) {
    if (textField.tag != kAmountFieldTag) return true;
    return replacement.find_first_not_of(kAmountCharacters) == std::string::npos;
}

void AuctionViewController::textFieldDidBeginEditing(kit::TextField& textField) {
    // Lift the page when the field would lie under the keyboard.
    const double room =
        std::trunc(textField.frame().y() + kFieldRoom - (view()->frame().height() - kKeyboardHeight));
    if (room <= 0) return;
    lifted_ = true;
    auto page = view();
    kit::animate(kKeyboardLiftDuration, [page, room] {
        kit::Rect frame = page->frame();
        page->setFrame(kit::Rect(frame.x(), -room, frame.width(), frame.height()));
    });
}

void AuctionViewController::textFieldDidEndEditing(kit::TextField& textField) {
    if (textField.tag == kAmountFieldTag) keepAmountInRange();
    if (!lifted_) return;
    lifted_ = false;
    auto page = view();
    kit::animate(kKeyboardLiftDuration, [page] {
        kit::Rect frame = page->frame();
        page->setFrame(kit::Rect(frame.x(), 0, frame.width(), frame.height()));
    });
}

bool AuctionViewController::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

}  // namespace mw
