#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/control.h"
#include "kit/ui/image.h"
#include "kit/ui/image_view.h"
#include "kit/ui/label.h"

namespace kit {

enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

// A button with per-state title, title colour, image and background image.
// A value not set for the current state falls back to the Normal state's, as
// on the phone platform (so a button that is both selected and highlighted
// shows its Normal title unless that combination was set). The title shows in
// titleLabel and the image in imageView, both subviews kept up to date with
// the state; an empty one is hidden.
class Button : public Control {
  public:
    Button() = default;
    explicit Button(const Rect& frame) : Control(frame) {}
    explicit Button(ButtonType type, const Rect& frame = {}) : Control(frame), type_(type) {}
    ~Button() override;

    static std::shared_ptr<Button> withType(ButtonType type);

    std::string className() const override { return "UIButton"; }
    ButtonType buttonType() const { return type_; }

    void setTitle(const std::optional<std::string>& title, ControlState state);
    void setTitleColor(const std::optional<Color>& color, ControlState state);
    void setImage(std::shared_ptr<const Image> image, ControlState state);
    void setBackgroundImage(std::shared_ptr<const Image> image, ControlState state);
    void setAttributedTitle(const std::optional<AttributedString>& title, ControlState state);

    // What the button shows in `state`, with the fallback to Normal.
    std::string titleForState(ControlState state) const;
    Color titleColorForState(ControlState state) const;
    std::shared_ptr<const Image> imageForState(ControlState state) const;
    std::shared_ptr<const Image> backgroundImageForState(ControlState state) const;
    std::optional<AttributedString> attributedTitleForState(ControlState state) const;

    // The same for the current state.
    std::string currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<const Image> currentImage() const { return imageForState(state()); }
    std::shared_ptr<const Image> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Made on first use and added as subviews. Set the title's face through
    // titleLabel()->setFont(); the title is measured again in it.
    std::shared_ptr<Label> titleLabel();
    std::shared_ptr<ImageView> imageView();

    void setContentEdgeInsets(const EdgeInsets& insets);
    void setTitleEdgeInsets(const EdgeInsets& insets);
    void setImageEdgeInsets(const EdgeInsets& insets);
    const EdgeInsets& contentEdgeInsets() const { return contentEdgeInsets_; }
    const EdgeInsets& titleEdgeInsets() const { return titleEdgeInsets_; }
    const EdgeInsets& imageEdgeInsets() const { return imageEdgeInsets_; }

    bool adjustsImageWhenHighlighted = true;
    bool adjustsImageWhenDisabled = true;
    bool showsTouchWhenHighlighted = false;

    void setFrame(const Rect& frame) override;
    // Image and title side by side plus the content insets.
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    void didMoveToSuperview() override;
    void subviewFitDidChange(View& subview) override;

    void describeExtra(Json& out) const override;

  protected:
    void stateDidChange() override;
    // Puts the current state's title, colour and image into the subviews.
    void updateContent();

  private:
    template <class V>
    static std::optional<V> lookup(const std::map<unsigned, V>& values, ControlState state);
    Color defaultTitleColor(ControlState state) const;
    void attachParts();

    ButtonType type_ = ButtonType::Custom;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, std::shared_ptr<const Image>> images_;
    std::map<unsigned, std::shared_ptr<const Image>> backgroundImages_;
    std::map<unsigned, AttributedString> attributedTitles_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentEdgeInsets_;
    EdgeInsets titleEdgeInsets_;
    EdgeInsets imageEdgeInsets_;
    bool partsPending_ = false;
};

const char* toString(ControlState state);

}  // namespace kit
