#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vorn {

// Cross-process broadcasts between the suite's programs: a session-bus signal that carries only
// a notification name. Without a session bus nothing is sent and nothing is said.
class VornSuiteBusSignal {
public:
    static constexpr const char* interfaceName = "com.quillmere.suite";
    static constexpr const char* memberName = "Notify";
    static constexpr const char* objectPath = "/com/quillmere/suite";

    // Keeps a listener registered; destroying it or calling cancel() stops the deliveries.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&&) noexcept;
        Observation& operator=(Observation&&) noexcept;
        ~Observation();
        void cancel();
        bool active() const { return static_cast<bool>(registration_); }

        struct Registration;

    private:
        friend class VornSuiteBusSignal;
        explicit Observation(std::unique_ptr<Registration> registration);
        std::unique_ptr<Registration> registration_;
    };

    // Sends the name to every listener of this user and waits until the bus has it, so that a
    // program may exit right after.
    static void post(std::string_view notificationName);

    // Calls `handler` on the calling thread's main context for every post of `notificationName`,
    // from any sender, after the delivery itself has returned.
    [[nodiscard]] static Observation observe(std::string_view notificationName, std::function<void()> handler);

    // True when a session bus is known to this process (its address or the per-user socket).
    static bool sessionBusAvailable();
};

}  // namespace vorn
