/*
 * Checks at compile time that only the owning class can write a published value, and at run time
 * that each real change signals once, with the new value.
 */
#include "app/ViewModels/Published.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

class Counter {
public:
    // Naming Counter as the owner is what lets set() and append() write here, although the member
    // is public.
    OwnedPublished<int, Counter> count{0};
    void set(int value) { count.set(value); }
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
    // Raises 3 to 4. "editing" is logged before "4", so the signal waits until the edit is over;
    // the set(4) after it changes nothing and stays silent.
    counter.append(log);
    counter.set(4);
    EXPECT_EQ(log, (std::vector<std::string>{"3", "editing", "4"}));
    EXPECT_EQ(readOnly.get(), 4);
}

}  // namespace
}  // namespace vorn
