#pragma once

#include <memory>
#include <string>

#include "account/capital_model.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// A fund-flow row: time, description (up to two lines) and amount, in the
// three columns the screen's captions name.
class CapitalCell : public kit::TableViewCell {
  public:
    static constexpr double kRowHeight = 44;

    CapitalCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~CapitalCell() override;

    void init();
    void createView();

    std::string className() const override { return "CapitalCell"; }
    // The amount as the server sent it, in its "%@" form: no sign, no
    // currency, no fixed decimals (the page tells income from expense); empty
    // when the row had none.
    void setCellModel(const CapitalModel& model);

    std::shared_ptr<kit::Label> timeL;
    std::shared_ptr<kit::Label> projectL;
    std::shared_ptr<kit::Label> incomeL;
    // Declared with the others; nothing creates it.
    std::shared_ptr<kit::Label> payL;
};

}  // namespace mw
