/*
 * Makes picker views whose rows come from a list of texts kept in the user defaults and whose
 * selections go to one block. Making a picker stores its texts and its block over the previous
 * ones; the single shared source then reads the texts afresh whenever a picker asks for a count, a
 * title or a selection. An older picker still in use therefore answers from the newest texts and
 * block.
 */
#include "screen/ui_picker_view_block.h"

#include "kit/foundation/json.h"
#include "kit/foundation/user_defaults.h"

namespace mw::PickerViewBlock {

namespace {

// The texts stored now; a stored value of another shape reads as none.
std::vector<std::string> storedTexts() {
    std::vector<std::string> texts;
    const auto stored = kit::UserDefaults::standard().json(kContentKey);
    if (!stored || !stored->is_array()) return texts;
    // An element that is no string becomes an empty text instead of being dropped, so row numbers
    // keep matching the stored positions.
    for (const auto& each : *stored)
        texts.push_back(each.is_string() ? each.get<std::string>() : std::string());
    return texts;
}

// Answers every picker made here from the shared state.
class SharedPickerSource : public kit::PickerViewDataSource, public kit::PickerViewDelegate {
  public:
    int numberOfComponentsInPickerView(kit::PickerView&) override { return 1; }
    int numberOfRowsInComponent(kit::PickerView&, int) override {
        return static_cast<int>(storedTexts().size());
    }
    std::string titleForRow(kit::PickerView&, int row, int) override {
        const auto texts = storedTexts();
        return row >= 0 && row < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(row)]
                                                                : std::string();
    }
    void didSelectRow(kit::PickerView&, int row, int) override {
        if (!block) return;
        const auto texts = storedTexts();
        // A picker not reloaded since shorter texts were stored can offer a
        // row the texts no longer have.
        if (row < 0 || row >= static_cast<int>(texts.size())) return;
        // The block may make another picker, which replaces the stored block; the copy keeps the
        // running one intact.
        const SelectionBlock run = block;
        run(texts[static_cast<std::size_t>(row)]);
    }

    SelectionBlock block;
};

// The static holds the source for the rest of the program, as the pickers get only weak pointers
// to it.
const std::shared_ptr<SharedPickerSource>& sharedSource() {
    static const auto source = std::make_shared<SharedPickerSource>();
    return source;
}

}  // namespace

std::shared_ptr<kit::PickerView> pickerViewWithContent(const std::vector<std::string>& content,
                                                       const std::shared_ptr<kit::View>& /*view*/,
                                                       SelectionBlock onShouldDismiss) {
    const auto& source = sharedSource();
    source->block = std::move(onShouldDismiss);
    auto picker = kit::make<kit::PickerView>();
    picker->showsSelectionIndicator = true;
    picker->setDataSource(std::weak_ptr<kit::PickerViewDataSource>(source));
    picker->setDelegate(std::weak_ptr<kit::PickerViewDelegate>(source));
    auto& defaults = kit::UserDefaults::standard();
    defaults.setJson(kContentKey, kit::Json(content));
    defaults.synchronize();
    return picker;
}

std::optional<std::vector<std::string>> content() {
    // Nothing stored gives nullopt, while a stored value that is no array gives an empty list.
    if (!kit::UserDefaults::standard().json(kContentKey)) return std::nullopt;
    return storedTexts();
}

}  // namespace mw::PickerViewBlock
