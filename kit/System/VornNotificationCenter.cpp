/*
 * Keeps a list of named observers behind one mutex and calls those whose name matches a post.
 * Registering gives the entry an id held by an Observation, whose cancellation or destruction
 * removes the entry with that id. A post copies the matching observers under the lock and runs
 * them after releasing it, in order of registration.
 */
#include "kit/System/VornNotificationCenter.hpp"

#include <algorithm>
#include <utility>

namespace vorn {

VornNotificationCenter::Observation::Observation(Observation&& other) noexcept
    : center_(std::exchange(other.center_, nullptr)), id_(other.id_) {}

VornNotificationCenter::Observation& VornNotificationCenter::Observation::operator=(Observation&& other) noexcept {
    if (this != &other) {
        cancel();
        center_ = std::exchange(other.center_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

void VornNotificationCenter::Observation::cancel() {
    if (auto* center = std::exchange(center_, nullptr)) center->remove(id_);
}

VornNotificationCenter& VornNotificationCenter::defaultCenter() {
    static auto* center = new VornNotificationCenter();  // lives for the process
    return *center;
}

VornNotificationCenter::Observation VornNotificationCenter::addObserver(std::string name, Observer observer) {
    std::lock_guard guard(lock_);
    const auto id = nextId_++;
    entries_.push_back({id, std::move(name), std::make_shared<Observer>(std::move(observer))});
    return Observation(this, id);
}

void VornNotificationCenter::post(std::string_view name, const std::any& object) {
    // Shared pointers keep each callable alive through the calls, so an observer may add, cancel
    // or post without deadlock. One cancelled after this copy was made is still called.
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard guard(lock_);
        for (const auto& entry : entries_)
            if (entry.name == name) matching.push_back(entry.observer);
    }
    for (const auto& observer : matching) (*observer)(object);
}

void VornNotificationCenter::remove(std::uint64_t id) {
    std::lock_guard guard(lock_);
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace vorn
