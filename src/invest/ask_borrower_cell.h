#pragma once

#include <memory>
#include <string>

#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"
#include "kit/ui/view.h"

namespace mw {

// A row of the questions to a borrower: the question, a line, "答:" and the
// first answer, then the name and the time. Widths follow the cell's width
// when it is made; the owner sets the texts.
class AskBorrowerCell : public kit::TableViewCell {
  public:
    AskBorrowerCell(kit::TableViewCellStyle style, std::string reuseIdentifier);
    ~AskBorrowerCell() override;

    std::shared_ptr<kit::Label> questionLabel;
    std::shared_ptr<kit::Label> answerLabel;
    std::shared_ptr<kit::Label> questionName;
    std::shared_ptr<kit::Label> timeLabel;

  private:
    std::shared_ptr<kit::Label> addLabel(const kit::Rect& frame, const kit::Color& color);
};

}  // namespace mw
