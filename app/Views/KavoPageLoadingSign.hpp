#pragma once

#include <chrono>

#include <gtkmm/box.h>
#include <gtkmm/spinner.h>

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

namespace vorn {

// What the stage shows over a page that has not painted yet: the service's emblem, as the rail
// shows it, and its name, with a spinner once the wait has lasted `spinnerDelay` (a page that
// comes at once shows no spinner at all).
class KavoPageLoadingSign : public Gtk::Box {
public:
    static constexpr std::chrono::milliseconds spinnerDelay{500};

    explicit KavoPageLoadingSign(const KavoServiceInstance& service);

    bool showsSpinner() const { return spinner_.get_spinning() && spinner_.get_opacity() > 0; }

private:
    Gtk::Spinner spinner_;
    ScopedConnection spinnerTimer_;
};

}  // namespace vorn
