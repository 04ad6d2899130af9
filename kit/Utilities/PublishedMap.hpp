#pragma once

#include <sigc++/signal.h>

#include <map>
#include <utility>
#include <vector>

namespace vorn {

// A published map that tells its readers which keys changed, so a view showing one entry redoes
// that entry alone. Read-only like Published; only its owner changes it (see OwnedPublishedMap).
template <typename Key, typename Value>
class PublishedMap {
public:
    using Map = std::map<Key, Value>;

    PublishedMap(const PublishedMap&) = delete;
    PublishedMap& operator=(const PublishedMap&) = delete;

    const Map& get() const { return entries_; }
    operator const Map&() const { return entries_; }

    // Once per change, with the keys that were added, changed or removed, in key order.
    sigc::signal<void(const std::vector<Key>&)>& signalChanged() const { return changed_; }

protected:
    PublishedMap() = default;
    ~PublishedMap() = default;

    // An equal value emits nothing.
    void assignEntry(const Key& key, Value value) {
        const auto [entry, added] = entries_.try_emplace(key, value);
        if (!added) {
            if (entry->second == value) return;
            entry->second = std::move(value);
        }
        changed_.emit(std::vector<Key>{key});
    }

    void assignAll(Map fresh) {
        auto changed = changedKeys(entries_, fresh);
        entries_ = std::move(fresh);
        if (!changed.empty()) changed_.emit(changed);
    }

private:
    // Both maps are sorted by key: one merging pass finds every difference.
    static std::vector<Key> changedKeys(const Map& before, const Map& after) {
        std::vector<Key> keys;
        auto old = before.begin();
        auto now = after.begin();
        const auto comesFirst = before.key_comp();
        while (old != before.end() || now != after.end()) {
            if (now == after.end() || (old != before.end() && comesFirst(old->first, now->first))) {
                keys.push_back((old++)->first);
            } else if (old == before.end() || comesFirst(now->first, old->first)) {
                keys.push_back((now++)->first);
            } else {
                if (!(old->second == now->second)) keys.push_back(now->first);
                ++old;
                ++now;
            }
        }
        return keys;
    }

    Map entries_;
    mutable sigc::signal<void(const std::vector<Key>&)> changed_;
};

// The map as its owner holds it: only `Owner` can change it.
template <typename Key, typename Value, typename Owner>
class OwnedPublishedMap final : public PublishedMap<Key, Value> {
public:
    OwnedPublishedMap() = default;

private:
    friend Owner;
    using Map = typename PublishedMap<Key, Value>::Map;

    void set(const Key& key, Value value) { this->assignEntry(key, std::move(value)); }

    // Edits a copy and emits once with every key the edit touched, for changes to many entries.
    template <typename Edit>
    void modify(Edit&& edit) {
        Map copy = this->get();
        std::forward<Edit>(edit)(copy);
        this->assignAll(std::move(copy));
    }
};

}  // namespace vorn
