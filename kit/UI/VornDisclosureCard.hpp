#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "kit/Design/VornSymbolSlot.hpp"

#include <functional>
#include <string>

namespace vorn {

// A glass card that folds: a header with a chevron and the title, and content that exists only
// while the card is open. Whether it is open belongs to the caller, who flips it on a click and
// then calls `sync`.
class VornDisclosureCard : public Gtk::Box {
public:
    using MakeContent = std::function<Gtk::Widget*()>;

    VornDisclosureCard(std::string title, std::function<bool()> isExpanded, std::function<void()> toggle,
                       MakeContent makeContent);

    void setTitle(const std::string& title);
    // Builds or drops the content to match the caller's flag.
    void sync();
    Gtk::Button& header() { return header_; }
    Gtk::Widget* content() { return content_; }

private:
    std::function<bool()> isExpanded_;
    MakeContent makeContent_;
    Gtk::Box inner_{Gtk::Orientation::VERTICAL, 0};
    Gtk::Button header_;
    VornSymbolSlot chevron_;
    Gtk::Label title_;
    Gtk::Widget* content_ = nullptr;
};

}  // namespace vorn
