#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/ui/font.h"
#include "kit/ui/image.h"

namespace kit {
class TableView;
}

namespace mw {

// Picture, table and measuring conveniences of the list and detail screens.
class DataHelper {
  public:
    // The picture redrawn at its width and height times the factor; no picture gives none.
    static std::shared_ptr<const kit::Image> scaleImageToScale(const std::shared_ptr<const kit::Image>& image,
                                                               double factor);
    // The picture redrawn so that its shorter side is `minSize`, keeping its
    // proportions; a picture whose shorter side is already at most that is
    // redrawn at its own size.
    static std::shared_ptr<const kit::Image> scaleImageToMinSize(
        const std::shared_ptr<const kit::Image>& image, double minSize);
    // An empty, clear footer, so that no separator lines show below the last row.
    static void setExtraCellLineHidden(const std::shared_ptr<kit::TableView>& tableView);
    // The text wrapped at word boundaries in the width, rounded up, plus 0.5.
    static double heightWithString(std::string_view text, const kit::Font& font, double width);
    // The text on one unlimited line, rounded up, plus 0.5.
    static double widthWithString(std::string_view text, const kit::Font& font);
    // "CFBundleShortVersionString" of the bundle's information.
    static std::string getAppCurrentVersion();
    // "CFBundleIdentifier" of the bundle's information; "" when it has none.
    static std::string getBundleIdentifier();
};

}  // namespace mw
