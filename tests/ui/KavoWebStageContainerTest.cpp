#include <gtest/gtest.h>

#include <gtkmm/label.h>

#include "app/Views/KavoWebStageContainer.hpp"

using namespace vorn;

// Plain labels stand in for web views: mounting only moves widgets between parents, and the
// labels (like the pool's web views) are owned elsewhere.
using KavoWebStageContainerTest = ::testing::Test;

namespace {
GtkWidget* raw(Gtk::Widget& widget) { return widget.gobj(); }
}  // namespace

TEST_F(KavoWebStageContainerTest, MountsOnceUnmountsOnNothingAndNeverOwnsThePage) {
    Gtk::Label first("first");
    {
        KavoWebStageContainer container;
        container.display(raw(first));
        container.display(raw(first));
        EXPECT_EQ(first.get_parent(), &container);
        EXPECT_EQ(container.get_first_child(), &first);
        EXPECT_EQ(container.get_last_child(), &first);

        container.display(nullptr);
        EXPECT_EQ(first.get_parent(), nullptr);
        EXPECT_EQ(container.mountedWebView(), nullptr);
        container.display(raw(first));
    }
    // The container let go of the page when it went; the page lives on with its owner.
    EXPECT_EQ(first.get_parent(), nullptr);
}

TEST_F(KavoWebStageContainerTest, SwappingPagesBetweenTwoContainersShowsEachInItsNewPlace) {
    Gtk::Label left("left");
    Gtk::Label right("right");
    KavoWebStageContainer primary;
    KavoWebStageContainer secondary;
    primary.display(raw(left));
    secondary.display(raw(right));

    primary.display(raw(right));
    secondary.display(raw(left));
    EXPECT_EQ(right.get_parent(), &primary);
    EXPECT_EQ(left.get_parent(), &secondary);

    // Asking again with the same pages changes nothing.
    primary.display(raw(right));
    secondary.display(raw(left));
    EXPECT_EQ(right.get_parent(), &primary);
    EXPECT_EQ(left.get_parent(), &secondary);
}

TEST_F(KavoWebStageContainerTest, APageTornDownByItsOwnerLeavesTheContainerEmpty) {
    KavoWebStageContainer container;
    {
        Gtk::Label transient("transient");
        container.display(raw(transient));
        transient.unparent();  // what the owner does when it tears the page down
    }
    EXPECT_EQ(container.mountedWebView(), nullptr);
    EXPECT_EQ(container.get_first_child(), nullptr);
}
