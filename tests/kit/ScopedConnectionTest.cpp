/*
 * A ScopedConnection ties a signal handler to the lifetime of its holder. These tests count
 * handler calls to show when the connection ends: on destruction, reassignment or disconnect, but
 * not on a move.
 */
#include <gtest/gtest.h>

#include <vector>

#include <sigc++/signal.h>

#include "kit/Utilities/ScopedConnection.hpp"

using namespace vorn;

TEST(ScopedConnection, EndsWithItsHolderOrWhenAnotherTakesItsPlace) {
    sigc::signal<void()> signal;
    int first = 0, second = 0;
    {
        ScopedConnection held = signal.connect([&] { ++first; });
        signal.emit();
        held = signal.connect([&] { ++second; });  // the first connection ends here
        signal.emit();
    }
    signal.emit();  // and the second with its holder
    // Three emissions are made: the first reaches one handler, the second its replacement, and the
    // third neither.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(ScopedConnection, AMoveHandsTheConnectionOnWithoutEndingIt) {
    sigc::signal<void()> signal;
    int calls = 0;
    std::vector<ScopedConnection> held;
    for (int i = 0; i < 20; ++i) held.push_back(signal.connect([&] { ++calls; }));  // growing moves them
    ScopedConnection moved(std::move(held.front()));
    EXPECT_FALSE(held.front().connected());
    signal.emit();
    EXPECT_EQ(calls, 20);
    // Clearing ends the nineteen connections still in the vector, so the next emission adds only
    // one call to the 20.
    held.clear();
    signal.emit();
    EXPECT_EQ(calls, 21);  // only the moved one is left
    moved.disconnect();
    EXPECT_FALSE(moved.connected());
}
