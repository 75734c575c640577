#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/ui/control.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"

namespace mw {

// One named item of a sort bar with a small direction arrow right of its
// name. The host gives it a tag and an action; a SortItemGrop moves the
// selection line under it and turns its arrow.
class SortItem : public kit::Control {
  public:
    // The states an item shows.
    static constexpr std::int32_t kArrowHidden = 0;
    static constexpr std::int32_t kArrowAsDrawn = 1;
    static constexpr std::int32_t kArrowTurned = 2;
    // Hidden as well; an item made in this state has no arrow at all.
    static constexpr std::int32_t kNoArrow = 3;

    SortItem(const kit::Rect& frame, std::string name, std::string sortImage, std::int32_t state);
    ~SortItem() override;

    void init();

    std::string className() const override { return "SortItem"; }

    // Stores the state and shows it; a state other than 0 to 3 is kept but
    // changes nothing on screen.
    void setState(std::int32_t state);

    std::shared_ptr<kit::Label> nameLabel;
    // The arrow; null for an item made in kNoArrow.
    std::shared_ptr<kit::ImageView> sortImage;
    // Only stores; setState() shows it.
    std::int32_t sortState = kArrowHidden;

    void describeExtra(kit::Json& out) const override;

  private:
    std::string name_;
    std::string sortImageName_;
    std::int32_t initialState_;
};

}  // namespace mw
