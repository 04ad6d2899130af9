#pragma once

#include <optional>
#include <string>

#include <gtkmm/widget.h>
#include <pangomm/layout.h>

#include "app/ViewState/KavoSidebarRailPresentation.hpp"
#include "kit/Design/VornColor.hpp"

namespace vorn {

// The mark at a rail row's trailing end: an unread count pill, an activity dot or nothing. It is
// built with the row and stays, so a count that appears, changes or goes away is only drawn
// again: rebuilding the row or a new size makes the whole window lay out again. A compact row's
// mark keeps the size of the widest pill and draws in its trailing corner; a wide row's mark is
// as large as what it shows, so a row without a count leaves its texts the room.
class KavoRailCornerMark : public Gtk::Widget {
public:
    using Mark = KavoSidebarRailPresentation::CornerMark;

    KavoRailCornerMark(bool compact, const KavoSidebarRailPresentation::PillStyle& pillStyle, std::uint32_t accentHex);

    // The outline of the marks drawn over a row's tile.
    static constexpr VornColor outline = VornColor::fromHex(0x07202B, 1);

    // Draws `mark`; a count pill shows `countText`.
    void show(Mark mark, const std::optional<std::string>& countText);
    // The count the pill shows; empty without a pill.
    const std::string& countText() const { return countText_; }

protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    // The size the mark asks for, in the font the style gives.
    Size wantedSize() const;
    Size pillSize(const Glib::RefPtr<Pango::Layout>& text) const;
    int dotSize() const { return compact_ ? 9 : 8; }
    void appendPill(const Glib::RefPtr<Gtk::Snapshot>& snapshot) const;
    void appendDot(const Glib::RefPtr<Gtk::Snapshot>& snapshot) const;

    bool compact_;
    VornColor pillFill_;
    VornColor accent_;
    Mark mark_ = Mark::none;
    std::string countText_;
    // The widget's own Pango context, which GTK keeps to the style's font and the direction; the
    // measures lay their texts out in it.
    const Glib::RefPtr<Pango::Context> pangoContext_;
    // The count, laid out again at every measure: a new style may bring another font.
    mutable Glib::RefPtr<Pango::Layout> layout_;
    // A compact mark's size, that of the widest pill, taken at every measure with the layout.
    mutable Size compactSize_;
};

}  // namespace vorn
