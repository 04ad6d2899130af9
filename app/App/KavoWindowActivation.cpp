/*
 * Passes the main window's focus changes on to registered handlers. attach binds the window,
 * observe stores a handler under a fresh key and returns the object that removes it on
 * destruction, and notify calls the handlers when the state differs from the last one seen.
 */
#include "app/App/KavoWindowActivation.hpp"

namespace vorn {

class KavoWindowActivation::Observation final : public KavoObservation {
public:
    Observation(std::weak_ptr<KavoWindowActivation> owner, int key) : owner_(std::move(owner)), key_(key) {}
    ~Observation() override {
        // The weak pointer lets an observation outlive its owner; there is then nothing left to
        // erase.
        if (auto owner = owner_.lock()) owner->handlers_.erase(key_);
    }

private:
    std::weak_ptr<KavoWindowActivation> owner_;
    int key_;
};

KavoWindowActivation::~KavoWindowActivation() = default;

void KavoWindowActivation::attach(Gtk::Window& window) {
    window_ = &window;
    // Recorded without calling the handlers, so they hear only of changes after this point.
    lastActive_ = window.is_active();
    activeConnection_.disconnect();
    activeConnection_ = window.property_is_active().signal_changed().connect([this] { notify(); });
}

bool KavoWindowActivation::isActive() const { return window_ && window_->is_active(); }

std::unique_ptr<KavoObservation> KavoWindowActivation::observe(std::function<void(bool active)> handler) {
    const int key = nextHandler_++;
    handlers_.emplace(key, std::move(handler));
    // weak_from_this is empty unless a shared pointer owns this object, and the handler would then
    // not be removed.
    return std::make_unique<Observation>(weak_from_this(), key);
}

void KavoWindowActivation::notify() {
    const bool active = isActive();
    if (active == lastActive_) return;
    lastActive_ = active;
    // Handlers may end their own observation while being called.
    const auto handlers = handlers_;
    for (const auto& [key, handler] : handlers) handler(active);
}

}  // namespace vorn
