#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kit/foundation/json.h"
#include "kit/ui/geometry.h"

namespace frontend {

// One thing the page asks of the phone, as it sends it (a JSON object whose
// "kind" says which):
//   tap          {"x", "y"}: a finger taps the screen there (points)
//   drag         {"from": [x, y], "to": [x, y], "velocity": [x, y], "path": [[x, y], ...]}:
//                a finger dragged and lifted; the velocity (points per second) and
//                the places the finger passed between from and to may be left out
//   hold         {"from": [x, y], "to": [x, y]}: a finger put down at from is at to
//                now and has not lifted; the drag that lifts it names the same from
//   wheel        {"at": [x, y], "delta": [dx, dy], "gesture": n}: the mouse wheel turned
//                over a place, to show what lies `delta` further (points); the
//                page numbers each turn of the wheel, a run of notches without a
//                pause, and the notches of one turn share its number
//   type         {"text", "inputType"}: characters typed on the keyboard, each its
//                own key. The page's input says how it took the text (the browser's
//                inputType, left out for text an input method composed): text that
//                came in whole (a paste or drop the page's paste did not catch, a
//                text inserted at once, which no key press does) is read as a paste
//   paste        {"text"}: a text pasted, handed to the field as one change
//                (a typed or pasted text is read only as far as the longest
//                input takes, InputLimit::kLongest)
//   key          {"key": "backspace" | "return"}
//   background, foreground: the application leaves the screen and comes back
//   network      {"on": true | false}: the phone's network switch
//   push         {"payload": {...}}: a push notification arriving
//   alertButton, sheetButton  {"index"}: a button of the newest alert or action sheet
//   alertField   {"index"}: a tap on an input field of the newest alert
//   openScreen   {"name"}: the screen gallery opens a screen; closeScreen
//                takes back the last one it opened
struct InputEvent {
    enum class Kind {
        Tap,
        Drag,
        Hold,
        Wheel,
        Type,
        Paste,
        Key,
        Background,
        Foreground,
        Network,
        Push,
        AlertButton,
        SheetButton,
        AlertField,
        OpenScreen,
        CloseScreen
    };
    enum class Key { Backspace, Return };

    Kind kind = Kind::Tap;
    kit::Point point;
    kit::Point to;
    kit::Point velocity;
    // A wheel's move, and the turn of the wheel it belongs to.
    kit::Point delta;
    std::int64_t gesture = 0;
    // A drag's places between `point` and `to`, in order.
    std::vector<kit::Point> path;
    std::string text;
    Key key = Key::Backspace;
    bool on = true;
    int index = 0;
    kit::Json payload;

    // The most places a drag's path may list.
    static constexpr std::size_t kMaxPathPoints = 512;

    // The event, or the text of what is wrong with it.
    static std::variant<InputEvent, std::string> parse(const kit::Json& message);
    // The same from the request body; text that is not JSON is refused too.
    static std::variant<InputEvent, std::string> parse(const std::string& body);
};

}  // namespace frontend
