#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/ui/view.h"

namespace kit {

class ViewController;

// What alerts and action sheets share: their buttons by index, and a
// process-wide list of the visible ones of each kind (oldest first), which
// keeps them alive while they are up. `Self` is the kind, so alerts and sheets
// keep lists of their own.
template <class Self>
class ModalButtonView : public View {
  public:
    // Returns the new button's index.
    int addButtonWithTitle(const std::string& title) {
        buttons_.push_back(title);
        return numberOfButtons() - 1;
    }
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    // The title at index, or "" out of range.
    std::string buttonTitleAtIndex(int index) const {
        if (index < 0 || index >= numberOfButtons()) return "";
        return buttons_[static_cast<std::size_t>(index)];
    }
    const std::vector<std::string>& buttonTitles() const { return buttons_; }
    // The first index with that title, or -1.
    int indexOfButton(const std::string& title) const {
        auto it = std::find(buttons_.begin(), buttons_.end(), title);
        return it == buttons_.end() ? -1 : static_cast<int>(it - buttons_.begin());
    }
    bool isVisible() const { return visible_; }

    // The screen this one speaks for, where its delegate does not say (one
    // that reports through a handler); see ScreenLock.
    std::weak_ptr<ViewController> owner;

    // What runs when it goes without the person's answer: let go of after a
    // lock it waited under, with no button pressed. Nothing by default; a
    // question whose "no" does something of its own (gives up what it asked
    // about) sets it. Run at most once, and dropped as the view leaves.
    std::function<void()> declined;

    // ---- Under a lock (ScreenLock): one that is not the lock's leaves the
    // screen without a report and waits, kept, until the lock is released.
    bool isHeld() const { return held_; }
    void holdUnderLock() {
        if (held_) return;
        auto self = sharedAs<Self>();
        if (visible_) {
            visible_ = false;
            std::erase(visibleList(), self);
        }
        held_ = true;
        heldList().push_back(std::move(self));
    }
    // Every one held for which `stays` holds comes back, in the order they
    // were held; the others are let go of without a report, declined.
    template <class Stays>
    static void putBackHeld(const Stays& stays) {
        auto list = std::move(heldList());
        heldList().clear();
        for (const auto& view : list) {
            auto& held = static_cast<ModalButtonView&>(*view);
            held.held_ = false;
            if (stays(*view)) {
                held.addToVisible();
            } else {
                held.letGoDeclined();
            }
        }
    }
    // Every one held is let go of without a report, declined.
    static void dropHeld() {
        putBackHeld([](const Self&) { return false; });
    }

  protected:
    // Puts this one on its kind's list, unless it is already there.
    void addToVisible() {
        if (visible_) return;
        visible_ = true;
        visibleList().push_back(sharedAs<Self>());
    }
    void removeFromVisible() {
        declined = nullptr;
        visible_ = false;
        std::erase(visibleList(), sharedAs<Self>());
        if (held_) {
            held_ = false;
            std::erase(heldList(), sharedAs<Self>());
        }
    }

    static std::vector<std::shared_ptr<Self>>& visibleList() {
        static std::vector<std::shared_ptr<Self>> list;
        return list;
    }
    static std::vector<std::shared_ptr<Self>>& heldList() {
        static std::vector<std::shared_ptr<Self>> list;
        return list;
    }
    static std::shared_ptr<Self> newestVisible() {
        return visibleList().empty() ? nullptr : visibleList().back();
    }
    // Takes every one off the list without reports (between tests).
    static void resetVisible() {
        auto list = std::move(visibleList());
        visibleList().clear();
        for (const auto& view : list) {
            static_cast<ModalButtonView&>(*view).visible_ = false;
            view->declined = nullptr;
        }
        auto held = std::move(heldList());
        heldList().clear();
        for (const auto& view : held) {
            static_cast<ModalButtonView&>(*view).held_ = false;
            view->declined = nullptr;
        }
    }

    std::vector<std::string> buttons_;

  private:
    void letGoDeclined() {
        if (auto run = std::exchange(declined, nullptr)) run();
    }

    bool visible_ = false;
    bool held_ = false;
};

}  // namespace kit
