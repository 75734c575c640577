#pragma once

#include <memory>
#include <string>

#include "kit/foundation/notification_center.h"
#include "kit/ui/button.h"
#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view.h"
#include "screen/basic_view_controller.h"

namespace mw {

// The More tab root, also shown fresh by the side menu: a grouped table of
// four one-row sections under the logo and version header — the latest
// notices, the about-us pages, the customer-service hotline, and the list
// cache (Caches/"dir"), whose size is measured every time the screen shows
// and which is cleared after the user confirms. Both walk the folder, so
// both run off the main loop; the row says nothing until the size is known. The account button at the
// left of the bar opens the side menu or the login screen; a swipe to the
// right opens the menu for a logged-in user.
class MoreViewController : public BasicViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate {
  public:
    enum Section { kNoticeSection = 0, kAboutSection = 1, kHotlineSection = 2, kCacheSection = 3 };
    static constexpr double kHeaderHeight = 118;
    static constexpr double kRowHeight = 40;

    ~MoreViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void leftClick();
    void panGestureRecognized(kit::PanGestureRecognizer& recognizer);
    void changeLoginImage(const kit::Notification& notification);
    void changeExitImage(const kit::Notification& notification);

    // The cache row's text: "%ld kb" of whole kilobytes, empty below one.
    static std::string cacheSizeText(double kilobytes);
    // The hotline's ten digits, from the settings ("customerHotline").
    static std::string hotlineNumber();
    // The same grouped three, three and four, joined by hyphens.
    static std::string hotlineDisplayText(const std::string& digits);

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::shared_ptr<kit::Button> leftButton;
    std::string accountImageStr = "ic_account_normal";
    std::shared_ptr<kit::TableView> moreTableView;
    std::shared_ptr<kit::Label> Versionlabel;
    std::shared_ptr<kit::PanGestureRecognizer> panGesture;

  private:
    void pushHidingTabBar(const std::shared_ptr<kit::ViewController>& screen);
    void showHotline();
    void askToClearCache();
    // Measures the cache (after `clearing` it) off the main loop, then shows it.
    void measureCache(bool clearing = false);

    // The cache row's text as last measured.
    std::string cacheSize_;
};

}  // namespace mw
