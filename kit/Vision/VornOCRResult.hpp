#pragma once

#include <string>
#include <vector>

namespace vorn {

// A rectangle in image coordinates normalised to 0...1, origin at the bottom left, y upward.
struct VornNormalizedRect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const VornNormalizedRect&) const = default;
};

// One recognised line: its text, where it lies and how sure the recogniser is (0 to 1).
struct VornOCRLine {
    std::string text;
    VornNormalizedRect boundingBox;
    float confidence = 0;
    bool operator==(const VornOCRLine&) const = default;
};

struct VornOCRResult {
    std::vector<VornOCRLine> lines;  // in reading order

    // The lines' texts joined with single line feeds, none at the end.
    std::string fullText() const {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i].text;
        return text;
    }
    bool operator==(const VornOCRResult&) const = default;
};

// Why an image service failed: a domain, a code and the recogniser's own message.
struct VornVisionError {
    std::string domain;
    int code = 0;
    std::string message;
    bool operator==(const VornVisionError&) const = default;
};

}  // namespace vorn
