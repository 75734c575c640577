/*
 * Runs a tab root whose table has a picture in section 0 and one entry in each of sections 1 to 3.
 * The section number ties an entry's title to the screen it opens, through two switches that must
 * agree. A tap checks the login at that moment, then makes the screen and pushes it. Apart from
 * the table, two notifications keep the account button's picture in step with the login state, and
 * the button and the pan gesture both hand over to AccountButton.
 */
#include "info/active_channel_vc.h"

#include "info/rate_increase_vc.h"
#include "info/smash_egg_vc.h"
#include "info/turntable_vc.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/account_button.h"
#include "screen/banners.h"
#include "screen/main_screen.h"
#include "screen/ui_init_method.h"
#include "user/current_user.h"
#include "user/user_info.h"

namespace mw {

namespace {

// Two identifiers keep the reuse queues apart: a picture cell carries an image view that must not
// turn up under an entry's title.
constexpr const char* kPictureCell = "cell";
constexpr const char* kEntryCell = "cellStr";
constexpr int kChannelSections = 4;

// The entries below the picture, by section.
const char* entryTitle(int section) {
    switch (section) {
        case 1:
            return "幸运大抽奖";
        case 2:
            return "砸蛋活动";
        case 3:
            return "加息劵";
        default:
            return "";
    }
}

// The cases have to match entryTitle(), or a row opens a screen other than the one it names.
// Section 0 and unknown sections give null, which didSelectRowAtIndexPath() takes as nothing to
// open.
std::shared_ptr<kit::ViewController> entryScreen(int section) {
    switch (section) {
        case 1:
            return kit::make<TurntableVC>();
        case 2:
            return kit::make<SmashEggVC>();
        case 3:
            return kit::make<RateIncreaseVC>();
        default:
            return nullptr;
    }
}

}  // namespace

ActiveChannelVC::~ActiveChannelVC() = default;

void ActiveChannelVC::viewDidLoad() {
    BasicViewController::viewDidLoad();
    auto& center = kit::NotificationCenter::defaultCenter();
    auto self = sharedAs<ActiveChannelVC>();
    // The notifications report only later changes, so the picture for the present state is read
    // separately from currentImageName() below.
    center.addObserver(self, "loginSuccess", &ActiveChannelVC::changeLoginImage);
    center.addObserver(self, "exitSuccess", &ActiveChannelVC::changeExitImage);

    setTitle("活动");
    accountImageStr = AccountButton::currentImageName();
    leftButton = AccountButton::make(accountImageStr);
    leftButton->addTarget(self, &ActiveChannelVC::leftClick, kit::ControlEvent::TouchUpInside);
    navigationItem()->setLeftBarButtonItem(
        kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(leftButton)));

    // Sized for the whole screen above the tab bar, following the view as the
    // container places it below the navigation bar.
    const kit::Size screen = mainScreenSize();
    // The 49 pt taken off the height leave room for the tab bar: a screen 667 pt high gives a
    // table of 618.
    tableView = UIInitTableView(view(), self, self, kit::TableViewStyle::Grouped,
                                kit::TableViewCellSeparatorStyle::SingleLine,
                                kit::Rect(0, 0, screen.width, screen.height - 49));
    tableView->backgroundColor = kit::Color::clear();

    panGesture = kit::make<kit::PanGestureRecognizer>(self, &ActiveChannelVC::panGestureRecognized);
    view()->addGestureRecognizer(panGesture);
}

// The order matters: each test guards the next dereference, first the user, then the optional id.
// A user whose id is unset or empty counts as logged out.
bool ActiveChannelVC::isLogin() {
    const auto user = currentUser();
    return user && user->userId && !user->userId->empty();
}

void ActiveChannelVC::leftClick() {
    AccountButton::open(*this);
}

// Passes on the speed of the drag, not its distance. This runs for each report of the recognizer,
// and AccountButton::swipe() decides what to do with it.
void ActiveChannelVC::panGestureRecognized(kit::PanGestureRecognizer& recognizer) {
    AccountButton::swipe(*this, recognizer.velocityInView(view().get()));
}

// The name is stored as well as shown, so accountImageStr keeps matching the button.
void ActiveChannelVC::changeLoginImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedInImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

void ActiveChannelVC::changeExitImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedOutImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

int ActiveChannelVC::numberOfSectionsInTableView(kit::TableView&) {
    return kChannelSections;
}

int ActiveChannelVC::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> ActiveChannelVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                           const kit::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell = table.dequeueReusableCell(kPictureCell);
        // The picture is added only to a new cell. A reused one brings its image view along, and
        // adding it outside this block would stack another on every reuse.
        if (!cell) {
            cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kPictureCell);
            cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
            const double width = mainScreenSize().width;
            auto picture = kit::make<kit::ImageView>(kit::Rect(0, 0, width, kPictureHeight));
            picture->image = kit::Image::named("active");
            cell->contentView()->addSubview(picture);
        }
        return cell;
    }
    auto cell = table.dequeueReusableCell(kEntryCell);
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Default, kEntryCell);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::Gray;
        cell->accessoryType = kit::TableViewCellAccessoryType::DisclosureIndicator;
        cell->textLabel()->setFont(kit::Font::systemFont(13));
    }
    // Set outside the block above, because a reused cell may still hold another section's title.
    cell->textLabel()->setText(entryTitle(indexPath.section));
    return cell;
}

double ActiveChannelVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath) {
    return indexPath.section == 0 ? kPictureHeight : kRowHeight;
}

// With the 4 pt footer below, this leaves a gap of 4.01 pt between two sections.
double ActiveChannelVC::heightForHeaderInSection(kit::TableView&, int) {
    return 0.01;
}

double ActiveChannelVC::heightForFooterInSection(kit::TableView&, int) {
    return 4;
}

void ActiveChannelVC::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // Tested before the login, so a tap on the picture shows no banner to a logged-out user.
    if (indexPath.section == 0) return;
    // Checked at each tap, not when the rows are built, so a login or logout takes effect without
    // reloading the table.
    if (!isLogin()) {
        showTextBanner(kLoginFirst);
        return;
    }
    auto screen = entryScreen(indexPath.section);
    if (!screen) return;
    // Has to be set before the push, which is when the tab bar is hidden.
    screen->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

}  // namespace mw
