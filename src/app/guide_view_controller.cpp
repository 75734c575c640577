/*
 * Lays four introduction pictures side by side in a paging scroll view and puts a button over the
 * last one. viewDidLoad builds everything once: it picks the picture group by screen height, then
 * adds the pages, the button and the page control. After that the pager drives the control through
 * scrollViewDidEndDecelerating, the control drives the pager through onPointClick, and the button
 * opens the login through btnClick. enterHome fades the pager and presents the main container.
 */
#include "app/guide_view_controller.h"

#include "app/app_delegate.h"
#include "kit/foundation/format.h"
#include "kit/foundation/run_loop.h"
#include "kit/ui/animation.h"
#include "kit/ui/application.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "screen/base_navigation_vc.h"
#include "screen/main_screen.h"
#include "signin/other_login_view_controller.h"

namespace mw {

namespace {
// The screen heights with pictures of their own; every other height uses the largest group.
constexpr double kSmallScreenHeight = 480;
constexpr double kMediumScreenHeight = 568;

const kit::Color kEnterTitle = kit::Color::rgb(54, 54, 54);
const kit::Color kEnterBorder = kit::Color::rgb(160, 160, 160);

constexpr double kEnterHomeDelay = 1.0;
constexpr double kFadeDuration = 1.0;
}  // namespace

GuideViewController::~GuideViewController() = default;

std::string GuideViewController::screenGroup(double height) {
    if (height == kSmallScreenHeight) return "iphone4";
    if (height == kMediumScreenHeight) return "iphone5";
    return "iphone6";
}

void GuideViewController::viewDidLoad() {
    PlainViewController::viewDidLoad();
    scrollView = kit::make<kit::ScrollView>(view()->bounds());
    view()->addSubview(scrollView);
    const double width = view()->bounds().width();
    const double height = view()->bounds().height();
    // The pages take their size from the view, while the picture group and the button go by the
    // main screen.
    const kit::Size screen = mainScreenSize();
    const std::string group = screenGroup(screen.height);

    for (int page = 1; page <= kPageCount; ++page) {
        auto picture = kit::make<kit::ImageView>(kit::Rect(width * (page - 1), 0, width, height));
        // A screen 568 points high loads guide_page_iphone5_1 to guide_page_iphone5_4. The names
        // count from 1 and the positions from 0, hence the page - 1 in the frame.
        picture->image = kit::Image::named(kit::format("guide_page_%s_%d", group.c_str(), page));
        scrollView->addSubview(picture);
    }
    // Added after the pictures so that it lies over the last one. At a width of 375 that page
    // starts at 1125.
    addEnterButton(width * (kPageCount - 1), screen);

    scrollView->showsHorizontalScrollIndicator = false;
    // Four pages of 375 make 1500, so the pager comes to rest at 0, 375, 750 or 1125.
    scrollView->setContentSize(kit::Size{width * kPageCount, height});
    scrollView->pagingEnabled = true;
    scrollView->backgroundColor = kit::Color::whiteColor();
    scrollView->setDelegate(std::weak_ptr<kit::ScrollViewDelegate>(sharedAs<GuideViewController>()));

    control = kit::make<kit::PageControl>();
    control->setNumberOfPages(kPageCount);
    control->setFrame(kit::Rect(0, 0, 200, 50));
    control->setCenter(kit::Point{width / 2, height - 50});
    control->setCurrentPage(0);
    control->addTarget(sharedAs<GuideViewController>(), &GuideViewController::onPointClick,
                       kit::ControlEvent::ValueChanged);
}

void GuideViewController::addEnterButton(double pageLeft, kit::Size screen) {
    enterButton = kit::Button::withType(kit::ButtonType::Custom);
    if (screen.height == kSmallScreenHeight) {
        // The picture itself draws what the user taps.
        enterButton->setFrame(kit::Rect(pageLeft + screen.width - 60, 20, 40, 40));
        enterButton->backgroundColor = kit::Color::clear();
    } else {
        // Centred on the last page, its top 70 points above the bottom edge: on a 375 by 667
        // screen the left is 1125 + 87.5 = 1212.5 and the top 597.
        enterButton->setFrame(kit::Rect(pageLeft + (screen.width - 200) / 2, screen.height - 70, 200, 40));
        enterButton->setTitle("立即体验", kit::ControlState::Normal);
        enterButton->setTitleColor(kEnterTitle, kit::ControlState::Normal);
        enterButton->layer.cornerRadius = 6;
        enterButton->layer.masksToBounds = true;
        enterButton->layer.borderWidth = 1;
        enterButton->layer.borderColor = kEnterBorder;
    }
    enterButton->addTarget(sharedAs<GuideViewController>(), &GuideViewController::btnClick,
                           kit::ControlEvent::TouchUpInside);
    scrollView->addSubview(enterButton);
}

void GuideViewController::btnClick() {
    auto login = kit::make<OtherLoginViewController>();
    login->forgetTag = OtherLoginViewController::kFromGuide;
    presentViewController(kit::make<BaseNavigationVC>(login), false);
    auto& app = kit::Application::shared();
    app.setStatusBarStyle(kit::StatusBarStyle::LightContent);
    app.setStatusBarHidden(false);
}

void GuideViewController::scrollViewDidEndDecelerating(kit::ScrollView& pager) {
    if (&pager != scrollView.get()) return;
    const double width = view()->bounds().width();
    const double offset = pager.contentOffset().x;
    // The cast cuts off any fraction: at a width of 375 a rest at 750 gives 2, the third dot, as
    // the control counts from 0.
    control->setCurrentPage(static_cast<int>(offset / width));
    if (offset > width * kPageCount) {
        // Held weakly so that the waiting call does not keep the guide alive; if the guide has
        // gone by then, nothing happens.
        std::weak_ptr<GuideViewController> weak = sharedAs<GuideViewController>();
        kit::dispatchAfter(kEnterHomeDelay, [weak] {
            auto guide = weak.lock();
            if (guide && guide->scrollView) guide->enterHome(*guide->scrollView);
        });
    }
}

void GuideViewController::onPointClick() {
    // The inverse of scrollViewDidEndDecelerating: dot 2 at a width of 375 scrolls to 750.
    scrollView->setContentOffset(kit::Point{control->currentPage() * scrollView->bounds().width(), 0}, true);
}

void GuideViewController::enterHome(kit::ScrollView& pager) {
    // Weak because the completion runs after the fade, when the guide or the pager may be gone;
    // each is checked again there.
    std::weak_ptr<kit::View> weakPager = pager.weakAs<kit::View>();
    std::weak_ptr<GuideViewController> weak = sharedAs<GuideViewController>();
    kit::animate(
        kFadeDuration,
        [&pager, weak] {
            pager.alpha = 0;
            auto& app = kit::Application::shared();
            app.setStatusBarStyle(kit::StatusBarStyle::LightContent);
            app.setStatusBarHidden(false);
            if (auto guide = weak.lock()) guide->presentViewController(AppDelegate::mainContainer(), true);
        },
        [weak, weakPager](bool) {
            if (auto guide = weak.lock()) guide->control->hidden = true;
            if (auto faded = weakPager.lock()) faded->removeFromSuperview();
        });
}

}  // namespace mw
