#pragma once

#include "app/Interfaces/KavoTrayItem.hpp"

#include <string>
#include <vector>

namespace vorn {

// The tray image that carries an unread count: the count in dark bold figures on a rounded square
// of the tray's cyan, in the sizes hosts pick from.
struct KavoTrayIconArt {
    static constexpr int sizes[] = {22, 44};

    static std::vector<KavoTrayIconPixmap> countPixmaps(const std::string& countText);
};

}  // namespace vorn
