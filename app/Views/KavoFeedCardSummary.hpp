#pragma once

#include <optional>
#include <string>

#include <gtkmm/widget.h>
#include <pangomm/layout.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// The upper part of a feed card: the service's logo, name and the time on one line, with a dot
// when unread, then the title on one line and up to three lines of the body. One widget lays out
// each text once for the width it gets: as labels in boxes, a new card shaped every text several
// times over while the window measured it.
class KavoFeedCardSummary : public Gtk::Widget {
public:
    struct Content {
        std::string serviceName;
        VornColor accent;
        std::string time;
        std::string title;
        // Empty for none.
        std::string body;
        // The dot of an unread item, whose title is also bolder; none when read.
        std::optional<VornColor> unreadDot;
    };

    // The card takes `logo` for its life.
    KavoFeedCardSummary(Gtk::Widget& logo, Content content);
    ~KavoFeedCardSummary() override;
    KavoFeedCardSummary(const KavoFeedCardSummary&) = delete;
    KavoFeedCardSummary& operator=(const KavoFeedCardSummary&) = delete;

    // Whether one of its texts reads `text`.
    bool shows(const std::string& text) const;
    const std::string& time() const { return content_.time; }
    // A new relative time as the item ages: only that text is laid out again, and the card keeps
    // its size unless the time's width changed.
    void showTime(const std::string& time);
    // The item read or unread again: the dot comes or goes, and the title's weight follows.
    void showUnreadDot(const std::optional<VornColor>& dot);
    // Its texts in reading order, for screen readers.
    std::string spokenText() const;

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    struct Text {
        Glib::RefPtr<Pango::Layout> layout;
        int width = 0;
        int height = 0;
        // Cut to the room it gets, or else laid out whole on one line while it fits there.
        bool cut = false;
        int wholeWidth = 0;
        bool oneLine = true;
    };
    // Lays the texts out again with the font the style gives now.
    void makeLayouts() const;
    // Lays the texts out when none are, or when the widget's Pango context changed (font,
    // direction, resolution) since they were: a time that changes its width must not shape the
    // title and body again.
    void ensureLayouts() const;
    static void takeSize(Text& text);
    // Lays a cut text out to `width`, or whole while it fits.
    static void fit(Text& text, int width);
    // Fits the texts to the card's width, to be drawn.
    void fitTo(int width) const;
    // The first line's parts that keep their widths: the logo, the time, the dot and the spaces.
    int fixedWidth() const;
    int nameWidthFor(int width) const;
    int logoSide() const;
    int firstLineHeight() const;
    int heightFor(int width) const;
    void appendText(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Text& text, int x, int y, int slotWidth,
                    int slotHeight, const VornColor& colour) const;

    Gtk::Widget* logo_;
    Content content_;
    // The widget's own Pango context, which GTK keeps to the style's font and the direction; the
    // measures lay their texts out in it.
    const Glib::RefPtr<Pango::Context> pangoContext_;
    mutable Text name_;
    mutable Text time_;
    mutable Text title_;
    mutable Text body_;
    mutable guint layoutsContextSerial_ = 0;
};

}  // namespace vorn
