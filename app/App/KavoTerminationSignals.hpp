#pragma once

#include <functional>
#include <vector>

namespace vorn {

// The signals that ask a desktop program to end (SIGTERM at log-out or from a service manager,
// SIGINT from a terminal, SIGHUP when the terminal goes) take the application's own quit path on
// the main loop, so what a quit saves and removes is saved and removed, instead of the process
// dying where it stands. One the program was started with ignored (SIGHUP under nohup, SIGINT in a
// shell's background job) stays ignored. Handled while this lives; afterwards the handled ones take
// their default action again and end the process at once. The quit runs ahead of the loop's other
// work: the iteration it runs in dispatches nothing else, so the loop ends right after it.
class KavoTerminationSignals {
public:
    explicit KavoTerminationSignals(std::function<void()> quit);
    ~KavoTerminationSignals();
    KavoTerminationSignals(const KavoTerminationSignals&) = delete;
    KavoTerminationSignals& operator=(const KavoTerminationSignals&) = delete;

private:
    std::function<void()> quit_;
    std::vector<unsigned> sources_;
};

}  // namespace vorn
