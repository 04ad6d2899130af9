#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/scrolledwindow.h>

#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// Keeps the reader's place in a scrolled list of rows that change. A reader at the end stays at the
// end as rows come, grow or go; a reader elsewhere keeps the row at the top of the view where it
// was while the rows are changed, above it as well.
class KavoReadingPlace {
public:
    struct Row {
        std::string key;  // the same for a row built again
        Gtk::Widget* widget = nullptr;
    };
    // The list's rows, top to bottom.
    using Rows = std::function<std::vector<Row>()>;

    // `list` is the scrolled window's child that holds the rows; both outlive this.
    KavoReadingPlace(Gtk::ScrolledWindow& scroller, Gtk::Widget& list, Rows rows);
    KavoReadingPlace(const KavoReadingPlace&) = delete;
    KavoReadingPlace& operator=(const KavoReadingPlace&) = delete;

    // Call before changing the rows: the view is where it was once the list is laid out again.
    void holdPlace();
    // Brings the view to the end, where it stays until the reader scrolls away.
    void followEnd();

private:
    struct Anchor {
        std::string key;
        double offset = 0;  // of the view's top below the row's top
    };

    bool atEnd() const;
    void toEnd();
    void toEndAfterLayout();
    void restoreAnchor();
    std::optional<double> topOf(Gtk::Widget& row) const;

    Gtk::ScrolledWindow& scroller_;
    Gtk::Widget& list_;
    Rows rows_;
    bool followsEnd_ = false;
    std::optional<Anchor> anchor_;
    std::vector<ScopedConnection> connections_;
    ScopedConnection afterLayout_;
    ScopedConnection endAfterLayout_;
};

}  // namespace vorn
