#pragma once

#include "kit/Cloud/VornAIConfig.hpp"
#include "kit/Cloud/VornAIModelCatalogStore.hpp"
#include "kit/Localization/VornLanguage.hpp"
#include "kit/Utilities/ScopedConnection.hpp"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <memory>
#include <string>

namespace vorn {

// The model catalog's state with a button that fetches it again and asks the local servers, and
// the chat endpoint and model typed by hand. An endpoint is handed on only when it is an http or
// https address; the field says why another was not, and warns of clear text to another computer.
class VornAdvancedSettingsSection : public Gtk::Box {
public:
    struct Actions {
        std::function<void(std::string)> setEndpoint;
        std::function<void(std::string)> setModel;
    };

    VornAdvancedSettingsSection(std::shared_ptr<VornAIModelCatalogStore> catalog, VornLanguage language,
                                Actions actions);

    void update(std::size_t rowCount, const VornAIConfig& config);

    Gtk::Entry& endpointField() { return endpoint_; }
    Gtk::Entry& modelField() { return model_; }
    Gtk::Button& updateButton() { return update_; }
    const Gtk::Label& status() const { return status_; }
    const Gtk::Label& endpointMessage() const { return endpointMessage_; }

private:
    void showSyncing();
    void endpointEdited();

    const std::shared_ptr<VornAIModelCatalogStore> catalog_;
    const VornLanguage language_;
    const Actions actions_;
    Gtk::Label status_;
    Gtk::Button update_;
    Gtk::Spinner spinner_;
    Gtk::Image updateIcon_;
    Gtk::Entry endpoint_;
    Gtk::Label endpointMessage_;
    Gtk::Entry model_;
    // The saved endpoint at the last update: a refused address in the field stands until it changes.
    std::string lastEndpoint_;
    // Set while the section writes a field itself, so the write is not taken for typing.
    bool filling_ = false;
    ScopedConnection syncing_;
};

}  // namespace vorn
