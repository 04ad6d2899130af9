#include <gtest/gtest.h>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/window.h>

#include "app/Views/KavoWebStageContainer.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/WindowScreenshot.hpp"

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

namespace {

// Draws like a page laid out for another size, as a web view does until the engine has drawn
// it anew for its place.
class PageDrawnLarger : public Gtk::Widget {
protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override {
        const GdkRGBA red{1, 0, 0, 1};
        const graphene_rect_t larger = GRAPHENE_RECT_INIT(0, 0, 400, 300);
        gtk_snapshot_append_color(snapshot->gobj(), &red, &larger);
    }
};

}  // namespace

TEST_F(KavoWebStageContainerTest, APageDrawnLargerThanItsPlaceStaysInsideTheStage) {
    Gtk::Window window;
    window.set_default_size(200, 80);
    Gtk::Box row(Gtk::Orientation::HORIZONTAL);
    row.set_homogeneous(true);
    KavoWebStageContainer container;
    Gtk::Box neighbour;  // the drawer beside the stage
    row.append(container);
    row.append(neighbour);
    window.set_child(row);
    PageDrawnLarger page;
    container.display(raw(page));
    window.present();
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return neighbour.get_width() > 0 && window.get_mapped(); }));

    const test::WidgetPixels pixels(row);
    ASSERT_GT(pixels.width(), 0);
    EXPECT_EQ(pixels.at(container.get_width() / 2.0, 40), 0xFFFF0000u);  // cairo's ARGB
    EXPECT_NE(pixels.at(container.get_width() + neighbour.get_width() / 2.0, 40), 0xFFFF0000u);
    container.display(nullptr);
    window.destroy();
}
