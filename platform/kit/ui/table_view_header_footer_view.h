#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/view.h"

namespace kit {

// The header or footer a table makes to show a section's title.
class TableViewHeaderFooterView : public View {
  public:
    using View::View;
    ~TableViewHeaderFooterView() override;

    std::string className() const override { return "UITableViewHeaderFooterView"; }

    // Made on first use; set in from the section's edges.
    std::shared_ptr<Label> textLabel();

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;

  private:
    std::shared_ptr<Label> textLabel_;
};

}  // namespace kit
