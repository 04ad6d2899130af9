#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// In-process notifications by name. Posting calls the observers synchronously on the posting
// thread, outside the center's lock; observers that touch UI state hop to the main loop themselves.
class VornNotificationCenter {
public:
    using Observer = std::function<void(const std::any& object)>;

    // Keeps an observer registered; destroying it or calling cancel() removes it.
    class Observation {
    public:
        Observation() = default;
        Observation(Observation&& other) noexcept;
        Observation& operator=(Observation&& other) noexcept;
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;
        ~Observation() { cancel(); }
        void cancel();
        bool active() const { return center_ != nullptr; }

    private:
        friend class VornNotificationCenter;
        Observation(VornNotificationCenter* center, std::uint64_t id) : center_(center), id_(id) {}
        VornNotificationCenter* center_ = nullptr;
        std::uint64_t id_ = 0;
    };

    static VornNotificationCenter& defaultCenter();

    [[nodiscard]] Observation addObserver(std::string name, Observer observer);
    void post(std::string_view name, const std::any& object = {});

private:
    struct Entry {
        std::uint64_t id;
        std::string name;
        std::shared_ptr<Observer> observer;
    };
    void remove(std::uint64_t id);

    std::mutex lock_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace vorn
