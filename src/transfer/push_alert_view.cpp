/*
 * Builds the card's content in code and moves it in and out of the top-most screen's view. init()
 * lays out the labels, fields and buttons from the texts the constructor stored. show() does
 * little itself: it places the card below the bottom edge and adds it, and the two superview hooks
 * put in the backdrop and start the slide. Both buttons end in dismissAlert(), which goes through
 * the card's own removeFromSuperview() and so plays the slide backwards. The animation blocks hold
 * the card by shared pointer, which keeps it alive until a slide has ended.
 */
#include "transfer/push_alert_view.h"

#include <utility>

#include "kit/foundation/format.h"
#include "kit/ui/animation.h"
#include "kit/ui/view_controller.h"
#include "screen/rest_ui_alert_view.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kAlertLineLeft = 25;
constexpr double kAlertLineWidth = 200;
constexpr double kAlertLineHeight = 24;

// The label gets the card as its parent here, so a caller with no later use for it may drop the
// result, as init() does for the password caption.
std::shared_ptr<kit::Label> addLine(const std::shared_ptr<kit::View>& card, double y,
                                    const std::string& text) {
    return UIInitLabel(kit::Rect(kAlertLineLeft, y, kAlertLineWidth, kAlertLineHeight),
                       LabelLook{.font = kit::Font::systemFont(12)}, text, card.get());
}

// The top-most screen's view, which the card and its backdrop go into.
std::shared_ptr<kit::View> hostView() {
    auto top = RestUIAlertView::appRootViewController();
    return top ? top->view() : nullptr;
}

// Centres across the host's width and leaves the height to the caller, so one helper serves both
// the resting place and the place below the edge. On a host 320 wide, x is (320 - 260) / 2 = 30.
kit::Rect centred(const kit::Rect& host, double y) {
    return kit::Rect((host.width() - PushAlertView::kWidth) / 2, y, PushAlertView::kWidth,
                     PushAlertView::kHeight);
}

}  // namespace

// The texts are just stored at this point. The views wait for init(), because they are wired up
// with sharedAs(), which needs the card to be owned by a shared pointer already.
PushAlertView::PushAlertView(std::string title, std::string collectCapitalText, std::string hightestBidText,
                             std::string offerPriceText, std::string leftButtonTitle,
                             std::string rightButtonTitle)
    : title_(std::move(title)),
      collectCapitalText_(std::move(collectCapitalText)),
      hightestBidText_(std::move(hightestBidText)),
      offerPriceText_(std::move(offerPriceText)),
      leftButtonTitle_(std::move(leftButtonTitle)),
      rightButtonTitle_(std::move(rightButtonTitle)) {}

PushAlertView::~PushAlertView() = default;

void PushAlertView::init() {
    auto card = sharedAs<kit::View>();
    backgroundColor = kit::Color::whiteColor();
    // With all four margins flexible and the size fixed, the card stays in the middle when the
    // host changes size, for example on rotation.
    autoresizingMask = kit::AutoresizingMask::FlexibleLeftMargin |
                       kit::AutoresizingMask::FlexibleRightMargin | kit::AutoresizingMask::FlexibleTopMargin |
                       kit::AutoresizingMask::FlexibleBottomMargin;

    alertTitleLabel = UIInitLabel(kit::Rect(0, 0, kWidth, 30),
                                  LabelLook{.font = kit::Font::systemFont(16),
                                            .textColor = kit::Color::whiteColor(),
                                            .alignment = kit::TextAlignment::Center},
                                  title_, card.get());
    alertTitleLabel->backgroundColor = kLinkBlue;

    // Rows start 25 apart and are 24 high, from 40 to 140, which leaves one point between them.
    // The fields and unit labels below repeat these tops, so a row that moves has to be changed in
    // each place.
    alertCollectCapitalLabel = addLine(card, 40, kit::format("原待收金额:  %s", collectCapitalText_.c_str()));
    alertHightestBidLabel = addLine(card, 65, kit::format("竞拍最高价:  %s", hightestBidText_.c_str()));
    alertOfferPriceLabel = addLine(card, 90, kit::format("我的竞价:  %s", offerPriceText_.c_str()));
    alertNewPriceLabel = addLine(card, 115, "新的竞价: ");
    // Sits 2 below its caption's top and is 20 high, so it is centred in the 24-high row: 115 to
    // 139 for the caption, 117 to 137 for the field. It ends at x = 175, just before the unit
    // label at 180.
    alertnewPriceTF = addField(kit::Rect(80, 117, 95, 20));
    addLine(card, 140, "交易密码: ");
    dealpwdTextF = addField(kit::Rect(80, 142, 95, 20));
    dealpwdTextF->secureTextEntry = true;
    // One currency unit for each amount row; the password row at 140 is left out.
    for (const double y : {40.0, 65.0, 90.0, 115.0}) {
        UIInitLabel(kit::Rect(180, y, 15, kAlertLineHeight), LabelLook{.font = kit::Font::systemFont(12)},
                    "元", card.get());
    }

    // The two buttons cover 20 to 120 and 140 to 240 of the 260 wide card, which gives equal gaps
    // of 20 at both sides and between them.
    leftBtn = addButton(kit::Rect(20, 180, 100, 25), leftButtonTitle_);
    leftBtn->addTarget(sharedAs<PushAlertView>(), &PushAlertView::leftBtnClicked,
                       kit::ControlEvent::TouchUpInside);
    rightBtn = addButton(kit::Rect(140, 180, 100, 25), rightButtonTitle_);
    rightBtn->addTarget(sharedAs<PushAlertView>(), &PushAlertView::rightBtnClicked,
                        kit::ControlEvent::TouchUpInside);
}

