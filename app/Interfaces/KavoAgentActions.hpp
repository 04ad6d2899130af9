#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The agent operations that the Control API routes and the assistant's tools call. Every answer
// is a JSON object with "ok", "error" on failures and refusals, and "requiresHuman" when a person
// must act. Main thread only; an asynchronous operation calls its completion exactly once.
class KavoAgentActions {
public:
    using Answer = nlohmann::json;
    using Completion = std::function<void(Answer)>;

    virtual ~KavoAgentActions() = default;

    virtual Answer servicesPayload() const = 0;
    virtual Answer feedPayload(const std::optional<std::string>& serviceQuery, bool unreadOnly, int limit) const = 0;
    virtual Answer selectService(const std::string& query) = 0;

    virtual void snapshot(const std::optional<std::string>& serviceQuery, const std::string& mode, int maxNodes,
                          int maxTextChars, bool diff, Completion completion) = 0;
    virtual void extractText(const std::optional<std::string>& serviceQuery, int maxChars, Completion completion) = 0;
    virtual void screenshot(const std::optional<std::string>& serviceQuery, int maxWidth, Completion completion) = 0;

    virtual void click(const std::optional<std::string>& serviceQuery, const std::string& target,
                       const std::optional<std::string>& label, Completion completion) = 0;
    virtual void fill(const std::optional<std::string>& serviceQuery, const std::string& target,
                      const std::string& value, Completion completion) = 0;
    virtual void pressKey(const std::optional<std::string>& serviceQuery, const std::string& key,
                          Completion completion) = 0;
    virtual void scroll(const std::optional<std::string>& serviceQuery, const std::string& direction,
                        Completion completion) = 0;

    virtual void batch(const std::optional<std::string>& serviceQuery, const std::vector<nlohmann::json>& steps,
                       bool stopOnError, Completion completion) = 0;
    virtual Answer requestHuman(const std::optional<std::string>& serviceQuery, const std::string& reason,
                                const std::string& sourceAgent) = 0;
};

}  // namespace vorn
