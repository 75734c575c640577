#include "input_router.h"

#include <cstdint>

#include "input_limit.h"
#include "kit/net/reachability.h"
#include "kit/ui/action_sheet.h"
#include "kit/ui/alert_view.h"
#include "kit/ui/application.h"
#include "kit/ui/keyboard_keys.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "kit/ui/window.h"
#include "kit/widgets/touch_screen.h"
#include "screen_gallery.h"
#include "screen_state.h"

namespace frontend {

namespace {

using Kind = InputEvent::Kind;

kit::Json done(bool handled = true) {
    return {{"ok", true}, {"handled", handled}};
}

kit::Json refused(const std::string& error) {
    return {{"ok", false}, {"error", error}};
}

bool inBackground() {
    return kit::Application::shared().applicationState() == kit::ApplicationState::Background;
}

// Why no finger reaches the screen now, if it does not.
std::optional<std::string> untouchable() {
    // In the background the application is not on the screen to be touched.
    if (inBackground()) return "the application is in the background";
    // An alert or a sheet keeps every touch for itself while it is up.
    if (kit::AlertView::topAlert()) return "an alert is up";
    if (kit::ActionSheet::topSheet()) return "an action sheet is up";
    auto window = kit::Application::shared().keyWindow();
    if (!window || window->hidden) return "no window shows";
    return std::nullopt;
}

// The keyboard the phone shows for what has the focus: a text field's own
// kind (a search bar's is its inner field's); a text view has no kind of its
// own and gets the default keyboard.
kit::KeyboardType keyboardOf(const kit::View& responder) {
    if (const auto* field = dynamic_cast<const kit::TextField*>(&responder)) return field->keyboardType;
    return kit::KeyboardType::Default;
}

}  // namespace

kit::Json InputRouter::apply(const InputEvent& event) {
    auto& app = kit::Application::shared();
    switch (event.kind) {
        case Kind::Tap:
        case Kind::Drag:
            return touch(event);
        case Kind::Hold:
            return hold(event);
        case Kind::Wheel:
            return wheel(event);
        case Kind::Type:
        case Kind::Paste:
        case Kind::Key:
            return type(event);
        case Kind::Background:
            app.enterBackground();
            return done();
        case Kind::Foreground:
            app.becomeActive();
            return done();
        case Kind::Network:
            kit::Reachability::setNetworkAvailable(event.on);
            return done();
        case Kind::Push:
            app.deliverRemoteNotification(event.payload);
            return done();
        case Kind::AlertButton:
        case Kind::SheetButton:
        case Kind::AlertField:
            return modalButton(event);
        case Kind::OpenScreen:
            return gallery_.open(event.text);
        case Kind::CloseScreen:
            return gallery_.closeLast();
    }
    return refused("unknown event");
}

kit::Json InputRouter::touch(const InputEvent& event) {
    // The drag this one lifts, if the page held its finger on the way.
    std::unique_ptr<kit::HeldDrag> held = std::move(held_);
    if (held && (event.kind != Kind::Drag || heldFrom_ != event.point)) held.reset();
    if (const auto why = untouchable()) return refused(*why);
    auto window = kit::Application::shared().keyWindow();
    // The finger's raw touches reach the view under it when no control,
    // recogniser or scrolling view took them (a gesture pad follows them).
    window->layoutIfNeeded();
    std::vector<kit::Point> places{event.point};
    bool handled = false;
    if (event.kind == Kind::Tap) {
        handled = kit::TouchScreen::tap(*window, event.point);
    } else {
        handled = held ? held->lift(window->convertPoint(event.to, nullptr), event.velocity)
                       : kit::TouchScreen::drag(*window, event.point, event.to, event.velocity);
        places.insert(places.end(), event.path.begin(), event.path.end());
        places.push_back(event.to);
    }
    if (!handled) kit::TouchScreen::track(window->hitTest(event.point), places);
    return done(handled);
}

kit::Json InputRouter::hold(const InputEvent& event) {
    if (const auto why = untouchable()) {
        held_.reset();
        return refused(*why);
    }
    auto window = kit::Application::shared().keyWindow();
    window->layoutIfNeeded();
    if (!held_ || heldFrom_ != event.point) {
        // A finger put down anew; one still held elsewhere was taken away.
        held_.reset();
        auto hit = window->hitTest(event.point);
        if (!hit) return done(false);
        held_ = std::make_unique<kit::HeldDrag>(hit, window->convertPoint(event.point, nullptr));
        heldFrom_ = event.point;
    }
    return done(held_->moveTo(window->convertPoint(event.to, nullptr)));
}

kit::Json InputRouter::wheel(const InputEvent& event) {
    if (const auto why = untouchable()) return refused(*why);
    auto window = kit::Application::shared().keyWindow();
    window->layoutIfNeeded();
    // What a finger's drag there would move takes the wheel: a picker turns,
    // a carousel pages; a scroll view scrolls, pulling at most once a turn.
    const kit::Point to{event.point.x - event.delta.x, event.point.y - event.delta.y};
    auto hit = window->hitTest(event.point);
    const std::int64_t gesture = event.gesture;
    bool pulled = false;
    const bool handled =
        hit && kit::TouchScreen::deliverDrag(
                   hit, window->convertPoint(event.point, nullptr), window->convertPoint(to, nullptr), {},
                   [&](kit::ScrollView& scrollView, const kit::Point& offsetDelta, const kit::Point&) {
                       pulled = wheelGesture_.scroll(gesture, scrollView, offsetDelta);
                   });
    kit::Json out = done(handled);
    out["pulled"] = pulled;
    return out;
}

kit::Json InputRouter::type(const InputEvent& event) {
    // The phone's keyboard goes with the application.
    if (inBackground()) return refused("the application is in the background");
    auto responder = kit::View::currentFirstResponder();
    auto field = std::dynamic_pointer_cast<kit::TextField>(responder);
    auto textView = std::dynamic_pointer_cast<kit::TextView>(responder);
    if (!field && !textView) return refused("nothing has the keyboard");
    const kit::KeyboardType keyboard = keyboardOf(*responder);
    const std::string noSuchKey = std::string("the ") + kit::toString(keyboard) + " keyboard has no such key";

    if (event.kind == Kind::Paste) {
        // Only what the input has room for comes in, as one change its
        // delegate is asked about; a full input takes nothing more.
        const std::string pasted(InputLimit::roomFor(*responder, event.text));
        if (pasted.empty()) return done(false);
        return done(field ? field->insertText(pasted) : textView->insertText(pasted));
    }
    if (event.kind == Kind::Type) {
        // The desktop keyboard stands in for the phone's: only the keys the
        // field's own keyboard has reach it (a number pad types no letters).
        const std::string keys = kit::keyboardKeysOf(keyboard, event.text);
        if (keys.empty()) return refused(noSuchKey);
        const std::string typed(InputLimit::roomFor(*responder, keys));
        if (typed.empty()) return done(false);
        return done(field ? field->typeText(typed) : textView->typeText(typed));
    }
    if (event.key == InputEvent::Key::Backspace)
        return done(field ? field->deleteBackward() : textView->deleteBackward());
    // The pads have no return key.
    if (!kit::keyboardHasKey(keyboard, U'\n')) return refused(noSuchKey);
    if (field) return done(field->pressReturn());
    // In a text view the return key types a line break, when there is room
    // for it; a delegate may end editing on it.
    if (InputLimit::roomFor(*textView, "\n").empty()) return done(false);
    return done(textView->typeText("\n"));
}

kit::Json InputRouter::modalButton(const InputEvent& event) {
    // Nor are the alerts on the screen then.
    if (inBackground()) return refused("the application is in the background");
    if (event.kind == Kind::SheetButton) {
        auto sheet = kit::ActionSheet::topSheet();
        if (!sheet) return refused("no action sheet is up");
        if (event.index >= sheet->numberOfButtons()) return refused("the sheet has no such button");
        sheet->tapButtonAtIndex(event.index);
        return done();
    }
    auto alert = kit::AlertView::topAlert();
    if (!alert) return refused("no alert is up");
    if (event.kind == Kind::AlertField) {
        // Only a field the alert shows (the page draws) can be tapped; asking
        // the alert for one of its style's fields would make one nobody sees.
        const auto fields = ScreenState::alertFields(*alert);
        if (event.index >= static_cast<int>(fields.size())) return refused("the alert shows no such field");
        return done(fields[static_cast<std::size_t>(event.index)]->becomeFirstResponder());
    }
    if (event.index >= alert->numberOfButtons()) return refused("the alert has no such button");
    alert->tapButtonAtIndex(event.index);
    return done();
}

}  // namespace frontend
