/*
 * Builds a row of buttons that acts as a page switch, and repaints it when the selection changes.
 * fillSegmentedSwitch() tags the buttons, and lightSegmentedSwitch() later finds them by those
 * tags alone, so no state is kept between the two.
 */
#include "screen/segmented_switch.h"

#include "screen/theme.h"
#include "screen/ui_init_method.h"

namespace mw {

namespace {

void paintSwitchButton(kit::Button& button, bool selected) {
    button.setTitleColor(selected ? kit::Color::whiteColor() : kBrandRed, kit::ControlState::Normal);
    button.backgroundColor = selected ? kBrandRed : kit::Color::whiteColor();
}

}  // namespace

std::vector<std::shared_ptr<kit::Button>> fillSegmentedSwitch(const std::shared_ptr<kit::View>& box,
                                                              const std::vector<std::string>& titles) {
    box->layer.cornerRadius = 5;
    // Clips the square corners of the outer buttons to the rounded border.
    box->layer.masksToBounds = true;
    box->layer.borderWidth = 1;
    box->layer.borderColor = kBrandRed;
    const double height = box->bounds().height();
    const double buttonWidth = box->bounds().width() / static_cast<double>(titles.size());
    std::vector<std::shared_ptr<kit::Button>> buttons;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = kit::Button::withType(kit::ButtonType::Custom);
        // Each button starts one point after the last one ends, which leaves room for the line:
        // three titles in a 300-point box start at 0, 101 and 202.
        button->setFrame(kit::Rect(static_cast<double>(i) * (buttonWidth + 1), 0, buttonWidth, height));
        button->setTitle(titles[i], kit::ControlState::Normal);
        button->titleLabel()->setFont(kit::Font::systemFont(14));
        button->tag = static_cast<int>(i) + 1;
        paintSwitchButton(*button, i == 0);
        box->addSubview(button);
        if (i + 1 < titles.size())
            UIInitView(box, kBrandRed, kit::Rect(button->frame().maxX(), 0, 1, height));
        buttons.push_back(button);
    }
    return buttons;
}

void lightSegmentedSwitch(kit::View& root, std::size_t count, std::int64_t selected) {
    for (std::size_t tag = 1; tag <= count; ++tag) {
        // A tag with no button behind it is skipped. A `selected` outside 1 to `count` dims them
        // all.
        auto button = std::dynamic_pointer_cast<kit::Button>(root.viewWithTag(static_cast<int>(tag)));
        if (button) paintSwitchButton(*button, static_cast<std::int64_t>(tag) == selected);
    }
}

}  // namespace mw
