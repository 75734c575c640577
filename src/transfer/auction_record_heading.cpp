/*
 * Draws the white strip of evenly spaced bold headings that the bid record screens place above
 * their tables.
 */
#include "transfer/auction_record_heading.h"

#include "screen/ui_init_method.h"

namespace mw {

namespace {

constexpr double kHeadingStripHeight = 104;
// Label top plus height, 62 + 44, gives 106, the y at which both screens start their tables.
constexpr double kHeadingTop = 62;
constexpr double kHeadingHeight = 44;

}  // namespace

std::shared_ptr<kit::View> addAuctionRecordHeading(const std::shared_ptr<kit::View>& page,
                                                   const std::vector<std::string>& headings) {
    const double width = page->bounds().width();
    auto strip = UIInitView(page, kit::Color::whiteColor(), kit::Rect(0, 0, width, kHeadingStripHeight));
    // Three headings on a 375 wide page get 125 each. An empty list would divide by zero, so it
    // takes the full width, and the loop then adds no label.
    const double column = headings.empty() ? width : width / static_cast<double>(headings.size());
    for (std::size_t index = 0; index < headings.size(); ++index) {
        UIInitLabel(kit::Rect(static_cast<double>(index) * column, kHeadingTop, column, kHeadingHeight),
                    LabelLook{.font = kit::Font::boldSystemFont(15), .alignment = kit::TextAlignment::Center},
                    headings[index], strip.get());
    }
    return strip;
}

}  // namespace mw
