#pragma once

namespace vorn {

// The service list as a JSON backup file: exporting every service, or appending a file's services as
// new ones. Each opens a file panel first. The workspace's `KavoServicesBackup` implements it.
class KavoServiceListBackup {
public:
    virtual ~KavoServiceListBackup() = default;

    virtual void presentExportPanel() = 0;
    virtual void presentImportPanel() = 0;
};

}  // namespace vorn
