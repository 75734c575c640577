#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kit {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// The target-action list shared by controls and gesture recognisers.
//
// A target is held weakly: an action whose target is gone is skipped (and
// forgotten). Actions run in the order they were added. An action is a member
// function of the target taking nothing, or the sender as a pointer, a
// reference or a shared pointer of the sender's class or a subclass of it;
// a sender of another class reaches a pointer action as nullptr and skips a
// reference or shared-pointer action. Adding the same target and action again
// only adds the new events to the first entry, as on the phone platform.
template <class Sender>
class TargetActionList {
  public:
    // Identity of an action: its type and the bytes of the member pointer.
    struct ActionKey {
        const std::type_info* type = nullptr;
        std::string bytes;
        bool operator==(const ActionKey& other) const {
            return type != nullptr && other.type != nullptr && *type == *other.type && bytes == other.bytes;
        }
    };

    template <class M>
    static ActionKey keyOf(M action) {
        ActionKey key{&typeid(M), std::string(sizeof(M), '\0')};
        std::memcpy(key.bytes.data(), &action, sizeof(M));
        return key;
    }

    // The address that identifies an object whatever base it is seen through.
    template <class T>
    static const void* identity(const T* object) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const void*>(object);
        } else {
            return object;
        }
    }

    template <class T, class C, class R, class... P>
    void add(const std::shared_ptr<T>& target, R (C::*action)(P...), unsigned events) {
        static_assert(std::is_base_of_v<C, T>, "the action must be a member of the target's class");
        static_assert(sizeof...(P) <= 1, "an action takes nothing or the sender");
        if (!target || events == 0) return;
        const void* id = identity(target.get());
        const ActionKey key = keyOf(action);
        for (auto& entry : entries_) {
            if (entry.target == id && entry.action == key && !entry.target_.expired()) {
                entry.events |= events;
                return;
            }
        }
        std::weak_ptr<T> weak = target;
        Entry entry;
        entry.target = id;
        entry.target_ = std::weak_ptr<const void>(target);
        entry.action = key;
        entry.events = events;
        entry.invoke = [weak, action](Sender& sender) {
            auto strong = weak.lock();
            if (!strong) return;
            if constexpr (sizeof...(P) == 0) {
                ((*strong).*action)();
            } else {
                callWithSender<P...>(*strong, action, sender);
            }
        };
        entries_.push_back(std::move(entry));
    }

    // A callback that lives as long as the list (no target to outlive).
    void add(std::function<void(Sender&)> callback, unsigned events) {
        if (!callback || events == 0) return;
        Entry entry;
        entry.events = events;
        entry.untargeted = true;
        entry.invoke = std::move(callback);
        entries_.push_back(std::move(entry));
    }

    // Removes the target's actions for `events`; a null target stands for every
    // target (and every callback).
    void remove(const void* target, unsigned events) { removeWhere(target, nullptr, events); }
    template <class M>
    void remove(const void* target, M action, unsigned events) {
        const ActionKey key = keyOf(action);
        removeWhere(target, &key, events);
    }

    // Runs every live action registered for any of `events`, in the order added.
    void send(Sender& sender, unsigned events) {
        std::erase_if(entries_, [](const Entry& e) { return !e.untargeted && e.target_.expired(); });
        // Copy: an action may add or remove actions while the list runs.
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) {
            if ((entry.events & events) == 0) continue;
            if (!entry.untargeted && entry.target_.expired()) continue;
            entry.invoke(sender);
        }
    }

    bool has(unsigned events) const {
        for (const auto& entry : entries_) {
            if ((entry.events & events) != 0 && (entry.untargeted || !entry.target_.expired())) return true;
        }
        return false;
    }
    // The live targets, in the order added (callbacks excluded).
    std::vector<const void*> targets() const {
        std::vector<const void*> result;
        for (const auto& entry : entries_) {
            if (entry.untargeted || entry.target_.expired()) continue;
            if (std::find(result.begin(), result.end(), entry.target) == result.end())
                result.push_back(entry.target);
        }
        return result;
    }
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        const void* target = nullptr;
        std::weak_ptr<const void> target_;
        ActionKey action;
        unsigned events = 0;
        bool untargeted = false;
        std::function<void(Sender&)> invoke;
    };

    template <class P, class T, class M>
    static void callWithSender(T& target, M action, Sender& sender) {
        using Bare = std::remove_cvref_t<P>;
        if constexpr (std::is_pointer_v<Bare>) {
            using S = std::remove_cv_t<std::remove_pointer_t<Bare>>;
            (target.*action)(dynamic_cast<S*>(&sender));
        } else if constexpr (IsSharedPtr<Bare>::value) {
            using S = typename Bare::element_type;
            auto typed = std::dynamic_pointer_cast<S>(sender.weak_from_this().lock());
            if (typed) (target.*action)(typed);
        } else {
            static_assert(std::is_lvalue_reference_v<P>,
                          "the sender is passed by pointer, reference or shared_ptr");
            using S = std::remove_cvref_t<P>;
            if (auto* typed = dynamic_cast<S*>(&sender)) (target.*action)(*typed);
        }
    }

    void removeWhere(const void* target, const ActionKey* action, unsigned events) {
        for (auto& entry : entries_) {
            if (target != nullptr && (entry.untargeted || entry.target != target)) continue;
            if (action != nullptr && !(entry.action == *action)) continue;
            entry.events &= ~events;
        }
        std::erase_if(entries_, [](const Entry& e) { return e.events == 0; });
    }

    std::vector<Entry> entries_;
};

}  // namespace kit
