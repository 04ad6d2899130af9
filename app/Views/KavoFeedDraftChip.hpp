#pragma once

#include <string>

#include <gtkmm/button.h>
#include <pangomm/layout.h>

#include "kit/Design/VornColor.hpp"

namespace vorn {

// The Draft with AI button of a feed card: a pill with the sparkles symbol before the words, drawn
// by the button itself. As a box holding a symbol and a label it was four widgets on every new card,
// each styled, measured and drawn on its own. It stays a button, so it keeps the button's role,
// keyboard activation and focus ring; screen readers get the words as its name.
class KavoFeedDraftChip : public Gtk::Button {
public:
    KavoFeedDraftChip(std::string words, const VornColor& accent);
    ~KavoFeedDraftChip() override;
    KavoFeedDraftChip(const KavoFeedDraftChip&) = delete;
    KavoFeedDraftChip& operator=(const KavoFeedDraftChip&) = delete;

    const std::string& words() const { return words_; }

    // The words shaped for one font and direction, and their size in pixels.
    struct ShapedWords {
        Glib::RefPtr<Pango::Layout> layout;
        int width = 0;
        int height = 0;
    };

protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    // Looks the words up again for the font the style gives now; chips showing the same words in the
    // same font share one layout, so a new card shapes no text for its chip.
    void shapeWords() const;
    int contentHeight() const;

    std::string words_;
    VornColor accent_;
    mutable const ShapedWords* shaped_ = nullptr;
};

}  // namespace vorn
