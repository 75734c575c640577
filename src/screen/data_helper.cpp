/*
 * Stateless helpers that resize pictures, measure text, give a table an empty footer and read the
 * application's version and identifier. The picture helpers make a new image from the old one's
 * name and a computed size, and give null for a null picture. No helper relies on another, so they
 * can be called in any order.
 */
#include "screen/data_helper.h"

#include <cmath>

#include "kit/foundation/bundle.h"
#include "kit/foundation/format.h"
#include "kit/ui/color.h"
#include "kit/ui/table_view.h"
#include "kit/ui/text_metrics.h"
#include "kit/ui/view.h"

namespace mw {

std::shared_ptr<const kit::Image> DataHelper::scaleImageToScale(
    const std::shared_ptr<const kit::Image>& image, double factor) {
    if (!image) return nullptr;
    const kit::Size size = image->size();
    return kit::Image::withSize({size.width * factor, size.height * factor}, image->name());
}

std::shared_ptr<const kit::Image> DataHelper::scaleImageToMinSize(
    const std::shared_ptr<const kit::Image>& image, double minSize) {
    if (!image) return nullptr;
    const double width = image->size().width;
    const double height = image->size().height;
    // Pictures are not enlarged here. With a minSize of 0 or more, this return also takes any
    // picture with a zero side, so the divisions below have a positive divisor.
    if (std::min(width, height) <= minSize) {
        return kit::Image::withSize({width, height}, image->name());
    }
    // A 400 by 200 picture with a minSize of 100 becomes 200 by 100.
    const kit::Size scaled = width > height ? kit::Size{minSize * width / height, minSize}
                                            : kit::Size{minSize, minSize * height / width};
    return kit::Image::withSize(scaled, image->name());
}

void DataHelper::setExtraCellLineHidden(const std::shared_ptr<kit::TableView>& tableView) {
    if (!tableView) return;
    auto footer = kit::make<kit::View>();
    footer->backgroundColor = kit::Color::clear();
    tableView->setTableFooterView(footer);
}

double DataHelper::heightWithString(std::string_view text, const kit::Font& font, double width) {
    return std::ceil(kit::textSize(text, font, width).height) + 0.5;
}

double DataHelper::widthWithString(std::string_view text, const kit::Font& font) {
    return std::ceil(kit::textWidth(text, font)) + 0.5;
}

std::string DataHelper::getAppCurrentVersion() {
    return kit::format("%@", kit::Bundle::main().version());
}

std::string DataHelper::getBundleIdentifier() {
    const auto info = kit::Bundle::main().propertyList("info");
    if (!info) return {};
    const kit::Value identifier = kit::Value(*info)["CFBundleIdentifier"];
    // An identifier that is not a string gives an empty text too.
    return identifier.isString() ? identifier.json()->get<std::string>() : std::string();
}

}  // namespace mw
