/*
 * Runs a screen made of a table with one row per section, where the section number picks the row's
 * title, its header and what a tap does. viewDidLoad sets up the account button, the table and the
 * swipe, and each appearance starts a new measurement of the cache folder. The result comes back
 * as text in cacheSize_, which the cache row shows and which also decides whether a tap on that
 * row asks anything. Login and logout notifications change the picture on the account button.
 */
#include "info/more_view_controller.h"

#include <array>
#include <cmath>

#include "common/sandbox_file.h"
#include "info/about_us_vc.h"
#include "info/more_notice_vc.h"
#include "info/setting_cell_identifier.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/bar_button_item.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/navigation_item.h"
#include "screen/account_button.h"
#include "screen/data_helper.h"
#include "screen/main_screen.h"
#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {
// The list caches of the home page and the investment list.
constexpr const char* kCacheFolder = "dir";
// Used for each footer and for the header of the sections after the first, so two neighbouring
// sections stand 2 + 2 = 4 points apart.
constexpr double kSpacing = 2;
// Indexed by section number, so the order must match the Section enum. The size is also the
// section count: a fifth title adds a row at once, but its tap does nothing until
// didSelectRowAtIndexPath has a case for it.
const std::array<const char*, 4> kMoreRowTitles{"最新公告", "关于我们", "联系我们", "清除缓存"};
// Behind the logo and the version above the notices.
const kit::Color kNoticeHeaderGrey = kit::Color::rgb(246, 246, 246);
}  // namespace

MoreViewController::~MoreViewController() = default;

void MoreViewController::viewDidLoad() {
    BasicViewController::viewDidLoad();
    auto& center = kit::NotificationCenter::defaultCenter();
    auto self = sharedAs<MoreViewController>();
    center.addObserver(self, "loginSuccess", &MoreViewController::changeLoginImage);
    center.addObserver(self, "exitSuccess", &MoreViewController::changeExitImage);

    // The tab button keeps "更多": the drawn tab bar takes its titles from its own list.
    setTitle("关于我们");
    // Asks for the picture that fits now, in place of the header's default; the two notifications
    // above only tell of later changes.
    accountImageStr = AccountButton::currentImageName();
    leftButton = AccountButton::make(accountImageStr);
    leftButton->addTarget(self, &MoreViewController::leftClick, kit::ControlEvent::TouchUpInside);
    navigationItem()->setLeftBarButtonItem(
        kit::make<kit::BarButtonItem>(std::shared_ptr<kit::View>(leftButton)));

    // Sized for the whole screen above the tab bar; the factory's mask lets it
    // follow the view when the container places it below the navigation bar.
    const kit::Size screen = mainScreenSize();
    // This object is both data source and delegate. The 49 points taken off are the tab bar's, so
    // a screen 667 points high gives a table of 618.
    moreTableView = UIInitTableView(view(), self, self, kit::TableViewStyle::Grouped,
                                    kit::TableViewCellSeparatorStyle::SingleLine,
                                    kit::Rect(0, 0, screen.width, screen.height - 49));
    moreTableView->backgroundColor = kPageBackground;

    panGesture = kit::make<kit::PanGestureRecognizer>(self, &MoreViewController::panGestureRecognized);
    view()->addGestureRecognizer(panGesture);
}

void MoreViewController::viewWillAppear(bool animated) {
    BasicViewController::viewWillAppear(animated);
    // The cache grows while other tabs show: measure it afresh every time.
    measureCache();
}

void MoreViewController::leftClick() {
    AccountButton::open(*this);
}

// Passes on the velocity at each callback without looking at the recognizer's state or the
// distance moved; what a swipe does is decided in AccountButton.
void MoreViewController::panGestureRecognized(kit::PanGestureRecognizer& recognizer) {
    AccountButton::swipe(*this, recognizer.velocityInView(view().get()));
}

void MoreViewController::changeLoginImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedInImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

void MoreViewController::changeExitImage(const kit::Notification&) {
    accountImageStr = AccountButton::kLoggedOutImage;
    AccountButton::setImage(leftButton.get(), accountImageStr);
}

// Rounds down, so 2047.9 gives "2047 kb" and 0.7 gives an empty text. The empty text matters
// beyond the display: askToClearCache takes it to mean there is nothing to clear.
std::string MoreViewController::cacheSizeText(double kilobytes) {
    const long whole = static_cast<long>(std::floor(kilobytes));
    return whole < 1 ? "" : kit::format("%ld kb", whole);
}

std::string MoreViewController::hotlineNumber() {
    return kit::Bundle::main().setting("customerHotline");
}

// "0123456789" becomes "012-345-6789". A text of another length comes back unchanged, which also
// keeps substr(6) from throwing on one shorter than six characters. Only the length is checked,
// not that the characters are digits.
std::string MoreViewController::hotlineDisplayText(const std::string& digits) {
    if (digits.size() != 10) return digits;
    return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
}

// ---- Table

int MoreViewController::numberOfSectionsInTableView(kit::TableView&) {
    return static_cast<int>(kMoreRowTitles.size());
}

int MoreViewController::numberOfRowsInSection(kit::TableView&, int) {
    return 1;
}

