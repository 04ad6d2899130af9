#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Views/KavoNewestOnTopRows.hpp"
#include "support/unit/MainLoopWait.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

constexpr int spacing = 6;

// A focusable row of a given height (above a button's own) holding a start and an end label side by side.
class Row : public Gtk::Button {
public:
    Row(std::string name, int height) : name(std::move(name)) {
        set_size_request(-1, height);
        line_.append(start);
        end.set_hexpand(true);
        end.set_halign(Gtk::Align::END);
        line_.append(end);
        set_child(line_);
    }
    std::string name;
    Gtk::Label start{"start"};
    Gtk::Label end{"end"};

private:
    Gtk::Box line_{Gtk::Orientation::HORIZONTAL, 0};
};

// Rows in a scrolled window of a given height, placed as `placeBelow` is told.
class KavoNewestOnTopRowsTest : public ::testing::Test {
protected:
    void show(int viewHeight) {
        scroll.set_policy(Gtk::PolicyType::NEVER, Gtk::PolicyType::AUTOMATIC);
        scroll.set_child(list);
        list.followScrolling(scroll.get_vadjustment());
        window.set_child(scroll);
        window.set_default_size(200, viewHeight);
        window.present();
        ASSERT_TRUE(iterateMainContextUntil([&] { return list.get_height() > 0; }));
    }
    Row& add(const std::string& name, Row* above, int height = 40) {
        rows.push_back(std::make_unique<Row>(name, height));
        list.placeBelow(*rows.back(), above);
        return *rows.back();
    }
    std::vector<std::string> namesFromTop() {
        std::vector<std::string> names;
        for (auto* row : list.rowsFromTop()) names.push_back(dynamic_cast<Row&>(*row).name);
        return names;
    }
    // Settles the layout and checks that the rows stand from the top down in `rowsFromTop` order,
    // each as high as it asked and `spacing` apart, across the list's whole width.
    void expectStackedFromTheTop() {
        ASSERT_TRUE(iterateMainContextUntil(afterFrames(window, 2)));
        int y = 0;
        for (auto* row : list.rowsFromTop()) {
            const auto place = row->get_allocation();
            EXPECT_EQ(place.get_y(), y) << dynamic_cast<Row&>(*row).name;
            EXPECT_EQ(place.get_x(), 0);
            EXPECT_EQ(place.get_width(), list.get_width());
            int width = 0, height = 0;
            row->get_size_request(width, height);
            EXPECT_EQ(place.get_height(), height);
            y += place.get_height() + spacing;
        }
        EXPECT_EQ(list.get_height(), std::max(y - spacing, scroll.get_height()));
    }
    Row* focusedRow() {
        for (auto& row : rows)
            if (row->has_focus()) return row.get();
        return nullptr;
    }
    void TearDown() override {
        Gtk::Widget::set_default_direction(Gtk::TextDirection::LTR);
        window.unset_child();
        scroll.unset_child();
    }

    Gtk::Window window;
    Gtk::ScrolledWindow scroll;
    KavoNewestOnTopRows list{spacing};
    std::vector<std::unique_ptr<Row>> rows;
};

// Rows put on top, below a given row and moved: the screen and the keyboard both go from the top
// down, in either text direction, the contents of each row mirrored in right-to-left text.
TEST_F(KavoNewestOnTopRowsTest, RowsStandAndTakeTheFocusInTheOrderPlacedFromTheTop) {
    show(600);
    auto& oldest = add("oldest", nullptr);
    auto& newer = add("newer", nullptr, 70);
    add("newest", nullptr);
    EXPECT_EQ(namesFromTop(), (std::vector<std::string>{"newest", "newer", "oldest"}));
    expectStackedFromTheTop();

    // Below a row in the middle, at the bottom, and a row moved from the bottom to the top.
    add("middle", &newer, 50);
    add("bottom", &oldest);
    list.placeBelow(*rows.back(), nullptr);
    EXPECT_EQ(namesFromTop(), (std::vector<std::string>{"bottom", "newest", "newer", "middle", "oldest"}));
    expectStackedFromTheTop();
    // Placing a row where it is changes nothing.
    list.placeBelow(newer, rows[2].get());
    EXPECT_EQ(namesFromTop(), (std::vector<std::string>{"bottom", "newest", "newer", "middle", "oldest"}));

    for (const auto direction : {Gtk::TextDirection::LTR, Gtk::TextDirection::RTL}) {
        Gtk::Widget::set_default_direction(direction);
        expectStackedFromTheTop();
        for (auto& row : rows) {
            const bool startOnTheLeft = row->start.get_allocation().get_x() < row->end.get_allocation().get_x();
            EXPECT_EQ(startOnTheLeft, direction == Gtk::TextDirection::LTR) << row->name;
        }
        // Tab from the top row visits every row downwards; Shift+Tab comes back up.
        ASSERT_TRUE(list.rowsFromTop().front()->grab_focus());
        std::vector<std::string> down{focusedRow()->name};
        while (down.size() < rows.size() && window.child_focus(Gtk::DirectionType::TAB_FORWARD) && focusedRow())
            down.push_back(focusedRow()->name);
        EXPECT_EQ(down, namesFromTop());
        ASSERT_TRUE(window.child_focus(Gtk::DirectionType::TAB_BACKWARD));
        ASSERT_TRUE(focusedRow());
        EXPECT_EQ(focusedRow()->name, namesFromTop()[rows.size() - 2]);
    }

    list.remove(newer);
    EXPECT_EQ(namesFromTop(), (std::vector<std::string>{"bottom", "newest", "middle", "oldest"}));
    expectStackedFromTheTop();
}

}  // namespace
