#pragma once

#include <memory>

#include "kit/ui/table_view.h"
#include "screen/base_vc.h"

namespace mw {

// "关于我们": three picture rows opening the company introduction, the
// management introduction and the memorabilia. Every page opened from here
// (and every page those open) comes back here with one tap on back.
class AboutUsVC : public BaseVC, public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    static constexpr int kRowCount = 3;
    static constexpr double kHeaderHeight = 14;
    static constexpr double kFooterHeight = 0.01;

    ~AboutUsVC() override;

    void viewDidLoad() override;

    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::shared_ptr<kit::TableView> listView;
};

}  // namespace mw
