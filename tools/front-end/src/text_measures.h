#pragma once

#include <string>
#include <unordered_map>

#include "kit/foundation/json.h"

namespace frontend {

// What kit measures each text of the screen at, as the page is told it: the
// width of the text on one line ("textWidth") and, for a label of more than
// one line, the lines kit lays it out in ("textLines", each [its first UTF-16
// unit in the text, the line with the spaces that hang at its end, its width
// without them]). A text is measured again only when it, its font (or its
// runs' fonts) or, for its lines, its frame changed: the measures of the last
// turn's texts are kept for the next turn, those of texts gone from the
// screen dropped.
class TextMeasures {
  public:
    // Adds the measures to a view's dump (not its subviews'), and to `fonts`
    // the table's font of each font name it uses.
    void addTo(kit::Json& dump, kit::Json& fonts);
    // The turn's texts are all measured: what the next turn does not show again is dropped after it.
    void endTurn();

  private:
    struct Measure {
        double width = 0;
        kit::Json lines;  // null for a text on one line
    };
    Measure measure(const kit::Json& dump, const std::string& shown, bool showsPlaceholder, kit::Json& fonts);

    std::unordered_map<std::string, Measure> lastTurn_;
    std::unordered_map<std::string, Measure> thisTurn_;
};

}  // namespace frontend
