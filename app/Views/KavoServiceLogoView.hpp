#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtkmm/widget.h>

#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

class KavoFaviconLoader;

// The square logo of one service, clipped to a rounded square and dimmed on request: the drawn
// artwork of a built-in template, or else the site's favicon (or the fallback symbol until one is
// had) on a tint of the accent colour.
class KavoServiceLogoView : public Gtk::Widget {
public:
    KavoServiceLogoView(std::string templateID, std::string urlString, std::uint32_t accentHex,
                        std::string fallbackSymbol, double size, bool dimmed);

    // The twenty built-in template ids (any letter case); "custom" is not one of them.
    static bool hasBuiltInArtwork(const std::string& templateID);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    void measure_vfunc(Gtk::Orientation orientation, int for_size, int& minimum, int& natural, int& minimum_baseline,
                       int& natural_baseline) const override;

private:
    void snapshotFallback(const Glib::RefPtr<Gtk::Snapshot>& snapshot, float side);

    std::string templateID_;
    std::string urlString_;
    std::uint32_t accentHex_;
    std::string fallbackSymbol_;
    double size_;
    bool dimmed_;
    bool builtInArtwork_;
    std::shared_ptr<KavoFaviconLoader> faviconLoader_;
    ScopedConnection imageConnection_;
};

}  // namespace vorn
