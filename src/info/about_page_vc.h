#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "info/tap_label_cell.h"
#include "info/tap_label_cell_delegate.h"
#include "kit/ui/table_view.h"
#include "screen/base_vc.h"

namespace mw {

// What the three fixed about-us pages share: a plain table of a picture row,
// the page's own rows, and two link rows that push the other two pages. Only
// the link labels react. Every page knows the menu it was opened from, and
// its back button returns straight there, however many pages were stacked.
class AboutPageVC : public BaseVC,
                    public kit::TableViewDataSource,
                    public kit::TableViewDelegate,
                    public TapLabelCellDelegate {
  public:
    static constexpr double kPictureRowHeight = 163;

    struct Link {
        std::string text;
        std::function<std::shared_ptr<AboutPageVC>()> open;
    };

    ~AboutPageVC() override;

    void viewDidLoad() override;
    // Pops to the menu (aboutVC) at once, whatever is stacked above it.
    void backToSuperView() override;
    void tapCell(TapLabelCell& cell) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // The about-us menu this page returns to.
    std::weak_ptr<kit::ViewController> aboutVC;
    std::shared_ptr<kit::TableView> listView;

  protected:
    virtual std::string pageTitle() const = 0;
    virtual std::string pictureName() const = 0;
    // The rows between the picture and the links.
    virtual int contentRowCount() const = 0;
    // Content row `index` (from 0) and its height.
    virtual std::shared_ptr<kit::TableViewCell> contentCell(kit::TableView& tableView, int index) = 0;
    virtual double contentHeight(int index) const = 0;
    virtual std::array<Link, 2> links() const = 0;

  private:
    int rowCount() const { return contentRowCount() + 3; }
};

}  // namespace mw
