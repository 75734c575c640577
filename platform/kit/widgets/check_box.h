#pragma once

#include <memory>
#include <string>

#include "kit/ui/control.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"

namespace kit {

class CheckBox;

// What a check box tells the screen it belongs to.
class CheckBoxDelegate {
  public:
    virtual ~CheckBoxDelegate() = default;
    // The box is now `checked` (ticked) or not.
    virtual void didSelectedCheckBox(CheckBox& checkBox, bool checked) = 0;
};

// A box with a title that a tap ticks and unticks.
//
// Changes reach the delegate, held weakly; that is the one way the box
// reports (it sends no ValueChanged). A tap always reports. A state set from
// code reports only while reportsChangesFromCode is on, and then only when it
// differs. Screens that set states while their rows draw leave the flag off,
// so redrawing never adds a report.
//
// Reports of one box never nest: a state set from inside a report of the
// same box is reported once that report has returned, when the box then
// differs from what the delegate last heard. So a delegate may set the box it
// is told about (to undo a tick, say) and hears about that change once.
//
// The box shows the image named uncheckedImage or checkedImage at its left,
// vertically centred, sized as the image manifest says (no size for a name it
// does not know), and the title in titleLabel to the right of it.
class CheckBox : public Control {
  public:
    CheckBox() = default;
    explicit CheckBox(const Rect& frame) : Control(frame) {}
    ~CheckBox() override;
    void init();

    std::string className() const override { return "CheckBox"; }

    std::weak_ptr<CheckBoxDelegate> delegate;
    // Whether setChecked reports a change to the delegate too (off by default).
    bool reportsChangesFromCode = false;

    bool isChecked() const { return checked_; }
    void setChecked(bool checked);

    void setTitle(const std::string& title);
    std::string title() const;
    // For the title's font and colour.
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }

    void setUncheckedImage(const std::string& name);
    void setCheckedImage(const std::string& name);
    const std::string& uncheckedImage() const { return uncheckedImage_; }
    const std::string& checkedImage() const { return checkedImage_; }
    // The image name shown now.
    const std::string& currentImage() const { return checked_ ? checkedImage_ : uncheckedImage_; }

    // A touch lifted inside toggles the box and reports.
    void touchUp(bool inside) override;

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    void describeExtra(Json& out) const override;

  private:
    void change(bool checked, bool reports);
    void updateImage();

    bool checked_ = false;
    // The state the delegate last heard of, or saw set silently.
    bool announced_ = false;
    bool reporting_ = false;
    std::string uncheckedImage_;
    std::string checkedImage_;
    std::shared_ptr<ImageView> imageView_ = make<ImageView>();
    std::shared_ptr<Label> titleLabel_ = make<Label>();
};

}  // namespace kit
