#pragma once

#include <string>

namespace vorn {

// The assistant's conversation as the workspace drives it.
class KavoAIChatControl {
public:
    virtual ~KavoAIChatControl() = default;
    virtual bool isRunning() const = 0;
    // Adds the prompt as the user's turn and starts a run.
    virtual void runPrompt(const std::string& prompt) = 0;
    virtual void stopRunning() = 0;
};

}  // namespace vorn
