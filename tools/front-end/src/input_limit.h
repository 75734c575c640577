#pragma once

#include <cstddef>
#include <string_view>

namespace kit {
class View;
}  // namespace kit

namespace frontend {

// How much text the page's typing and pastes may put into an input: the
// browser is the door they come through, and an input takes no more than a
// person fills it with, however much the page sends. Decided once by the
// kind of input, for every field of every screen (UTF-16 units, the client's
// count):
//   - a text field with a pad for its keyboard (number, decimal or phone
//     pad): kPadLength, past any amount, phone, card or identity number;
//   - any other text field: kFieldLength, past a user name, a password, an
//     e-mail address, a street address or a title;
//   - a text view (a letter, a reason, a description): kTextViewLength, well
//     past the longest limit a screen sets its own text view (200).
// What is let through still goes through the input's delegate as any change
// does, so a screen's own, shorter limit and its filters hold as before.
class InputLimit {
  public:
    static constexpr std::size_t kPadLength = 32;
    static constexpr std::size_t kFieldLength = 64;
    static constexpr std::size_t kTextViewLength = 1000;
    // The most any input takes: what an event's text is cut to as it is read.
    static constexpr std::size_t kLongest = kTextViewLength;

    // The most `input` (a text field or a text view; any other view takes
    // what a text field does) holds.
    static std::size_t of(const kit::View& input);
    // The start of `text` there is room for after what `input` holds now,
    // cut between characters (textPrefix16); empty when it is full.
    static std::string_view roomFor(const kit::View& input, std::string_view text);
};

}  // namespace frontend
