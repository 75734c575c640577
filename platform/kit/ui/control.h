#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "kit/ui/target_action.h"
#include "kit/ui/view.h"

namespace kit {

// The events a control reports to its targets (flags; combine with |).
enum class ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x00000FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr unsigned bits(ControlEvent events) {
    return static_cast<unsigned>(events);
}

// A control's state (flags; Normal is none of them).
enum class ControlState : unsigned {
    Normal = 0,
    Highlighted = 1u << 0,
    Disabled = 1u << 1,
    Selected = 1u << 2,
};

constexpr ControlState operator|(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool contains(ControlState state, ControlState flag) {
    return (static_cast<unsigned>(state) & static_cast<unsigned>(flag)) != 0;
}

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that turns touches into events for its targets: buttons, text fields,
// page controls. Targets are weak; actions run in the order added.
//
//     button->addTarget(sharedAs<Screen>(), &Screen::signClick, ControlEvent::TouchUpInside);
//
// The touch entry points (touchDown, touchUp, tap...) are what the test driver
// calls once it has decided the control can be touched; a disabled control
// ignores them.
class Control : public View {
  public:
    Control() = default;
    explicit Control(const Rect& frame) : View(frame) {}
    ~Control() override;

    std::string className() const override { return "UIControl"; }

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    ControlState state() const;
    // Whether a touch that began on the control is still down.
    bool isTracking() const { return tracking_; }

    ContentHorizontalAlignment contentHorizontalAlignment = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment contentVerticalAlignment = ContentVerticalAlignment::Center;

    // Target-action. The action is a member of the target taking nothing or
    // the sender (pointer, reference or shared pointer of this control's class).
    template <class T, class M>
    void addTarget(const std::shared_ptr<T>& target, M action, ControlEvent events) {
        actions_.add(target, action, bits(events));
    }
    template <class T, class M>
    void addTarget(const std::weak_ptr<T>& target, M action, ControlEvent events) {
        actions_.add(target.lock(), action, bits(events));
    }
    // A callback owned by the control (for a control wiring itself).
    void addAction(std::function<void(Control&)> callback, ControlEvent events) {
        actions_.add(std::move(callback), bits(events));
    }
    template <class T, class M>
    void removeTarget(const std::shared_ptr<T>& target, M action, ControlEvent events) {
        if (target) actions_.remove(TargetActionList<Control>::identity(target.get()), action, bits(events));
    }
    template <class T>
    void removeTarget(const std::shared_ptr<T>& target, ControlEvent events) {
        if (target) actions_.remove(TargetActionList<Control>::identity(target.get()), bits(events));
    }
    // Removes every target, action and callback for `events`.
    void removeAllTargets(ControlEvent events = ControlEvent::AllEvents) {
        actions_.remove(nullptr, bits(events));
    }

    // Runs the actions registered for any of `events`, in the order added.
    void sendActionsForControlEvents(ControlEvent events);
    bool hasActionsFor(ControlEvent events) const { return actions_.has(bits(events)); }
    // The live targets in the order added (object identities).
    std::vector<const void*> allTargets() const { return actions_.targets(); }

    // Touch entry points. touchDown highlights and sends TouchDown; touchUp
    // unhighlights and sends TouchUpInside or TouchUpOutside; tap is both.
    virtual void touchDown();
    virtual void touchUp(bool inside);
    void touchDragExit();
    void touchCancel();
    void tap();

    void describeExtra(Json& out) const override;

  protected:
    // Called after enabled, selected or highlighted changed.
    virtual void stateDidChange() {}

  private:
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    TargetActionList<Control> actions_;
};

}  // namespace kit
