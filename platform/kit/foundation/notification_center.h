#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/json.h"

namespace kit {

struct Notification {
    std::string name;
    // The posting object or a value that travels with the notification (a user
    // name as std::string, a controller as std::shared_ptr<...>); empty when none.
    std::any object;
    Json userInfo;
};

// Broadcasts by name. Observers are held weakly: one that is gone is skipped
// and forgotten. Delivery is synchronous, in registration order.
class NotificationCenter {
  public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // The handler runs only while `observer` lives.
    void addObserver(const std::weak_ptr<const void>& observer, const std::string& name, Handler handler);
    template <class T>
    void addObserver(const std::shared_ptr<T>& observer, const std::string& name,
                     void (T::*method)(const Notification&)) {
        std::weak_ptr<T> weak = observer;
        addObserver(std::weak_ptr<const void>(observer), name, [weak, method](const Notification& note) {
            if (auto strong = weak.lock()) ((*strong).*method)(note);
        });
    }
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);

    void post(const std::string& name, std::any object = {}, Json userInfo = Json());
    void post(const Notification& notification);

    // Test log: every notification posted since the last clearLog(), kept only
    // while logging is on (the test environment turns it on; the application
    // never does, so the log cannot grow without bound there).
    void setLogging(bool on) { logging_ = on; }
    const std::vector<Notification>& posted() const { return log_; }
    std::vector<std::string> postedNames() const;
    void clearLog() { log_.clear(); }
    // Drops every observer and the log (between tests).
    void reset();

  private:
    struct Entry {
        std::weak_ptr<const void> observer;
        const void* key;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<Notification> log_;
    bool logging_ = false;
};

}  // namespace kit
