#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <gtkmm/scrolledwindow.h>

#include "kit/Utilities/ScopedConnection.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// Keeps the row a reader is at where it is on screen while rows come and go: the row under the pointer
// while it is over the list, else the first row in view. Taken before a change, the row's place is
// restored through the scroll value once the list is laid out with the change, before it is drawn.
// Should the row leave, the first still listed of those below it takes its place; with none, the list
// shows its top, the newest. The view never shows more empty room below the rows than it did before:
// a list too short to scroll that far, as a short one is, gets room below its rows for the place,
// within what was empty and going as the user scrolls back up; a list that lost the rows below the
// held one scrolls to its last row, which moves the held row down as little as it can.
class KavoScrollAnchor {
public:
    // Finds a row by its item's identifier, before and after a change; null when it has none.
    using RowOf = std::function<Gtk::Widget*(const VornUUID&)>;

    // `list` is the scrolled window's content, which holds the rows; its size request is the anchor's.
    KavoScrollAnchor(Gtk::ScrolledWindow& scroller, Gtk::Widget& list, RowOf rowOf);
    KavoScrollAnchor(const KavoScrollAnchor&) = delete;
    KavoScrollAnchor& operator=(const KavoScrollAnchor&) = delete;

    // Before a change of the rows, listed by identifier from the top: while the pointer is over the
    // list or the list is scrolled away from its top, holds the reader's row through the change; else
    // nothing is held, and what comes on top shows. Several changes before the next frame keep the row
    // found at the first.
    void keepThroughChange(const std::vector<VornUUID>& rowsFromTop);
    // Holds nothing through the change to come.
    void drop();
    bool holding() const { return held_.has_value(); }

private:
    void hold(const std::vector<VornUUID>& rowsFromTop);
    void restore();
    // Where the lowest row ends, with the list's margin below it, in the scrolled content.
    double rowsEnd() const;
    void fitRoomTo(double value);
    void fitRoomToScroll();
    void releaseRoom();

    Gtk::ScrolledWindow& scroller_;
    Gtk::Widget& list_;
    RowOf rowOf_;
    // Where the pointer is over the list, in the scrolled window's coordinates; none while elsewhere.
    std::optional<double> pointerY_;
    // What the view showed before the change: the scroll value, where the held row was in the list,
    // the empty room below the rows, and the held row with the rows below it, from the top.
    struct Held {
        double value = 0;
        double y = 0;
        double emptyBelow = 0;
        std::vector<VornUUID> rows;
    };
    std::optional<Held> held_;
    // Whether the list is given a height of its own beyond its rows'.
    bool roomy_ = false;
    ScopedConnection afterLayout_;
    // The scrolled window's, which may outlive the anchor.
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
