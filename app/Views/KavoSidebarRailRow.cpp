/*
 * Draws one service's rail button from a `Look` value. `update` first tries `updateTextsInPlace`,
 * which touches just the texts and the corner mark of the existing widgets; for a larger
 * difference it builds a new child with `compactAvatarTile` or `expandedServiceRow`. These
 * builders leave pointers to the changeable widgets in the members, and later in-place updates go
 * through those pointers, so they must match the child now shown.
 */
#include "app/Views/KavoSidebarRailRow.hpp"

#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include "app/Views/KavoServiceLogoView.hpp"
#include "app/Views/KavoViewKit.hpp"
#include "kit/Design/VornButtonStyles.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornSingleNodeBin.hpp"
#include "kit/Design/VornTooltip.hpp"

namespace vorn {
namespace {

using P = KavoSidebarRailPresentation;

// An outlined dot; `state` names its colour.
Gtk::Widget* lifecycleDot(const char* state) {
    auto* circle = Gtk::make_managed<Gtk::Box>();
    circle->set_halign(Gtk::Align::CENTER);
    circle->set_valign(Gtk::Align::CENTER);
    circle->add_css_class("kavo-rail-dot");
    circle->add_css_class("kavo-rail-lifecycle-dot");
    circle->add_css_class(state);
    return circle;
}

}  // namespace

KavoSidebarRailRow::KavoSidebarRailRow(const VornUUID& serviceID) : serviceID_(serviceID) {
    VornPlainButtonStyle::apply(*this);
}

void KavoSidebarRailRow::update(const Look& look) {
    if (look_ == look) return;
    if (!updateTextsInPlace(look)) {
        // Cleared before the builders run, since a builder sets just the pointers for widgets it
        // makes. Going from wide to compact, `statusLabel_` and `shortcutHint_` stay null; left
        // alone, they would point into the tree that `set_child` releases.
        cornerMark_ = nullptr;
        statusLabel_ = nullptr;
        shortcutHint_ = nullptr;
        set_child(look.compact ? *compactAvatarTile(look) : *expandedServiceRow(look));
    }
    VornTooltip::set(*this, look.tooltipText);
    // Stored last, because `updateTextsInPlace` compares `look` with the one shown before.
    look_ = look;
}

void KavoSidebarRailRow::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    vornSnapshotChildrenAsOneNode(*this, snapshot);
}

// Copies the new look, puts the old values back in the four fields that need no rebuild, and
// compares. If the count goes from "3" to "4" and nothing else differs, the copy equals `look_`
// and the row keeps its widgets; if `isSelected` differs too, the result is false and the caller
// rebuilds. A changeable field added to the row must be copied back here as well to avoid a
// rebuild. The tooltip is set by `update` in both cases.
bool KavoSidebarRailRow::updateTextsInPlace(const Look& look) {
    if (!look_) return false;
    Look sameTexts = look;
    sameTexts.cornerMark = look_->cornerMark;
    sameTexts.countText = look_->countText;
    sameTexts.statusLabel = look_->statusLabel;
    sameTexts.tooltipText = look_->tooltipText;
    if (sameTexts != *look_) return false;
    showCornerMark(look);
    // A compact row shows no status.
    if (statusLabel_ && look.statusLabel != look_->statusLabel) statusLabel_->set_text(look.statusLabel);
    return true;
}

KavoRailCornerMark* KavoSidebarRailRow::cornerMark(const Look& look) {
    // The mark is given its layout, pill style and accent at construction, so a change in one of
    // these has to go through a rebuild.
    cornerMark_ = Gtk::make_managed<KavoRailCornerMark>(look.compact, look.pillStyle, look.service.accentHex);
    return cornerMark_;
}

// Dereferences `cornerMark_`, so a builder must call `cornerMark` first. A wide row must also have
// set `shortcutHint_` by then, or the hint would stay visible beside a mark.
void KavoSidebarRailRow::showCornerMark(const Look& look) {
    cornerMark_->show(look.cornerMark, look.countText);
    if (look.compact) return;
    // A wide row gives its texts the room of a mark it does not show.
    cornerMark_->set_visible(look.cornerMark != P::CornerMark::none);
    // The hint and the mark take turns: a wide row shows one or the other.
    if (shortcutHint_) shortcutHint_->set_visible(look.cornerMark == P::CornerMark::none);
}

