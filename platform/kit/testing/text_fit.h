#pragma once

#include <string>

#include "kit/ui/label.h"

namespace kit::testing {

// How a label's text lies in its frame in the label's own face, as the page
// draws it: one line, or wrapped in the frame's width on as many lines as the
// label allows and its height holds.
struct TextFit {
    // The text's width on one line, or its widest line when wrapped.
    double width = 0;
    // The frame's width.
    double givenWidth = 0;
    // The lines the text takes, and the lines the label shows.
    int lines = 0;
    int givenLines = 0;

    bool fits() const { return width <= givenWidth && lines <= givenLines; }
};

TextFit textFit(const Label& label);

// What a person reads on the label: its text when it fits, else as much of it
// as goes in before a "…" at the end of the last line the label shows.
std::string shownText(const Label& label);

}  // namespace kit::testing
