#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace kit {

// Base of every reference-counted platform object: views, controllers, clients.
// Owners hold std::shared_ptr; delegates and observers hold std::weak_ptr.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // This object as a shared pointer of its own (derived) type.
    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::weak_ptr<T> weakAs() {
        return sharedAs<T>();
    }
};

template <class T>
concept HasInitHook = requires(T& t) {
    t.init();
};

// Constructs T and then runs its init hook, so that virtual calls made while
// setting up (a screen building its views, a client taking its settings)
// reach the most derived type, as they would on the phone platform.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    if constexpr (HasInitHook<T>) {
        object->init();
    }
    return object;
}

}  // namespace kit
