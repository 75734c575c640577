/*
 * Gives the info pages their common look and reads one member out of every element of a JSON list.
 */
#include "info/info_page_look.h"

#include "kit/ui/font.h"
#include "kit/ui/navigation_bar.h"
#include "kit/ui/navigation_controller.h"
#include "kit/ui/text_attributes.h"
#include "net/reply.h"
#include "screen/theme.h"

namespace mw {

void dressInfoPage(kit::ViewController& screen, const std::string& title, double titleSize) {
    screen.setTitle(title);
    screen.view()->backgroundColor = kPageBackground;
    // Call this once the screen is in its container; before that only the title and background are
    // set.
    if (auto navigation = screen.navigationController()) {
        auto bar = navigation->navigationBar();
        bar->barTintColor = kLinkBlue;
        kit::TextAttributes attributes;
        attributes.foregroundColor = kit::Color::whiteColor();
        attributes.font = arialBold(titleSize);
        bar->setTitleTextAttributes(attributes);
    }
}

std::vector<std::string> listMembers(const kit::Value& list, const std::string& key) {
    std::vector<std::string> out;
    if (!list.isArray()) return out;
    // An element without the key still adds "", so position i here matches element i of the list.
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(displayText(list[i][key]));
    return out;
}

}  // namespace mw
