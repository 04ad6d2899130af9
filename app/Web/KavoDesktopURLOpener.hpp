#pragma once

#include "app/Interfaces/KavoDefaultURLOpener.hpp"

namespace vorn {

// The desktop's default handler for an address's scheme, through GIO; launching runs on
// asynchronously and a failure stays with the desktop.
class KavoDesktopURLOpener final : public KavoDefaultURLOpener {
public:
    void openWithDefaultHandler(const std::string& url) override;
};

}  // namespace vorn
