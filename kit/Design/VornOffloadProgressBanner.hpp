#pragma once

#include <cstdint>
#include <functional>

#include <gtkmm/box.h>

#include "kit/Design/VornColor.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/BrevikOffloadLiveProgress.hpp"

namespace vorn {

// The progress of a memory offload run that the Brevik sibling reports: a header with the state,
// step, phase, sizes, share and a cancel or dismiss button; a bar; the detail; and, in the regular
// form, the run's four fixed steps. Built anew for each record.
class VornOffloadProgressBanner : public Gtk::Box {
public:
    VornOffloadProgressBanner(const BrevikOffloadLiveProgress& progress, VornLanguage language, bool compact,
                              std::function<void()> onCancel, std::function<void()> onDismiss);

    // Success once complete, else by the pressure word ("critical", "warning"), else violet.
    static VornColor accentColor(const BrevikOffloadLiveProgress& progress);
    // The share in percent, halves away from zero; 0 when it is not a finite number.
    static std::int64_t percentage(double fractionCompleted);

    enum class StepState { pending, active, done, doneWhileActive };
    static StepState stepState(const BrevikOffloadLiveProgress& progress, int step);

private:
    Gtk::Widget* header(const BrevikOffloadLiveProgress& progress, VornLanguage language, bool compact,
                        std::function<void()> onCancel, std::function<void()> onDismiss);
    Gtk::Widget* stepPills(const BrevikOffloadLiveProgress& progress, VornLanguage language);
};

}  // namespace vorn
