/*
 * Builds the setup screen in code and drives it from the pad's end-of-drawing report. viewDidLoad
 * lays out the lines and the pad; each finished drawing then goes to setupRule, which writes its
 * answer on againLabel, and only a match is handed on to be stored. Whether or not the store keeps
 * the code, control ends in setSuccess, which swaps in the main container. The Look given to the
 * constructor settles the placement of the lines and the two optional habits.
 */
#include "signin/gesture_setup_view_controller.h"

#include "kit/foundation/format.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "kit/widgets/image_loader.h"
#include "screen/main_screen.h"
#include "screen/navigator.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"
#include "signin/lock_screen_look.h"
#include "user/app_default_util.h"
#include "user/current_user.h"

namespace mw {

namespace {

constexpr double kSmallAvatarScreenHeight = 480;
constexpr double kAvatarTop = 60;
constexpr double kAvatarSide = 75;
constexpr double kShortAvatarSide = 70;
constexpr double kHintAboveBottom = 70;
// Lifts the pad clear of the hint. On a 568-point-tall view and screen the pad ends at 568 - 80 =
// 488, and the hint starts at 568 - 70 = 498.
constexpr double kSetupPadTop = -80;
}  // namespace

GestureSetupViewController::~GestureSetupViewController() = default;

void GestureSetupViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    initNavigationBar();
    initView();
    initData();
}

void GestureSetupViewController::viewWillAppear(bool animated) {
    PlainViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
    // viewDidLoad has already emptied the rule for the first appearance; this matters on a later
    // one, when a setup left halfway starts again from a first drawing.
    if (look_.forgetsOnAppear) initData();
}

void GestureSetupViewController::viewWillDisappear(bool animated) {
    PlainViewController::viewWillDisappear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void GestureSetupViewController::initNavigationBar() {
    setTitle(kTitle);
    // An item without title or action in place of the back button: the setup
    // offers no way back.
    navigationItem()->setLeftBarButtonItem(kit::make<kit::BarButtonItem>("", kit::BarButtonItemStyle::Plain));
}

std::shared_ptr<kit::Label> GestureSetupViewController::addLine(const kit::Rect& frame, const kit::Font& font,
                                                                const kit::Color& color,
                                                                const std::string& text) {
    return UIInitLabel(frame,
                       LabelLook{.font = font,
                                 .textColor = color,
                                 .alignment = kit::TextAlignment::Center,
                                 .background = std::nullopt},
                       text, view().get());
}

void GestureSetupViewController::initView() {
    const kit::Size screen = mainScreenSize();
    const kit::Size size = view()->bounds().size;
    const auto settings = AppDefaultUtil::sharedInstance();
    view()->backgroundColor = kit::Color::whiteColor();

    const double side = screen.height <= kSmallAvatarScreenHeight ? kShortAvatarSide : kAvatarSide;
    headView = kit::make<kit::ImageView>(kit::Rect(size.width / 2 - kAvatarSide / 2, kAvatarTop, side, side));
    // Half the side makes the picture a circle (37.5 for a side of 75); masksToBounds is what
    // clips the image to it.
    headView->layer.cornerRadius = side / 2;
    headView->layer.masksToBounds = true;
    headView->userInteractionEnabled = false;
    kit::ImageLoader::setImage(*headView, settings->getDefaultHeaderImageUrl().value_or(""),
                               kLockScreenAvatarPlaceholder);
    view()->addSubview(headView);

    nameLabel =
        addLine(kit::Rect(0, headView->frame().maxY(), screen.width, look_.welcomeHeight), look_.welcomeFont,
                kBodyText, kit::format("欢迎回来, %@", settings->getDefaultUserName().value_or("")));
    nameLabel->tag = kTagWelcomeLine;

    const double underWelcome = nameLabel->frame().maxY();
    const kit::Rect titleFrame = look_.titleAtTop ? kit::Rect(screen.width / 2 - 75, 30, 150, 30)
                                                  : kit::Rect(0, underWelcome, screen.width, 20);
    auto title = addLine(titleFrame, look_.titleFont, look_.titleColor, kTitle);
    // accept() removes whatever view carries this tag, so a title at the top must stay untagged to
    // survive the first drawing.
    if (!look_.titleAtTop) title->tag = GestureSetupRule::kTagTitleLine;

    // With the title under the welcome line, both choices start at the same y and differ in
    // height, 20 or 30. Only with titleAtTop does messageOnTitleLine move the message, up to y 30.
    const kit::Rect messageFrame = look_.messageOnTitleLine ? kit::Rect(0, titleFrame.y(), size.width, 20)
                                                            : kit::Rect(0, underWelcome, screen.width, 30);
    againLabel = addLine(messageFrame, kit::Font::systemFont(15), look_.messageColor, "");
    againLabel->tag = kTagMessageLine;

    addLine(kit::Rect(0, screen.height - kHintAboveBottom, screen.width, look_.hintHeight),
            kit::Font::systemFont(15), kLockScreenOrange, look_.hint);

    // The screen owns the pad through lockView, so the delegate is passed as a weak pointer; a
    // strong one would keep the two alive in a cycle.
    lockView =
        makeLockScreenPad(kSetupPadTop, size, size,
                          std::weak_ptr<GestureLockViewDelegate>(sharedAs<GestureSetupViewController>()));
    view()->addSubview(lockView);
}

void GestureSetupViewController::initData() {
    setupRule.reset();
}

void GestureSetupViewController::gestureLockViewDidEndWithPasscode(GestureLockView&,
                                                                   const std::string& passcode) {
    // Too short, first and differing drawings have been answered on againLabel by now, so nothing
    // is left to do for them here.
    if (setupRule.accept(passcode, *view(), *againLabel) != GestureSetupRule::Outcome::Matched) return;
    const auto user = currentUser();
    storeGestureCode(*this, user ? user->userName : std::nullopt, setupRule.passwordArr.front(),
                     &GestureSetupViewController::setSuccess, &GestureSetupViewController::goOnWithoutCode);
}

void GestureSetupViewController::goOnWithoutCode() {
    // Logged in with the password already: the person goes on, and the next
    // launch asks for the password, as it does with no code set.
    setSuccess();
}

void GestureSetupViewController::setSuccess() {
    // The new root lets go of this screen.
    const auto keep = sharedAs<GestureSetupViewController>();
    showMainContainer(*this);
    // After a password login "update" was already posted with the login itself.
    if (look_.announcesUpdate) kit::NotificationCenter::defaultCenter().post("update");
}

}  // namespace mw
