/*
 * Works out how much more text an input may take. The view's type and a text field's keyboard
 * choose the limit, what the input already holds is subtracted, and the new text is cut to the
 * rest.
 */
#include "input_limit.h"

#include "kit/foundation/text.h"
#include "kit/ui/text_field.h"
#include "kit/ui/text_view.h"
#include "text_prefix.h"

namespace frontend {

namespace {

bool isPad(kit::KeyboardType keyboard) {
    return keyboard == kit::KeyboardType::NumberPad || keyboard == kit::KeyboardType::DecimalPad ||
           keyboard == kit::KeyboardType::PhonePad;
}

}  // namespace

std::size_t InputLimit::of(const kit::View& input) {
    if (dynamic_cast<const kit::TextView*>(&input)) return kTextViewLength;
    if (const auto* field = dynamic_cast<const kit::TextField*>(&input); field && isPad(field->keyboardType))
        return kPadLength;
    return kFieldLength;
}

std::string_view InputLimit::roomFor(const kit::View& input, std::string_view text) {
    std::size_t held = 0;
    if (const auto* field = dynamic_cast<const kit::TextField*>(&input)) {
        held = kit::text::length16(field->text());
    } else if (const auto* textView = dynamic_cast<const kit::TextView*>(&input)) {
        held = kit::text::length16(textView->text());
    }
    const std::size_t limit = of(input);
    // The comparison keeps the unsigned subtraction from wrapping: 30 held of 32 leaves 2, while
    // 40 held of 32 leaves 0.
    return textPrefix16(text, held < limit ? limit - held : 0);
}

}  // namespace frontend
