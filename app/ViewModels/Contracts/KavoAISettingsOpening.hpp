#pragma once

namespace vorn {

// Opening the settings sheet on its AI and agent tab, as the assistant does where it has no model to
// answer with. The workspace's `KavoPresentationCommands` implements it.
class KavoAISettingsOpening {
public:
    virtual ~KavoAISettingsOpening() = default;

    virtual void showAISettings() = 0;
};

}  // namespace vorn
