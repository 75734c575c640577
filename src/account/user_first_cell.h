#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/ui/gesture_recognizer.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"
#include "kit/ui/table_view_cell.h"

namespace mw {

// The profile screen's first row: the round avatar, the user name and the
// QR-code mark. A tap on the avatar runs `recognizerClick` (the avatar
// change); a tap elsewhere on the row is an ordinary row selection.
class UserFirstCell : public kit::TableViewCell {
  public:
    UserFirstCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
        : kit::TableViewCell(style, std::move(reuseIdentifier)) {}
    ~UserFirstCell() override;

    void init() { createView(); }
    void createView();
    // The avatar's tap: runs `recognizerClick` with the recogniser when set.
    void tapAction(kit::GestureRecognizer& recognizer);

    std::shared_ptr<kit::ImageView> headImageV;
    std::shared_ptr<kit::Label> accountL;
    std::shared_ptr<kit::ImageView> qrCodeImageV;
    // The screen that sets it is captured weakly: it owns the table that owns
    // the cell.
    std::function<void(kit::GestureRecognizer&)> recognizerClick;
};

}  // namespace mw
