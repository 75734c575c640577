/*
 * Delivers named notifications synchronously to the handlers registered under that name. All calls
 * work on one list of shared entries, which a delivery copies before it starts, so handlers may
 * change the list freely. Removal therefore takes two steps: an entry is marked, which a running
 * delivery sees through its copy, and then dropped from the list.
 */
#include "kit/foundation/notification_center.h"

#include <algorithm>

namespace kit {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const std::weak_ptr<const void>& observer, const std::string& name,
                                     Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->observer = observer;
    // The raw address stays comparable after the observer has expired, when lock() gives only
    // null, so removal still works from the observer's own destructor.
    entry->key = observer.lock().get();
    entry->name = name;
    entry->handler = std::move(handler);
    entries_.push_back(std::move(entry));
}

void NotificationCenter::removeObserver(const void* observer) {
    for (auto& entry : entries_) {
        if (entry->key == observer) entry->removed = true;
    }
    std::erase_if(entries_, [](const auto& entry) { return entry->removed; });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    for (auto& entry : entries_) {
        if (entry->key == observer && entry->name == name) entry->removed = true;
    }
    std::erase_if(entries_, [](const auto& entry) { return entry->removed; });
}

void NotificationCenter::post(const std::string& name, std::any object, Json userInfo) {
    post(Notification{name, std::move(object), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    if (logging_) log_.push_back(notification);
    // A handler may add or remove observers; deliver to a snapshot and honour
    // removals made meanwhile.
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        if (entry->removed || entry->name != notification.name) continue;
        // The strong reference keeps the observer alive until its handler returns, even if the
        // handler releases the last other owner.
        auto alive = entry->observer.lock();
        if (!alive) {
            entry->removed = true;
            continue;
        }
        entry->handler(notification);
    }
    // This also drops expired observers of other names, which the loop passed over.
    std::erase_if(entries_, [](const auto& entry) { return entry->removed || entry->observer.expired(); });
}

std::vector<std::string> NotificationCenter::postedNames() const {
    std::vector<std::string> names;
    for (const auto& note : log_) names.push_back(note.name);
    return names;
}

void NotificationCenter::reset() {
    // A delivery under way holds its own snapshot: mark the entries so it stops.
    for (auto& entry : entries_) entry->removed = true;
    entries_.clear();
    log_.clear();
}

}  // namespace kit
