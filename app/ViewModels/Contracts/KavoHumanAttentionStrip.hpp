#pragma once

namespace vorn {

// Closing the strip an outside agent raised over the stage to ask for a person. The workspace's
// `KavoBannersModel` implements it.
class KavoHumanAttentionStrip {
public:
    virtual ~KavoHumanAttentionStrip() = default;
    virtual void dismissHumanAttentionBanner() = 0;
};

}  // namespace vorn
