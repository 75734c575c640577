#pragma once

#include <memory>
#include <string>

#include "app/basic_view_controller.h"
#include "kit/foundation/notification_center.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/button.h"
#include "kit/ui/table_view.h"

namespace mw {

// The More tab root, titled "更多", with the account button at the left of its
// bar and the list-cache row: the size of Caches/"dir" in kilobytes, cleared
// after the user confirms. The other rows come with the information work.
class MoreViewController : public BasicViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate {
  public:
    ~MoreViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void leftClick();
    void changeLoginImage(const kit::Notification& notification);
    void changeExitImage(const kit::Notification& notification);

    // The cache row's text: "%ld kb" of the folder's whole kilobytes, empty below one.
    static std::string cacheSizeText();

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::shared_ptr<kit::Button> leftButton;
    std::string accountImageStr = "ic_account_normal";
    std::shared_ptr<kit::TableView> tableView;
};

}  // namespace mw
