#pragma once

#include <string>

namespace kit {

// A font by name and point size. Nothing is rasterised: the name only picks
// the family in text_metrics.h and lets tests read what a view was given.
struct Font {
    std::string name = systemFontName();
    double size = systemFontSize();

    // The platform's default text size (17 pt), used where a caller gives no font.
    static constexpr double systemFontSize() { return 17.0; }
    static const char* systemFontName() { return ".SystemFont"; }
    static const char* boldSystemFontName() { return ".SystemFont-Bold"; }

    static Font systemFont(double size);
    static Font boldSystemFont(double size);
    static Font named(std::string name, double size);
    // The system font at the system font size.
    static Font defaultFont() { return systemFont(systemFontSize()); }

    bool isBold() const;
    // The same family at another size.
    Font withSize(double newSize) const { return Font{name, newSize}; }

    bool operator==(const Font&) const = default;
};

}  // namespace kit
