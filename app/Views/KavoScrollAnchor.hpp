#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <gtkmm/scrolledwindow.h>

#include "kit/Utilities/ScopedConnection.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// Keeps the row a reader is at where it is on screen while rows come and go above it: the row under
// the pointer while it is over the list, else the first row in view. Taken before a change, the row's
// place is restored through the scroll value once the list is laid out with the change, before it is
// drawn. A list too short to scroll that far, as a short one is, gets room below its rows for it,
// never more than the place scrolled to needs: it goes as the user scrolls back up.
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
    void makeRoomFor(double value);
    void fitRoomToScroll();
    void releaseRoom();

    Gtk::ScrolledWindow& scroller_;
    Gtk::Widget& list_;
    RowOf rowOf_;
    // Where the pointer is over the list, in the scrolled window's coordinates; none while elsewhere.
    std::optional<double> pointerY_;
    struct RowPlace {
        VornUUID id;
        double y = 0;
    };
    // The scroll value before the change, the held row and, should it leave, the rows above it, nearest
    // first, each where it was in the list.
    struct Held {
        double value = 0;
        std::vector<RowPlace> rows;
    };
    std::optional<Held> held_;
    // Whether the list is given a height of its own beyond its rows'.
    bool roomy_ = false;
    ScopedConnection afterLayout_;
    // The scrolled window's, which may outlive the anchor.
    std::vector<ScopedConnection> connections_;
};

}  // namespace vorn
