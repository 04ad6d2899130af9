#pragma once

namespace vorn {

// A reference to a part that is never missing: the part given, or until one is, a stand-in that does
// nothing, so its user never asks whether it has one.
template <typename Part>
class KavoStandInRef {
public:
    // Implicit, so that a designated initialiser names the part itself: `.pages = runtime`.
    constexpr KavoStandInRef(Part& part) : part_(&part) {}

    Part* operator->() const { return part_; }
    Part& operator*() const { return *part_; }
    bool operator==(const KavoStandInRef&) const = default;

private:
    Part* part_;
};

}  // namespace vorn
