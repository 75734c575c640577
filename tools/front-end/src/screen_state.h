#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"

namespace kit {
class AlertView;
class ActionSheet;
class TextField;
class View;
class ViewController;
}  // namespace kit

namespace frontend {

// The state the page draws, read from kit on the main loop, its windows laid
// out first as the phone's are before they are drawn. The page only draws
// what is here; everything it shows comes from kit's own dumps.
//   "screen"       the main screen's size in points
//   "statusBar"    hidden, and its style ("default" or "lightContent")
//   "application"  the lifecycle state ("active", "inactive", "background")
//                  and the badge number
//   "network"      whether the reachability switch is on
//   "windows"      each visible window's view tree (View::dump()), lowest
//                  level first, each text cut to what its view can draw on
//                  the screen (DrawnTextBound), its web views showing a page of the client's
//                  server marked "serverPage" (ServerPages::mark), and
//                  "imageSizes" the size in points of each
//                  resource picture they show, by name, and
//                  "imagePictures" those of them whose picture file the
//                  bundle holds (served by /api/image?resource=NAME; the
//                  others are drawn as placeholders); every view that shows
//                  a text in a font carries "textWidth", the width kit
//                  measures that text at on one line (its placeholder where
//                  it shows one; an attributed text in its runs' fonts), and
//                  a label of more than one line "textLines", the lines kit
//                  lays its text out in within its frame (TextMeasures; the
//                  page draws these lines)
//   "fonts"        for each font name the windows use, the font of the font
//                  table it is drawn in (kit::FontBook::tableFontFor)
//   "alerts", "actionSheets"   the ones up, oldest first (the newest takes
//                  taps), their texts cut as the windows' are
//   "focus"        what typing goes to (the first responder), or null
//   "locked"       whether the client is locked (kit::ScreenLock); while it
//                  is, the windows hold no view of the screens under the
//                  lock, and the alerts and sheets none of theirs (they wait
//                  under it)
//   "screenClass"  the class of the screen the user sees, and "controllers"
//                  the key window's controller tree (under a lock, the
//                  lock's own from its screen up)
class ScreenState {
  public:
    static kit::Json capture();

    // The pieces, each as the page reads it.
    static kit::Json alert(const kit::AlertView& alert);
    // The input fields an alert shows, in order: the ones it has made and
    // not hidden (reading them makes none). The page draws these and a tap
    // reaches only these.
    static std::vector<std::shared_ptr<kit::TextField>> alertFields(const kit::AlertView& alert);
    static kit::Json actionSheet(const kit::ActionSheet& sheet);
    // Null when nothing has the focus.
    static kit::Json focus(const kit::View* responder);
    // The class of the screen a user sees from `controller`: through what it
    // presents, a navigation container's top, a tab container's selected tab
    // and a side menu's content (or its menu while that shows).
    static std::string visibleScreenClass(const kit::ViewController& controller);
    // Gives every text of the dump the width kit measures it at (and a
    // label of several lines its lines), and adds to `fonts` the table's font
    // of each font name it uses. A text measured in the last capture is not
    // measured again.
    static void addTextWidths(kit::Json& dump, kit::Json& fonts);
    // Adds to `sizes` the size of every resource picture named in the dump.
    static void collectImageSizes(const kit::Json& dump, kit::Json& sizes);
    // The names among `sizes` whose picture file the bundle holds.
    static kit::Json picturedImages(const kit::Json& sizes);
    // Whether the windows, as the page is sent them, show the picture at
    // `address`: under a lock, a picture of the screens under it is not
    // handed to the page either.
    static bool showsPicture(const std::string& address);
    // The same for a picture held with its pixels, by its key
    // (kit::Image::pictureKey).
    static bool showsPictureWithKey(const std::string& key);
};

}  // namespace frontend