std::shared_ptr<kit::TableViewCell> MoreViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCell(kSettingCellIdentifier);
    // The look shared by all rows is set once, when a cell is made. What differs by section is set
    // below on every call, since a reused cell may come from another section and would keep its
    // arrow or its cache size.
    if (!cell) {
        cell = kit::make<kit::TableViewCell>(kit::TableViewCellStyle::Value1, kSettingCellIdentifier);
        cell->separatorInset = kit::EdgeInsets{0, 0, 0, 0};
        cell->textLabel()->setFont(kit::Font::systemFont(13));
        cell->detailTextLabel()->setFont(kit::Font::systemFont(12));
    }
    const bool cacheRow = indexPath.section == kCacheSection;
    const auto title = static_cast<std::size_t>(indexPath.section);
    // A section outside the titles gets an empty text instead of a read past the array; a negative
    // one turns into a huge index in the cast and is caught too.
    cell->textLabel()->setText(title < kMoreRowTitles.size() ? kMoreRowTitles[title] : "");
    cell->accessoryType = cacheRow ? kit::TableViewCellAccessoryType::None
                                   : kit::TableViewCellAccessoryType::DisclosureIndicator;
    cell->detailTextLabel()->setText(cacheRow ? cacheSize_ : std::string());
    cell->detailTextLabel()->textColor = kBrandRed;
    return cell;
}

double MoreViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

double MoreViewController::heightForHeaderInSection(kit::TableView&, int section) {
    return section == kNoticeSection ? kHeaderHeight : kSpacing;
}

double MoreViewController::heightForFooterInSection(kit::TableView&, int) {
    return kSpacing;
}

std::shared_ptr<kit::View> MoreViewController::viewForHeaderInSection(kit::TableView&, int section) {
    // The other sections have no header view and show only the gap from heightForHeaderInSection.
    if (section != kNoticeSection) return nullptr;
    const double width = mainScreenSize().width;
    auto header = kit::make<kit::View>(kit::Rect(0, 0, width, kHeaderHeight));
    header->backgroundColor = kNoticeHeaderGrey;
    const kit::Size logoSize{259, 64};
    // Centres the logo both ways: on a screen 320 wide it starts at x = (320 - 259) / 2 = 30.5 and
    // y = (118 - 64) / 2 = 27. Its lower edge is then at 91, and the version label takes 91 to
    // 111, inside the header's 118.
    auto logo = kit::make<kit::ImageView>(kit::Rect((width - logoSize.width) / 2,
                                                    (kHeaderHeight - logoSize.height) / 2, logoSize.width,
                                                    logoSize.height));
    logo->image = kit::Image::named("logo_text");
    header->addSubview(logo);
    // A new header is built on each call, so this member refers to the label of the latest one.
    Versionlabel = UIInitLabel(kit::Rect(0, logo->frame().maxY(), width, 20),
                               LabelLook{.font = kit::Font::systemFont(14),
                                         .textColor = kCaptionGrey,
                                         .alignment = kit::TextAlignment::Center},
                               kit::format("版本:%@", DataHelper::getAppCurrentVersion()), header.get());
    return header;
}

void MoreViewController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.section) {
        case kNoticeSection:
            pushHidingTabBar(kit::make<MoreNoticeVC>());
            break;
        case kAboutSection:
            pushHidingTabBar(kit::make<AboutUsVC>());
            break;
        case kHotlineSection:
            showHotline();
            break;
        case kCacheSection:
            askToClearCache();
            break;
        default:
            break;
    }
}

// ---- Actions

void MoreViewController::pushHidingTabBar(const std::shared_ptr<kit::ViewController>& screen) {
    // The flag is set before the push it applies to. Without a navigation controller the new
    // screen is simply dropped.
    screen->hidesBottomBarWhenPushed = true;
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void MoreViewController::showHotline() {
    const std::string digits = hotlineNumber();
    auto alert = kit::make<kit::AlertView>("客服热线", hotlineDisplayText(digits),
                                           std::weak_ptr<kit::AlertViewDelegate>(), "取消",
                                           std::vector<std::string>{"拨打"});
    // The alert shows the number with hyphens, but the call uses the plain digits. They are
    // captured by value because the handler runs after this method's locals are gone.
    alert->showWithHandler([digits](kit::AlertView& shown, int buttonIndex) {
        if (buttonIndex == shown.cancelButtonIndex) return;
        kit::Application::shared().openURL("tel://" + digits);
    });
}

void MoreViewController::measureCache(bool clearing) {
    std::weak_ptr<MoreViewController> weak = sharedAs<MoreViewController>();
    // The first function works away from the main loop, so it captures only the flag and touches
    // no member. The second receives its text and is the one that updates the screen.
    kit::dispatchGlobalThen(
        [clearing] {
            // Deleting comes before measuring in the same job, so the row shows what is really
            // left in the folder rather than an assumed zero.
            if (clearing) SandboxFile::deleteDirForCaches(kCacheFolder);
            return cacheSizeText(
                SandboxFile::folderKbSizeAtPath(SandboxFile::GetPathForCaches(kCacheFolder)));
        },
        [weak](std::string size) {
            // Walking the folder may outlast the screen. The weak pointer doesn't keep the screen
            // alive for it, and a result that comes too late is dropped.
            const auto screen = weak.lock();
            if (!screen) return;
            // Stored before the reload, because cellForRowAtIndexPath reads the text from here.
            screen->cacheSize_ = std::move(size);
            if (screen->moreTableView) screen->moreTableView->reloadData();
        });
}

void MoreViewController::askToClearCache() {
    // Empty both before the first measurement ends and when the folder holds less than one
    // kilobyte; a tap does nothing in either case.
    if (cacheSize_.empty()) return;
    auto alert = kit::make<kit::AlertView>("", "清除缓存数据", std::weak_ptr<kit::AlertViewDelegate>(),
                                           "取消", std::vector<std::string>{"确定"});
    // Held weakly so that an open alert doesn't keep the screen alive; if the screen is gone,
    // confirming clears nothing.
    std::weak_ptr<MoreViewController> weak = sharedAs<MoreViewController>();
    alert->showWithHandler([weak](kit::AlertView& shown, int buttonIndex) {
        if (buttonIndex == shown.cancelButtonIndex) return;
        if (auto screen = weak.lock()) screen->measureCache(true);
    });
}

}  // namespace mw
