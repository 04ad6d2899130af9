/*
 * Shows the downloads in flight from two published values, the list of downloads and the language.
 * Either signal runs the same update(), which reads both values afresh and rebuilds the texts and
 * the bar, so no earlier state has to be kept in step. Both values are held by reference and must
 * outlive the strip.
 */
#include "app/Views/KavoDownloadsStrip.hpp"

#include <algorithm>
#include <cmath>

#include "app/Views/KavoViewKit.hpp"
#include "kit/Localization/VornNumberFormat.hpp"
#include "kit/Localization/VornText.hpp"
#include "kit/Utilities/VornByteFormatter.hpp"

namespace vorn {

KavoDownloadsStrip::KavoDownloadsStrip(const Published<std::vector<KavoDownloadProgress>>& downloads,
                                       const Published<VornLanguage>& language)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 10), downloads_(downloads), language_(language) {
    add_css_class("kavo-downloads-strip");
    append(*KavoViewKit::symbol("arrow.down.circle.fill", 13, "vorn-accent"));
    title_.add_css_class("kavo-downloads-title");
    title_.set_ellipsize(Pango::EllipsizeMode::MIDDLE);
    title_.set_max_width_chars(48);
    title_.set_xalign(0);
    title_.set_hexpand(true);
    amount_.add_css_class("kavo-downloads-amount");
    titleRow_.append(title_);
    titleRow_.append(amount_);
    bar_.add_css_class("kavo-downloads-bar");
    texts_.append(titleRow_);
    texts_.append(bar_);
    texts_.set_hexpand(true);
    append(texts_);
    downloadsChanged_ = downloads_.signalChanged().connect([this](const auto&) { update(); });
    languageChanged_ = language_.signalChanged().connect([this](const auto&) { update(); });
    // The signals report later changes only, so the first state is drawn here.
    update();
}

void KavoDownloadsStrip::update() {
    const auto& downloads = downloads_.get();
    set_visible(!downloads.empty());
    if (downloads.empty()) return;
    const auto language = language_.get();
    if (downloads.size() == 1) {
        const auto& name = downloads.front().fileName;
        title_.set_text(vornText("Downloading " + name, name + " indiriliyor", language));
    } else {
        title_.set_text(
            vornCountText("{0} file(s) downloading", "{0} dosya indiriliyor", {downloads.size()}, language));
    }
    std::uint64_t received = 0;
    std::uint64_t expected = 0;
    // One download without a size is enough to clear this, since the summed sizes would then give
    // too high a share.
    bool sized = true;
    for (const auto& download : downloads) {
        received += download.receivedBytes;
        expected += download.expectedBytes;
        sized = sized && download.expectedBytes > 0;
    }
    if (!sized) {
        // Each report of a download without a size is a step further: the bar shows that it moves.
        amount_.set_text(VornByteFormatter::format(static_cast<std::int64_t>(received), language));
        bar_.pulse();
        return;
    }
    // Every size is above zero here, so the division is sound. The min keeps the share at 1 when
    // more arrives than was announced.
    const auto share = static_cast<double>(std::min(received, expected)) / static_cast<double>(expected);
    // Rounded down: 150 of 400 bytes is a share of 0.375 and shows 37.
    amount_.set_text(VornNumberFormat::of(language).percent(std::floor(share * 100)));
    bar_.set_fraction(share);
}

}  // namespace vorn
