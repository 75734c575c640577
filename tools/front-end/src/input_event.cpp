/*
 * Turns a JSON message into an InputEvent, or into a text saying why it was refused. The string
 * overload parses the body and hands the value to the other overload, which looks the kind up in a
 * fixed table, then checks and copies the fields which that kind uses; the remaining members keep
 * the defaults of the struct. The first bad field ends the parse, so a half-filled event never
 * reaches the caller. No view is touched here, and the one piece of shared state is the constant
 * table of kinds.
 */
#include "input_event.h"

#include <cmath>
#include <cstdint>
#include <map>

#include "input_limit.h"
#include "kit/foundation/text.h"
#include "text_prefix.h"

namespace frontend {

namespace {

using Kind = InputEvent::Kind;

// The table is built on the first call and shared afterwards. C++ guards the initialisation of a
// local static and the map is const, so parses on several threads can read it together. A new kind
// needs an entry here, or parse refuses it before its switch is reached.
const std::map<std::string, Kind>& kinds() {
    static const std::map<std::string, Kind> names = {
        {"tap", Kind::Tap},
        {"drag", Kind::Drag},
        {"hold", Kind::Hold},
        {"wheel", Kind::Wheel},
        {"type", Kind::Type},
        {"paste", Kind::Paste},
        {"key", Kind::Key},
        {"background", Kind::Background},
        {"foreground", Kind::Foreground},
        {"network", Kind::Network},
        {"push", Kind::Push},
        {"alertButton", Kind::AlertButton},
        {"sheetButton", Kind::SheetButton},
        {"alertField", Kind::AlertField},
        {"openScreen", Kind::OpenScreen},
        {"closeScreen", Kind::CloseScreen},
    };
    return names;
}

// The type is tested before the value is read as a double, so a string or null is turned down
// without being converted.
bool finite(const kit::Json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

// A point given as [x, y] of finite numbers.
std::optional<kit::Point> pointOf(const kit::Json& value) {
    // The size is tested before the elements are read, so a short array is refused instead of
    // indexed past its end. [3] and [1, 2, 3] both give nullopt, and so does the null that parse
    // passes in for a missing member.
    if (!value.is_array() || value.size() != 2 || !finite(value[0]) || !finite(value[1])) return std::nullopt;
    return kit::Point{value[0].get<double>(), value[1].get<double>()};
}

// Whether the page's input took `text` other than from one key press: one
// key puts in a single character, with the input type of an insertion.
bool cameInWhole(const std::string& inputType, const std::string& text) {
    // The count is in code points, so one emoji outside the basic plane is 1 and still a key
    // press, while "ab" is 2 and came in whole. A letter followed by a separate combining mark is
    // also 2. With any other input type the length does not matter.
    return inputType != "insertText" || kit::text::toUtf32(text).size() > 1;
}

}  // namespace

std::variant<InputEvent, std::string> InputEvent::parse(const std::string& body) {
    kit::Json message = kit::parseJson(body);
    // Tested here so that text that is not JSON gets its own message; the other overload would
    // only say that it is not an object.
    if (message.is_discarded()) return std::string("the event is not JSON");
    return parse(message);
}

std::variant<InputEvent, std::string> InputEvent::parse(const kit::Json& message) {
    if (!message.is_object()) return std::string("the event is not an object");
    const auto kindValue = message.find("kind");
    if (kindValue == message.end() || !kindValue->is_string()) return std::string("the event has no kind");
    const auto known = kinds().find(kindValue->get<std::string>());
    if (known == kinds().end()) return "unknown event kind " + kindValue->get<std::string>();

    InputEvent event;
    event.kind = known->second;
    switch (event.kind) {
        case Kind::Tap: {
            const auto x = message.find("x");
            const auto y = message.find("y");
            if (x == message.end() || y == message.end() || !finite(*x) || !finite(*y)) {
                return std::string("a tap needs x and y");
            }
            event.point = {x->get<double>(), y->get<double>()};
            break;
        }
        case Kind::Drag:
        case Kind::Hold: {
            // A missing member becomes null, which pointOf refuses, so absent and malformed points
            // end in the same answer.
            const auto from = pointOf(message.value("from", kit::Json()));
            const auto to = pointOf(message.value("to", kit::Json()));
            if (!from || !to) return std::string("a drag needs from and to as [x, y]");
            event.point = *from;
            event.to = *to;
            // A finger held has no release yet: only where it is counts.
            if (event.kind == Kind::Hold) break;
            // Left out, the velocity keeps its default; present but malformed, an explicit null
            // included, it refuses the whole drag.
            if (message.contains("velocity")) {
                const auto velocity = pointOf(message["velocity"]);
                if (!velocity) return std::string("a drag's velocity is [x, y]");
                event.velocity = *velocity;
            }
            if (message.contains("path")) {
                const kit::Json& path = message["path"];
                // The length is checked before any place is converted, so an overlong list costs
                // no work: 512 places pass, 513 do not. An empty list is accepted and leaves the
                // path empty.
                if (!path.is_array() || path.size() > kMaxPathPoints)
                    return std::string("a drag's path is a list of [x, y]");
                for (const auto& place : path) {
                    const auto point = pointOf(place);
                    // One bad place refuses the drag instead of being skipped, so an accepted path
                    // has no gaps.
                    if (!point) return std::string("a drag's path is a list of [x, y]");
                    event.path.push_back(*point);
                }
            }
            break;
        }
        case Kind::Wheel: {
            const auto at = pointOf(message.value("at", kit::Json()));
            const auto delta = pointOf(message.value("delta", kit::Json()));
            if (!at || !delta) return std::string("a wheel needs at and delta as [x, y]");
            const auto gesture = message.find("gesture");
            // The number identifies a turn of the wheel and is not a measure, so a fraction such
            // as 3.5 is refused and no default stands in for a missing one.
            if (gesture == message.end() || !gesture->is_number_integer())
                return std::string("a wheel needs the number of its gesture");
            event.point = *at;
            event.delta = *delta;
            event.gesture = gesture->get<std::int64_t>();
            break;
        }
        case Kind::Type:
        case Kind::Paste: {
            const auto text = message.find("text");
            if (text == message.end() || !text->is_string() || text->get<std::string>().empty()) {
                // The kind is still the one the page sent, so the message names the right action;
                // it may become Paste further down.
                return std::string(event.kind == Kind::Type ? "typing needs a text" : "a paste needs a text");
            }
            // No input takes more than the longest does: the rest of a text
            // of any length stays out here, off the main loop.
            event.text = textPrefix16(text->get_ref<const std::string&>(), InputLimit::kLongest);
            const auto inputType = message.find("inputType");
            // Without an inputType the event stays Type however long its text is. For a paste the
            // member is not looked at.
            if (event.kind == Kind::Type && inputType != message.end()) {
                if (!inputType->is_string()) return std::string("typing's inputType is a text");
                // A paste is one change, whatever road it took into the page.
                if (cameInWhole(inputType->get<std::string>(), event.text)) event.kind = Kind::Paste;
            }
            break;
        }
        case Kind::Key: {
            // A missing key reads as an empty string and ends in the refusal below; otherwise the
            // member's default, Backspace, would delete a character nobody asked to delete.
            const std::string key = message.value("key", std::string());
            if (key == "backspace") {
                event.key = Key::Backspace;
            } else if (key == "return") {
                event.key = Key::Return;
            } else {
                return "unknown key " + key;
            }
            break;
        }
        case Kind::Network: {
            const auto on = message.find("on");
            // Required because the member defaults to true: a message without it would otherwise
            // switch the network on.
            if (on == message.end() || !on->is_boolean()) return std::string("the network switch needs on");
            event.on = on->get<bool>();
            break;
        }
        case Kind::Push: {
            const auto payload = message.find("payload");
            if (payload == message.end() || !payload->is_object())
                return std::string("a push needs a payload object");
            event.payload = *payload;
            break;
        }
        case Kind::AlertButton:
        case Kind::SheetButton:
        case Kind::AlertField: {
            const auto index = message.find("index");
            if (index == message.end() || !index->is_number_integer() || index->get<std::int64_t>() < 0 ||
                index->get<std::int64_t>() > 1000) {
                return std::string("the button needs an index from 0");
            }
            // The range was checked on the 64-bit value, so this narrowing loses nothing;
            // 4294967296 cut to 32 bits would have become index 0. Whether a button with this
            // index exists is for InputRouter to decide.
            event.index = index->get<int>();
            break;
        }
        case Kind::OpenScreen: {
            const auto name = message.find("name");
            if (name == message.end() || !name->is_string() || name->get<std::string>().empty()) {
                return std::string("opening a screen needs its name");
            }
            // The screen's name travels in the same member as typed text, but is not cut to the
            // input limit.
            event.text = name->get<std::string>();
            break;
        }
        case Kind::Background:
        case Kind::Foreground:
        case Kind::CloseScreen:
            break;
    }
    return event;
}

}  // namespace frontend
