#include "kit/ui/font.h"

#include <utility>

namespace kit {

Font Font::systemFont(double size) {
    return Font{systemFontName(), size};
}

Font Font::boldSystemFont(double size) {
    return Font{boldSystemFontName(), size};
}

Font Font::named(std::string name, double size) {
    return Font{std::move(name), size};
}

bool Font::isBold() const {
    // Family names follow the "Family-Weight" convention ("Helvetica-Bold").
    return name.find("-Bold") != std::string::npos;
}

}  // namespace kit
