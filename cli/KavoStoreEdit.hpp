#pragma once

#include <functional>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "core/Models/KavoServiceInstance.hpp"
#include "core/Models/KavoSettings.hpp"

namespace vorn {

class KavoPersistenceStore;

// One change of the services or the settings, made the one way every writer of the store in this program makes
// it: read afresh, changed, saved and flushed. When another program's write of the file came between, the change
// starts again from that program's file, up to `KavoStoreReading::attemptsBesideOtherWrites` times. A file that
// cannot be read, a change that refuses, a store folder another program keeps locked, or a write the disk refuses
// ends it with what the program says, nothing changed.
class KavoStoreEdit {
public:
    // What the program says when the change is not made.
    using Refusal = std::string;
    template <typename T>
    using Change = std::function<tl::expected<void, Refusal>(T&)>;

    struct Saving {
        // How a failed save's message starts, "Failed to save service".
        std::string failure;
        // Undoes what a change did beside the file once its save failed.
        std::function<void()> unsaved = {};
    };

    // The list or the settings as saved.
    static tl::expected<std::vector<KavoServiceInstance>, Refusal> services(
        KavoPersistenceStore& store, const Change<std::vector<KavoServiceInstance>>& change, const Saving& saving);
    static tl::expected<KavoSettings, Refusal> settings(KavoPersistenceStore& store, const Change<KavoSettings>& change,
                                                        const Saving& saving);
};

}  // namespace vorn
