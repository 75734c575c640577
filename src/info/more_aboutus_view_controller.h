#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/table_view.h"
#include "kit/ui/web_view.h"
#include "screen/base_vc.h"
#include "screen/web_scheme_guard.h"

namespace mw {

// "关于我们": the server's about page ("/m/appAbout") in a web view. It also
// holds the table of the about-us entries (company introduction, management
// team, expert advisers, recruitment, partners), which it does not show; its
// rows open those pages.
class MoreAboutusViewController : public BaseVC,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
  public:
    static constexpr const char* kAboutPath = "/m/appAbout";
    static constexpr double kTableHeight = 285;
    static constexpr double kRowHeight = 40;

    ~MoreAboutusViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void initData();
    void initView();
    void initNavigationBar();
    void initContent();
    // Pops (no control calls it: the base back item leaves the page).
    void backClick();

    // The entry table: no sections while it is off screen; one row per entry.
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    // Section 0 the company introduction, 1 the management team, 2 the expert
    // advisers, 3 the recruitment page, 4 the partners.
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    std::vector<std::string> titleArrays;
    std::shared_ptr<kit::WebView> aboutWebV;
    std::shared_ptr<kit::TableView> aboutUsTableView;

  private:
    // The web page over the page's bounds, clear of a shown tab bar.
    void fitPage();
    std::shared_ptr<WebSchemeGuard> webGuard_;
};

}  // namespace mw
