#pragma once

#include "app/Interfaces/KavoClipboardWriter.hpp"

namespace vorn {

// The default display's clipboard; without a display nothing is copied.
class KavoDisplayClipboard final : public KavoClipboardWriter {
public:
    void copyPlainText(const std::string& text) override;
};

}  // namespace vorn
