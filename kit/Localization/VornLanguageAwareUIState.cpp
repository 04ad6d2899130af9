/*
 * Turns language change notifications into a revision count and a signal for views. The observer
 * only posts a task to the main thread; that task raises the count and then emits, so listeners
 * already read the new number.
 */
#include "kit/Localization/VornLanguageAwareUIState.hpp"

#include "kit/Localization/VornLanguage.hpp"
#include "kit/System/MainThread.hpp"

namespace vorn {

// The shared pointer holds the address of this state without owning it. It serves as a sign of
// life: once the state is destroyed, the weak copies no longer lock.
VornLanguageAwareUIState::VornLanguageAwareUIState() : self_(std::make_shared<VornLanguageAwareUIState*>(this)) {
    std::weak_ptr<VornLanguageAwareUIState*> weak = self_;
    observation_ = VornNotificationCenter::defaultCenter().addObserver(std::string(VornLanguage::didChangeNotification),
                                                                       [weak](const std::any&) {
                                                                           MainThread::post([weak] {
                                                                               // Locked when the task runs, not when it is posted,
                                                                               // because the state can end in between.
                                                                               const auto self = weak.lock();
                                                                               if (!self) return;
                                                                               ++(*self)->languageRevision_;
                                                                               (*self)->languageRevisionChanged_.emit();
                                                                           });
                                                                       });
}

VornLanguageAwareUIState::~VornLanguageAwareUIState() = default;

}  // namespace vorn
