#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

// Cross-process broadcasts between the suite's programs: a session-bus signal that carries a
// notification name and, for a few notifications, one text as its object. Without a session bus
// nothing is sent and nothing is said.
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
    static void post(std::string_view notificationName, std::string_view object);

    // Calls `handler` on the calling thread's main context for every post of `notificationName`,
    // from any sender, after the delivery itself has returned.
    [[nodiscard]] static Observation observe(std::string_view notificationName, std::function<void()> handler);
    // As `observe`, handing over the post's object (none when it carried none).
    [[nodiscard]] static Observation observeWithObject(std::string_view notificationName,
                                                       std::function<void(std::optional<std::string>)> handler);

    // True when a session bus is known to this process (its address or the per-user socket).
    static bool sessionBusAvailable();
};

}  // namespace vorn
