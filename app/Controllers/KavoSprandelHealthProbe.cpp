/*
 * Runs a blocking HTTP request on a detached thread and posts the result back to the main loop.
 * The thread works on copies of the port and a shared completion, so it does not need the probe
 * object to stay alive.
 */
#include "app/Controllers/KavoSprandelHealthProbe.hpp"

#include "kit/System/MainThread.hpp"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <thread>

namespace vorn {
namespace {

size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

bool probe(int port) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    std::string body;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/api/health";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Bypasses any proxy set in the environment, which could not reach this machine's loopback
    // address.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 1500L);
    // Keeps libcurl from using signals for timeouts, which is unsafe off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    long status = 0;
    const bool answered = curl_easy_perform(curl) == CURLE_OK &&
                          curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK;
    curl_easy_cleanup(curl);
    if (!answered || status != 200) return false;
    const auto json = nlohmann::json::parse(body, nullptr, false);
    // value() throws on anything but an object, so the type is tested first. Text that fails to
    // parse is no object either, and a missing "ok" or a number 1 does not equal true.
    return json.is_object() && json.value("ok", nlohmann::json()) == true;
}

}  // namespace

void KavoSprandelHealthProbe::checkHealth(std::function<void(bool running)> completion) {
    // Shared so that the completion survives for the catch block when the thread cannot be
    // started.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(completion));
    try {
        std::thread([port = port_, shared] {
            const bool running = probe(port);
            MainThread::post([running, shared] { (*shared)(running); });
        }).detach();
    } catch (const std::system_error&) {
        MainThread::post([shared] { (*shared)(false); });
    }
}

}  // namespace vorn
