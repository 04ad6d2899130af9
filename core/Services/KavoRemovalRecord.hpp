#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <tl/expected.hpp>

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Services/KavoUnreadableStoreFile.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "kit/Utilities/VornUUID.hpp"

namespace vorn {

// The services `vornkavo remove` took out of the list while the application held the store: the
// application clears what each left (its feed items, and its website data and cache unless a service shared its
// session, on the list the removal was made from or on the list read with it) when it next reads a list that no
// longer names it, at a reload or at its next start, and then forgets the removal. Each removal
// is a file of its own, "<store>/removed-services/<service id>.json", written whole and private, so two
// programs never rewrite one file and no removal is lost between them.
class KavoRemovalRecord {
public:
    static constexpr std::string_view folderName = "removed-services";

    struct Removal {
        VornUUID serviceID;
        VornUUID sessionID;
        std::string name;
        // Decided on the list the service was removed from; none in a record written before it was kept, for
        // which the list read with the removal decides.
        std::optional<bool> sessionDataGoes;

        // The service as its removal takes it: what the record keeps of it.
        KavoServiceInstance service() const;
        // Whether its website data goes beside `listed`, the list read with the removal: only when neither that
        // list nor the one it was removed from has another service on its session. A record, which may be older
        // than the list or made by hand, never takes a listed service's data.
        bool sessionDataGoesBeside(const std::vector<KavoServiceInstance>& listed) const;
        bool operator==(const Removal&) const = default;
    };

    // The removals the record holds, and its files that name none: a file that cannot be read, whose ids
    // are not UUIDs, or whose name is not its service's id, is left where it is and deletes nothing.
    struct Contents {
        std::vector<Removal> removals;
        std::vector<KavoUnreadableStoreFile> unreadable;
    };

    explicit KavoRemovalRecord(const std::filesystem::path& storeDirectory);

    // `listed`: the list the service was taken out of, which decides whether its session goes with it.
    tl::expected<void, FileError> add(const KavoServiceInstance& removed,
                                      const std::vector<KavoServiceInstance>& listed) const;
    Contents read() const;
    // Its file goes; a removal not recorded is no error.
    void forget(const VornUUID& serviceID) const;

private:
    std::filesystem::path fileOf(const VornUUID& serviceID) const;

    std::filesystem::path folder_;
};

}  // namespace vorn
