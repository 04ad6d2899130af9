/*
 * An observable value and an observable map are tested here for two promises: they signal only
 * when the content really differs, and only the owning class can write to them. The owner is named
 * as the last template argument, and outside code sees the read-only base type, through which it
 * can still read and connect. The value's signal carries the new value, and the map's signal
 * carries the keys that differ after an edit.
 */
#include "kit/Utilities/Published.hpp"
#include "kit/Utilities/PublishedMap.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

class Counter {
public:
    OwnedPublished<int, Counter> count{0};
    void set(int value) { count.set(value); }
    // The log entry is made inside the edit, so its place in the log shows that listeners run
    // after the edit and not during it.
    void append(std::vector<std::string>& log) {
        count.modify([&](int& value) {
            log.push_back("editing");
            ++value;
        });
    }
};

// Only the owner reaches the setters; readers, even with the owned type, cannot.
template <typename P>
concept writableFromOutside = requires(P& property) {
    // The setter is probed inside a requires expression, so an inaccessible member makes the
    // concept false instead of breaking the build.
    property.set(1);
};
static_assert(!writableFromOutside<OwnedPublished<int, Counter>>);
static_assert(!writableFromOutside<const Published<int>>);

TEST(Published, EmitsOncePerRealChangeWithTheNewValue) {
    Counter counter;
    const Published<int>& readOnly = counter.count;
    std::vector<std::string> log;
    readOnly.signalChanged().connect([&](int value) { log.push_back(std::to_string(value)); });
    counter.set(3);
    counter.set(3);
    counter.append(log);
    counter.set(4);
    // The second set(3) is silent, the edit takes 3 to 4 and emits once, and the final set(4)
    // finds 4 already there.
    EXPECT_EQ(log, (std::vector<std::string>{"3", "editing", "4"}));
    EXPECT_EQ(readOnly.get(), 4);
}

class Scores {
public:
    OwnedPublishedMap<std::string, int, Scores> scores;
    void set(const std::string& name, int score) { scores.set(name, score); }
    template <typename Edit>
    void edit(Edit&& edit) {
        scores.modify(std::forward<Edit>(edit));
    }
};

template <typename P>
concept mapWritableFromOutside = requires(P& property) {
    property.set("a", 1);
};
static_assert(!mapWritableFromOutside<OwnedPublishedMap<std::string, int, Scores>>);

TEST(PublishedMap, NamesTheKeysThatChangedOncePerChange) {
    Scores scores;
    const PublishedMap<std::string, int>& readOnly = scores.scores;
    std::vector<std::vector<std::string>> emitted;
    readOnly.signalChanged().connect([&](const std::vector<std::string>& keys) { emitted.push_back(keys); });

    scores.set("b", 1);
    scores.set("b", 1);  // equal: nothing
    scores.set("b", 2);
    // The map goes from {b:2} to {a:1, b:2, c:3}. One signal names a and c together, and b is left
    // out because its value is the same.
    scores.edit([](auto& map) {
        map["a"] = 1;  // added
        map["b"] = 2;  // unchanged
        map["c"] = 3;  // added
    });
    // Removed, changed and added keys arrive in one sorted list. The new d counts as a change even
    // though 0 is also the default int.
    scores.edit([](auto& map) {
        map.erase("a");  // removed
        map["c"] = 4;    // changed
        map["d"] = 0;    // added after the last old key
    });
    scores.edit([](auto& map) { map["d"] = 0; });  // nothing changed: nothing emitted

    using Keys = std::vector<std::string>;
    EXPECT_EQ(emitted, (std::vector<Keys>{{"b"}, {"b"}, {"a", "c"}, {"a", "c", "d"}}));
    EXPECT_EQ(readOnly.get(), (std::map<std::string, int>{{"b", 2}, {"c", 4}, {"d", 0}}));
}

}  // namespace
}  // namespace vorn
