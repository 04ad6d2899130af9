#pragma once

#include <gtkmm/box.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// The frame of a feed card: a column of the card's parts on a rounded ground with a thin edge, both
// drawn by the card as plain fills. A CSS background with rounded corners is drawn under a rounded
// clip, which GTK's cairo renderer pays for with a mask on every frame that draws the card.
class KavoFeedCard : public Gtk::Box {
public:
    KavoFeedCard(const VornColor& ground, const VornColor& edge);
    ~KavoFeedCard() override;
    KavoFeedCard(const KavoFeedCard&) = delete;
    KavoFeedCard& operator=(const KavoFeedCard&) = delete;

    // Draws the card in other colours, as when its item is read.
    void paint(const VornColor& ground, const VornColor& edge);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    static constexpr int partSpacing = 6;
    static constexpr float edgeWidth = 1;
    static constexpr float cornerRadius = 11;
    // The padding around the parts, with the edge in it: the padding of the class kavo-feed-card.
    static constexpr float inset = 10 + edgeWidth;

    GdkRGBA ground_;
    GdkRGBA edge_;
};

}  // namespace vorn
