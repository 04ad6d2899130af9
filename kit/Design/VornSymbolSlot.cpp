#include "kit/Design/VornSymbolSlot.hpp"

namespace vorn {

VornSymbolSlot::VornSymbolSlot() : Gtk::Box(Gtk::Orientation::VERTICAL, 0) {
    // The symbol takes the slot's height and is drawn at its middle; the slot itself asks no row for more.
    symbol_.set_vexpand(true);
    set_vexpand(false);
    append(symbol_);
}

}  // namespace vorn
