#include "screen/list_search_bar.h"

#include <utility>

#include "kit/ui/image.h"

namespace mw {

std::shared_ptr<kit::SearchBar> makeListSearchBar(const kit::Rect& frame,
                                                  std::weak_ptr<kit::SearchBarDelegate> delegate) {
    auto searchBar = kit::make<kit::SearchBar>(frame);
    searchBar->delegate = std::move(delegate);
    searchBar->searchBarStyle = kit::SearchBarStyle::Default;
    searchBar->setPlaceholder("查找");
    // An empty picture: the bar draws no background of its own over the navigation bar.
    searchBar->backgroundImage = kit::Image::withSize(kit::Size{0, 0});
    auto field = searchBar->searchField();
    field->autocorrectionType = kit::AutocorrectionType::No;
    field->autocapitalizationType = kit::AutocapitalizationType::None;
    field->keyboardType = kit::KeyboardType::Default;
    // The Search key works with an empty field too (which then searches nothing).
    field->enablesReturnKeyAutomatically = false;
    return searchBar;
}

}  // namespace mw
