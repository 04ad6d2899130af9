#pragma once

namespace vorn {

// While a popover is open, the widgets that hold it show no tooltips: a control's tooltip would
// otherwise open over its own list or menu and hide the first entries. Covers every popover of
// the process (dropdowns, menu buttons, context menus), whoever made it.
class VornPopoverTooltips {
public:
    // Once per process, after GTK has started; later calls do nothing.
    static void install();
};

}  // namespace vorn
