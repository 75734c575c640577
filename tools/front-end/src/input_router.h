#pragma once

#include <memory>
#include <optional>
#include <string>

#include "input_event.h"
#include "kit/foundation/json.h"
#include "kit/widgets/held_drag.h"
#include "wheel_gesture.h"

namespace frontend {

class ScreenGallery;

// Hands each event from the page to kit on the main loop, as the phone would
// deliver it: touches through kit's touch screen (refused while an alert or
// action sheet is up, which keeps them), the mouse wheel as a finger's drag
// whose scrolling pulls at most once a turn (WheelGesture), a finger held
// in the middle of a drag to what follows it (kit::HeldDrag: a list's
// content and its refresh header move with the finger), typing to whatever has the focus
// through its delegate, each key only when the phone's keyboard for it has
// that key and a paste as one change, either one only as far as the input
// has room for it (InputLimit), the lifecycle to the application, the
// network switch to the reachability probe, a push to the application's
// delegate, the modal buttons and the fields an alert shows to the newest
// alert or sheet, and the gallery's requests to the gallery. Touches, typing
// and the modal buttons are refused while the application is in the
// background. Answers {"ok": true, ...} with what happened, or
// {"ok": false, "error"} when the event could not be delivered.
class InputRouter {
  public:
    explicit InputRouter(ScreenGallery& gallery) : gallery_(gallery) {}

    kit::Json apply(const InputEvent& event);

  private:
    kit::Json touch(const InputEvent& event);
    kit::Json hold(const InputEvent& event);
    kit::Json wheel(const InputEvent& event);
    kit::Json type(const InputEvent& event);
    kit::Json modalButton(const InputEvent& event);

    ScreenGallery& gallery_;
    WheelGesture wheelGesture_;
    // The finger held in the middle of a drag, and where the page put it down.
    std::unique_ptr<kit::HeldDrag> held_;
    kit::Point heldFrom_;
};

}  // namespace frontend