// Both inputs come from here, so they share one look and one delegate. The delegate is the card
// itself, held weakly: the card owns its fields, and a strong pointer back would keep both alive
// for good.
std::shared_ptr<kit::TextField> PushAlertView::addField(const kit::Rect& frame) {
    auto field = kit::make<kit::TextField>(frame);
    field->font = kit::Font::systemFont(12);
    field->textColor = kit::Color::blackColor();
    field->textAlignment = kit::TextAlignment::Left;
    field->layer.borderWidth = 0.5;
    // A clear strip keeps the text off the border.
    auto inset = kit::make<kit::View>(kit::Rect(0, 0, 4, 24));
    inset->backgroundColor = kit::Color::clear();
    field->setLeftView(inset);
    field->setLeftViewMode(kit::TextFieldViewMode::Always);
    field->delegate = std::weak_ptr<kit::TextFieldDelegate>(sharedAs<PushAlertView>());
    addSubview(field);
    return field;
}

std::shared_ptr<kit::Button> PushAlertView::addButton(const kit::Rect& frame, const std::string& title) {
    auto button = UIInitButton(frame,
                               ButtonLook{.font = kit::Font::boldSystemFont(14),
                                          .titleColor = kit::Color::whiteColor(),
                                          .highlightedTitleColor = kit::Color::lightGrayColor(),
                                          .background = kBorrowGreen,
                                          .cornerRadius = 10,
                                          .clipsToBounds = true},
                               title, this);
    button->layer.masksToBounds = true;
    return button;
}

// ---- Showing

void PushAlertView::show() {
    auto host = hostView();
    if (!host) return;
    // Must come before addSubview(): adding the card triggers willMoveToSuperview(), whose
    // animation starts from the frame set here. On a host 568 high the card's top is at 568, just
    // out of sight.
    setFrame(centred(host->bounds(), host->bounds().height()));
    host->addSubview(sharedAs<kit::View>());
}

void PushAlertView::willMoveToSuperview(kit::View* newSuperview) {
    // A null superview means the card is being taken out, as at the end of the closing slide; no
    // backdrop may be put in then.
    if (newSuperview == nullptr) return;
    auto host = hostView();
    if (!host) return;
    // removeFromSuperview() clears the pointer, so a later showing makes a new backdrop with the
    // host's bounds at that time.
    if (!backImageView) {
        backImageView = kit::make<kit::View>(host->bounds());
        backImageView->backgroundColor = kit::Color::blackColor();
        backImageView->alpha = kBackdropAlpha;
        backImageView->autoresizingMask =
            kit::AutoresizingMask::FlexibleWidth | kit::AutoresizingMask::FlexibleHeight;
    }
    host->addSubview(backImageView);
    // On a host 568 high, the card's top comes to rest at (568 - 220) / 2 = 174.
    const kit::Rect centre = centred(host->bounds(), (host->bounds().height() - kHeight) / 2);
    auto self = sharedAs<PushAlertView>();
    kit::animate(kSlideDuration, 0, kit::AnimationOptions::CurveEaseIn, [self, centre] {
        self->transform = kit::Transform::identity();
        self->setFrame(centre);
    });
}

void PushAlertView::didMoveToSuperview() {
    // The card's place among its new siblings was chosen before the backdrop
    // went in: lift it above.
    if (auto parent = superview()) parent->bringSubviewToFront(this);
}

// ---- Closing

void PushAlertView::leftBtnClicked() {
    // The callback may drop the last outside reference to the card; this one keeps it alive until
    // dismissAlert() has returned.
    auto keep = sharedAs<PushAlertView>();
    if (leftBlock) leftBlock();
    dismissAlert();
}

void PushAlertView::rightBtnClicked() {
    auto keep = sharedAs<PushAlertView>();
    // An unset callback is skipped and the card closes all the same.
    if (rightBlock) rightBlock();
    dismissAlert();
}

void PushAlertView::dismissAlert() {
    removeFromSuperview();
    if (dismissBlock) dismissBlock();
}

void PushAlertView::removeFromSuperview() {
    // Done before the parent is looked up, so the backdrop goes even when the card itself is in no
    // view.
    if (backImageView) {
        backImageView->removeFromSuperview();
        backImageView.reset();
    }
    auto parent = superview();
    if (!parent) return;
    // On its way out the card takes no more taps, as a view being animated
    // takes none: a second tap would run a callback again.
    userInteractionEnabled = false;
    const kit::Rect below = centred(parent->bounds(), parent->bounds().height());
    auto self = sharedAs<PushAlertView>();
    kit::animate(
        kSlideDuration, 0, kit::AnimationOptions::CurveEaseOut, [self, below] { self->setFrame(below); },
        [self](bool) { self->kit::View::removeFromSuperview(); });
}

bool PushAlertView::textFieldShouldReturn(kit::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

}  // namespace mw
