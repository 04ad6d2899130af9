#pragma once

#include "core/Models/KavoServiceInstance.hpp"

namespace vorn {

// Opening and closing the sheets services are added and edited in. The workspace's
// `KavoPresentationCommands` implements it.
class KavoServiceSheets {
public:
    virtual ~KavoServiceSheets() = default;

    virtual void showCatalog() = 0;
    virtual void dismissCatalog() = 0;
    virtual void editService(const KavoServiceInstance& service) = 0;
    virtual void dismissServiceEditor() = 0;
};

}  // namespace vorn