Gtk::Widget* KavoSidebarRailRow::compactAvatarTile(const Look& look) {
    const auto& service = look.service;
    const auto accent = VornColor::fromHex(service.accentHex, 1);
    auto* tile = Gtk::make_managed<Gtk::Overlay>();
    tile->set_hexpand(true);

    auto* avatar = Gtk::make_managed<Gtk::Overlay>();
    avatar->set_halign(Gtk::Align::CENTER);
    auto* frame = Gtk::make_managed<Gtk::Box>();
    frame->set_size_request(44, 44);
    frame->add_css_class("kavo-rail-avatar-frame");
    if (look.resident) frame->add_css_class("resident");
    if (look.isSelected) {
        frame->add_css_class("selected");
        KavoViewKit::fill(*frame, accent.withOpacity(0.22), accent);
    }
    avatar->set_child(*frame);
    auto* logo = Gtk::make_managed<KavoServiceLogoView>(service.templateID, service.urlString, service.accentHex,
                                                        service.symbolName, 34, look.sleeping);
    logo->set_halign(Gtk::Align::CENTER);
    logo->set_valign(Gtk::Align::CENTER);
    avatar->add_overlay(*logo);
    if (auto* mark = lifecycleBadgeDot(look)) {
        mark->set_halign(Gtk::Align::START);
        mark->set_valign(Gtk::Align::END);
        avatar->add_overlay(*mark);
    }
    tile->set_child(*avatar);
    tile->add_overlay(*cornerMark(look));
    showCornerMark(look);
    return tile;
}

Gtk::Widget* KavoSidebarRailRow::expandedServiceRow(const Look& look) {
    const auto& service = look.service;
    const auto accent = VornColor::fromHex(service.accentHex, 1);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    row->add_css_class("kavo-rail-row");
    if (look.isSelected) {
        row->add_css_class("selected");
        VornComputedStyle::set(*row, {{"border-color", accent.withOpacity(0.7).css()}});
    }
    auto* logoStack = Gtk::make_managed<Gtk::Overlay>();
    logoStack->set_child(*Gtk::make_managed<KavoServiceLogoView>(
        service.templateID, service.urlString, service.accentHex, service.symbolName, 30, look.sleeping));
    if (auto* mark = lifecycleBadgeDot(look)) {
        mark->set_halign(Gtk::Align::END);
        mark->set_valign(Gtk::Align::END);
        logoStack->add_overlay(*mark);
    }
    row->append(*logoStack);

    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 1);
    texts->set_hexpand(true);
    auto* name = KavoViewKit::label(service.name, "kavo-rail-name");
    if (look.isSelected) name->add_css_class("selected");
    name->set_xalign(0);
    name->set_ellipsize(Pango::EllipsizeMode::END);
    auto* status = KavoViewKit::label(look.statusLabel, "kavo-rail-status");
    statusLabel_ = status;
    status->set_xalign(0);
    status->set_ellipsize(Pango::EllipsizeMode::END);
    texts->append(*name);
    texts->append(*status);
    row->append(*texts);

    row->append(*cornerMark(look));
    if (look.shortcutLabel) {
        // The keys as the interface language names them: words, not in the code face.
        auto* label = KavoViewKit::label(*look.shortcutLabel, "kavo-rail-shortcut");
        shortcutHint_ = label;
        row->append(*label);
    }
    showCornerMark(look);
    return row;
}

// Returns an unplaced mark, or null when there is nothing to show. The caller aligns it: bottom
// start in a compact tile, bottom end on a wide row's logo.
Gtk::Widget* KavoSidebarRailRow::lifecycleBadgeDot(const Look& look) {
    auto symbolMark = [](const char* symbol, double size, const char* state) {
        auto* image = KavoViewKit::symbol(symbol, size, "kavo-rail-lifecycle-mark");
        image->add_css_class(state);
        return image;
    };
    switch (look.lifecycleMark) {
        case P::LifecycleMark::muted:
            return symbolMark("speaker.slash.fill", 7.5, "muted");
        case P::LifecycleMark::sleeping:
            return symbolMark("moon.fill", 7, "sleeping");
        case P::LifecycleMark::residentKeepAwake:
            return lifecycleDot("keep-awake");
        case P::LifecycleMark::resident:
            return lifecycleDot("resident");
        case P::LifecycleMark::none:
            return nullptr;
    }
    // Covers a value that matches no case, so the function returns on every path.
    return nullptr;
}

}  // namespace vorn
