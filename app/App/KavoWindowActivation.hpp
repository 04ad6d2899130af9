#pragma once

#include <functional>
#include <map>
#include <memory>

#include <gtkmm/window.h>

#include "app/Interfaces/KavoAppActivation.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// The application counts as active while its main window has the focus. The window joins
// later than the view model, so observers are kept until it is attached.
class KavoWindowActivation final : public KavoAppActivation, public std::enable_shared_from_this<KavoWindowActivation> {
public:
    ~KavoWindowActivation() override;

    void attach(Gtk::Window& window);

    bool isActive() const override;
    std::unique_ptr<KavoObservation> observe(std::function<void(bool active)> handler) override;

private:
    class Observation;
    void notify();

    Gtk::Window* window_ = nullptr;
    ScopedConnection activeConnection_;
    bool lastActive_ = false;
    std::map<int, std::function<void(bool)>> handlers_;
    int nextHandler_ = 0;
};

}  // namespace vorn
