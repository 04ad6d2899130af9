#pragma once

#include <optional>
#include <string>

typedef struct _GdkTexture GdkTexture;

namespace vorn {

// Turns a web view snapshot into PNG bytes, scaled down to a maximum width.
class KavoSnapshotEncoder {
public:
    struct Image {
        std::string png;
        int width = 0;
        int height = 0;
    };

    // Nothing for a missing snapshot or one smaller than 2 by 2. A `maxWidth` above 0 and below
    // the snapshot's width scales it down, keeping the aspect ratio.
    static std::optional<Image> encode(GdkTexture* texture, double maxWidth);
};

}  // namespace vorn
