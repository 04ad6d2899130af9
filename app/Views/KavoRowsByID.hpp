#pragma once

#include <map>
#include <vector>

#include <gtkmm/box.h>

#include "app/Views/KavoViewKit.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// The rows of a box kept one per identifier, so a row stays in its place while its item is listed:
// its controllers, a press or drag on it and the scrolled place around it survive the item's
// changes, and only a new item builds a row.
template <typename Row>
class KavoRowsByID {
public:
    explicit KavoRowsByID(Gtk::Box& box) : box_(box) {}

    // Lists a row per item in the items' order and has `update` show the item on it: the row an
    // item's identifier had stays and moves to its place, `make` builds the row of a new one, and the
    // rows of identifiers no longer listed leave. An identifier listed twice has one row, at its first place.
    template <typename Item, typename IdOf, typename Make, typename Update>
    void show(const std::vector<Item>& items, IdOf&& idOf, Make&& make, Update&& update) {
        std::map<VornUUID, Row*> kept;
        std::vector<Row*> ordered;
        std::vector<VornUUID> orderedIDs;
        for (const auto& item : items) {
            const VornUUID& id = idOf(item);
            if (kept.contains(id)) continue;
            auto existing = rows_.extract(id);
            Row* row = existing ? existing.mapped() : make(id);
            update(*row, item);
            kept.emplace(id, row);
            ordered.push_back(row);
            orderedIDs.push_back(id);
        }
        for (auto& [id, gone] : rows_) box_.remove(*gone);
        Gtk::Widget* previous = nullptr;
        for (auto* row : ordered) {
            KavoViewKit::placeAfter(box_, *row, previous);
            previous = row;
        }
        rows_ = std::move(kept);
        ordered_ = std::move(ordered);
        orderedIDs_ = std::move(orderedIDs);
    }

    // The row of `id`; null when it has none.
    Row* find(const VornUUID& id) const {
        const auto found = rows_.find(id);
        return found == rows_.end() ? nullptr : found->second;
    }
    // The rows in the order listed.
    const std::vector<Row*>& rows() const { return ordered_; }
    // Their identifiers, in the same order.
    const std::vector<VornUUID>& ids() const { return orderedIDs_; }

private:
    Gtk::Box& box_;
    std::map<VornUUID, Row*> rows_;
    std::vector<Row*> ordered_;
    std::vector<VornUUID> orderedIDs_;
};

}  // namespace vorn
