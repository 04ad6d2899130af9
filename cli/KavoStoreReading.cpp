#include "cli/KavoStoreReading.hpp"

namespace vorn {

std::string KavoStoreReading::problem(const KavoUnreadableStoreFile& unreadable) {
    return "Cannot read " + unreadable.file.string() + " (" + unreadable.reason + "); nothing was changed.";
}

}  // namespace vorn
