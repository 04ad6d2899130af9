#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace vorn {

class VornAppLogger;

// Where the main loop, a GObject signal or D-Bus calls into our code through C frames, no C++
// exception may unwind: it would end the process. The barrier runs the callback, logs whatever
// escapes it once, under a category naming the kind of callback, and lets the loop go on.
class ExceptionBarrier {
public:
    // The log for escaped exceptions; without one (the default) they go to standard error.
    // The application sets its logger once at start-up, before the loop runs.
    static void setLogger(VornAppLogger* logger);

    // Runs `fn`; an exception escaping it is logged and swallowed.
    template <typename Fn>
    requires std::is_void_v<std::invoke_result_t<Fn&>>
    static void run(std::string_view category, Fn&& fn) noexcept {
        try {
            fn();
        } catch (...) {
            reportCurrentException(category);
        }
    }

    // Runs `fn` and gives its result; when an exception escapes, logs it and gives `fallback`.
    template <typename R, typename Fn>
    static R run(std::string_view category, R fallback, Fn&& fn) noexcept {
        try {
            return fn();
        } catch (...) {
            reportCurrentException(category);
            return fallback;
        }
    }

    // Logs the exception being handled; only inside a catch block (or a handler called from one).
    static void reportCurrentException(std::string_view category) noexcept;

    // The category of a guarded C callback, spelled as a string literal in the template argument.
    template <std::size_t N>
    struct Category {
        constexpr Category(const char (&text)[N]) { std::copy_n(text, N, name); }
        char name[N];
    };

    template <Category category, auto callback>
    struct Guarded;
    template <Category category, typename Lambda, typename CallOperator>
    struct GuardedLambda;

    // `callback` as a C function of the same signature behind the barrier, for g_signal_connect
    // and the other C registrations: G_CALLBACK((ExceptionBarrier::guarded<"webview", &f>)).
    // A callback that returns a value gives the zero value when it throws (FALSE, nullptr).
    template <Category category, auto callback>
    static constexpr auto guarded = &Guarded<category, callback>::call;

    // The same for a lambda without captures, written where it is registered.
    template <Category category, typename Lambda>
    static constexpr auto guardedLambda(Lambda) {
        return &GuardedLambda<category, Lambda, decltype(&Lambda::operator())>::call;
    }

private:
    template <typename R, typename Fn>
    static R runGivingZero(std::string_view category, Fn&& fn) noexcept {
        if constexpr (std::is_void_v<R>)
            run(category, fn);
        else
            return run(category, R{}, fn);
    }
};

template <ExceptionBarrier::Category category, typename R, typename... Args, R (*callback)(Args...)>
struct ExceptionBarrier::Guarded<category, callback> {
    static R call(Args... args) noexcept {
        return runGivingZero<R>(category.name, [&] { return callback(args...); });
    }
};

template <ExceptionBarrier::Category category, typename Lambda, typename R, typename... Args>
struct ExceptionBarrier::GuardedLambda<category, Lambda, R (Lambda::*)(Args...) const> {
    static_assert(std::is_empty_v<Lambda>, "a C callback cannot carry captures");
    static R call(Args... args) noexcept {
        return runGivingZero<R>(category.name, [&] { return Lambda{}(args...); });
    }
};

}  // namespace vorn
