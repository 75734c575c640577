/*
 * Turns a text alignment into the lowercase word a text view's dump carries; a value outside the
 * enumeration reads as "left".
 */
#include "kit/ui/text_style.h"

namespace kit {

const char* toString(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return "left";
        case TextAlignment::Center:
            return "center";
        case TextAlignment::Right:
            return "right";
        case TextAlignment::Justified:
            return "justified";
        case TextAlignment::Natural:
            return "natural";
    }
    return "left";
}

}  // namespace kit
