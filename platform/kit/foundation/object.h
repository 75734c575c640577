#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace kit {

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args);

// Base of every reference-counted platform object: views, controllers, clients.
// Owners hold std::shared_ptr; delegates and observers hold std::weak_ptr.
//
// kit::make is the only way to make one. Every class below Object stays
// abstract until make wraps it in a class of its own, so std::make_shared,
// new, a local and a member held by value do not compile: each would skip the
// init hook, and the object would run without the views or settings it sets up.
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

    // The class kit::make was asked for. typeid of the object names the
    // wrapper make builds around it, so code that needs the exact class (a
    // dump naming it, a check that two objects are of one class) asks this.
    const std::type_info& madeType() const { return typeGivenToMake(Door{}); }

  private:
    // Only Object and the wrapper can name it, so no other class can override
    // the hook below and make itself constructible without kit::make.
    struct Door {
        explicit Door() = default;
    };
    virtual const std::type_info& typeGivenToMake(Door) const = 0;

    template <class T>
    class Made;

    template <class T, class... Args>
    friend std::shared_ptr<T> make(Args&&... args);
};

// The one concrete class for each T, built by kit::make alone.
template <class T>
class Object::Made final : public T {
  public:
    using T::T;

  private:
    const std::type_info& typeGivenToMake(Object::Door) const override { return typeid(T); }
};

template <class T>
concept HasInitHook = requires(T& t) {
    t.init();
};

// Constructs T and then runs its init hook, so that virtual calls made while
// setting up (a screen building its views, a client taking its settings)
// reach the most derived type, as they would on the phone platform.
// A class that is no kit::Object (a plain record some screens keep) is made
// as it is, its init hook run all the same.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    std::shared_ptr<T> object;
    if constexpr (std::is_base_of_v<Object, T>) {
        object = std::make_shared<Object::Made<T>>(std::forward<Args>(args)...);
    } else {
        object = std::make_shared<T>(std::forward<Args>(args)...);
    }
    if constexpr (HasInitHook<T>) {
        object->init();
    }
    return object;
}

// Whether object was made as exactly T, not as a class derived from it.
template <class T>
bool madeAsExactly(const Object& object) {
    return object.madeType() == typeid(T);
}

}  // namespace kit
