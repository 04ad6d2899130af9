#pragma once

#include <string>
#include <vector>

namespace vorn {

class KavoPersistenceStore;

// Commands that read and change the store directory directly, without the application.
class KavoStoreCommands {
public:
    static constexpr int defaultFeedLimit = 20;
    static constexpr int maximumFeedLimit = 200;

    static int handleStatus(KavoPersistenceStore& store, bool json);
    static int handleList(KavoPersistenceStore& store, bool json);
    static int handleCatalog(const std::vector<std::string>& args, bool json);
    static int handleAdd(const std::vector<std::string>& args, KavoPersistenceStore& store, bool notifySuite,
                         bool json);
    static int handleRemove(const std::vector<std::string>& args, KavoPersistenceStore& store, bool notifySuite,
                            bool json);
    static int handleDND(const std::vector<std::string>& args, KavoPersistenceStore& store, bool notifySuite,
                         bool json);
    static int handleFeed(const std::vector<std::string>& args, KavoPersistenceStore& store, bool json);
};

}  // namespace vorn
