#pragma once

// Counts the Pango layouts made in one Pango context, such as a widget's own, from its making on:
// shaping a text anew takes a new layout, while a kept layout given new text does not.

#include <pango/pango.h>

#include <algorithm>
#include <vector>

namespace vorn::test {

class PangoLayoutsMade {
public:
    explicit PangoLayoutsMade(PangoContext* context) : context_(context) {
        auto* layouts = G_OBJECT_CLASS(g_type_class_ref(PANGO_TYPE_LAYOUT));
        original() = layouts->constructed;
        layouts->constructed = &noteMade;
    }
    ~PangoLayoutsMade() {
        auto* layouts = G_OBJECT_CLASS(g_type_class_peek(PANGO_TYPE_LAYOUT));
        layouts->constructed = original();
        g_type_class_unref(layouts);
        for (auto* layout : made()) g_object_unref(layout);
        made().clear();
    }
    PangoLayoutsMade(const PangoLayoutsMade&) = delete;
    PangoLayoutsMade& operator=(const PangoLayoutsMade&) = delete;

    // The layouts made in the context so far; each is kept, since its context is given after it is made.
    int count() const {
        return static_cast<int>(std::count_if(made().begin(), made().end(), [this](PangoLayout* layout) {
            return pango_layout_get_context(layout) == context_;
        }));
    }

private:
    using Constructed = void (*)(GObject*);
    static Constructed& original() {
        static Constructed constructed = nullptr;
        return constructed;
    }
    static std::vector<PangoLayout*>& made() {
        static std::vector<PangoLayout*> layouts;
        return layouts;
    }
    static void noteMade(GObject* layout) {
        if (original()) original()(layout);
        made().push_back(PANGO_LAYOUT(g_object_ref(layout)));
    }

    PangoContext* context_;
};

}  // namespace vorn::test
