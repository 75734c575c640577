#include "screen/ui_button_block.h"

#include <map>
#include <memory>

namespace mw::ButtonBlock {

namespace {

// The block stored with one button. The button's own tap callback owns it,
// so it goes with the button.
struct Stored {
    ActionBlock block;
};

// Where each button's stored block is found again, to replace it. An entry
// whose button is gone has expired (its callback, and so its block, went
// with it), also when a new button later takes the same address.
std::map<const kit::Button*, std::weak_ptr<Stored>>& storedBlocks() {
    static std::map<const kit::Button*, std::weak_ptr<Stored>> all;
    return all;
}

void forgetExpired() {
    auto& all = storedBlocks();
    for (auto it = all.begin(); it != all.end();) {
        it = it->second.expired() ? all.erase(it) : std::next(it);
    }
}

}  // namespace

void addActionHandler(kit::Button& button, ActionBlock block) {
    forgetExpired();
    auto& all = storedBlocks();
    if (auto stored = all[&button].lock()) {
        stored->block = std::move(block);
        return;
    }
    auto stored = std::make_shared<Stored>();
    stored->block = std::move(block);
    all[&button] = stored;
    button.addAction(
        [stored](kit::Control& sender) {
            // A copy: the block may replace itself while it runs.
            const ActionBlock block = stored->block;
            if (block) block(sender.tag);
        },
        kit::ControlEvent::TouchUpInside);
}

}  // namespace mw::ButtonBlock
