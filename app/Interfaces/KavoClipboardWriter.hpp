#pragma once

#include <string>

namespace vorn {

// The desktop's general clipboard.
class KavoClipboardWriter {
public:
    virtual ~KavoClipboardWriter() = default;
    // Replaces whatever the clipboard held with `text` as plain text.
    virtual void copyPlainText(const std::string& text) = 0;
};

}  // namespace vorn
