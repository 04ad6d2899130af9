#include <gtest/gtest.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/window.h>

#include "app/Views/KavoInViewRowsBox.hpp"
#include "support/unit/MainLoopWait.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// A row of fixed size (40 pixels along the box) that counts how often it is drawn.
class CountingRow : public Gtk::Widget {
public:
    explicit CountingRow(Gtk::Orientation along = Gtk::Orientation::VERTICAL) {
        if (along == Gtk::Orientation::VERTICAL)
            set_size_request(100, 40);
        else
            set_size_request(40, 20);
    }
    int draws = 0;

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override {
        ++draws;
        const GdkRGBA grey{0.5f, 0.5f, 0.5f, 1.0f};
        const graphene_rect_t area{{0, 0}, {static_cast<float>(get_width()), static_cast<float>(get_height())}};
        gtk_snapshot_append_color(snapshot->gobj(), &grey, &area);
    }
};

}  // namespace

// 30 rows of 40 pixels in a view 200 pixels high: the rows in view are drawn, those below are
// not until they are scrolled into view, and a taller view draws the rows it gains.
TEST(KavoInViewRowsBox, DrawsTheRowsInViewAndThoseThatScrollOrGrowIntoIt) {
    Gtk::Window window;
    Gtk::ScrolledWindow scroll;
    KavoInViewRowsBox box(0);
    std::vector<std::unique_ptr<CountingRow>> rows;
    for (int i = 0; i < 30; ++i) {
        rows.push_back(std::make_unique<CountingRow>());
        box.append(*rows.back());
    }
    scroll.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
    scroll.set_child(box);
    box.followScrolling(scroll.get_vadjustment());
    window.set_child(scroll);
    window.set_default_size(120, 200);
    window.present();
    ASSERT_TRUE(iterateMainContextUntil([&] { return rows[4]->draws > 0; }));
    EXPECT_GT(rows[0]->draws, 0);
    for (int i = 6; i < 30; ++i) EXPECT_EQ(rows[i]->draws, 0) << "row " << i;

    auto adjustment = scroll.get_vadjustment();
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    ASSERT_TRUE(iterateMainContextUntil([&] { return rows[29]->draws > 0; }));
    EXPECT_EQ(rows[15]->draws, 0);

    adjustment->set_value(0);
    window.set_default_size(120, 800);
    ASSERT_TRUE(iterateMainContextUntil([&] { return rows[15]->draws > 0; }));

    window.unset_child();
    scroll.unset_child();
    for (auto& row : rows) box.remove(*row);
}

// 30 columns of 40 pixels in a view 200 pixels wide, laid out from the right in right-to-left
// text: the columns in view are drawn, those at the other end once scrolled to.
TEST(KavoInViewRowsBox, SidewaysInRightToLeftTextDrawsTheColumnsInViewFromTheRight) {
    Gtk::Window window;
    Gtk::ScrolledWindow scroll;
    KavoInViewRowsBox box(0, Gtk::Orientation::HORIZONTAL);
    std::vector<std::unique_ptr<CountingRow>> columns;
    for (int i = 0; i < 30; ++i) {
        columns.push_back(std::make_unique<CountingRow>(Gtk::Orientation::HORIZONTAL));
        box.append(*columns.back());
    }
    scroll.set_policy(Gtk::PolicyType::AUTOMATIC, Gtk::PolicyType::NEVER);
    scroll.set_child(box);
    box.followScrolling(scroll.get_hadjustment());
    window.set_child(scroll);
    window.set_direction(Gtk::TextDirection::RTL);
    scroll.set_direction(Gtk::TextDirection::RTL);
    box.set_direction(Gtk::TextDirection::RTL);
    window.set_default_size(200, 60);
    window.present();
    // The scrolled window opens at the box's left end, where the last columns lie.
    ASSERT_TRUE(iterateMainContextUntil([&] { return columns[29]->draws > 0 && columns[25]->draws > 0; }));
    for (int i = 0; i < 24; ++i) EXPECT_EQ(columns[i]->draws, 0) << "column " << i;

    auto adjustment = scroll.get_hadjustment();
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
    ASSERT_TRUE(iterateMainContextUntil([&] { return columns[0]->draws > 0 && columns[4]->draws > 0; }));
    EXPECT_EQ(columns[15]->draws, 0);

    window.unset_child();
    scroll.unset_child();
    for (auto& column : columns) box.remove(*column);
}
