// Click, fill, key press and scroll: the permission mode decides which may run, and the safety
// gate hands sending, deleting and paying to the user in every mode.
#include "app/Agent/KavoAgentActionDriver.hpp"

#include "core/Models/KavoServiceInstance.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {

using nlohmann::json;

namespace {
constexpr const char* noTargetService = "No target service found.";
constexpr int scrollAmount = 520;
}  // namespace

// Only words the refusal, in English or Turkish; whether an action is gated is decided by the
// callers. namedElement is what the user should recognise: a button's label, or the key for Enter.
std::string KavoAgentActionDriver::safetyGateText(const std::string& namedElement,
                                                  const std::string& serviceName) const {
    return workspace_.listing.settings.text("Safety Gate: Sending messages, deleting items, or payments ('" +
                                                namedElement + "') require your direct click in " + serviceName + ".",
                                            "Güvenlik Kapısı: Mesaj gönderme, silme veya ödeme işlemi ('" +
                                                namedElement + "') için " + serviceName +
                                                " ekranından doğrudan sizin onaylamanız gerekir.");
}

// Clicks in two trips to the page: the first asks what the target is called, the second clicks,
// and only if the gate between them lets it through. Every outcome, refusals included, goes to
// completion.
void KavoAgentActionDriver::click(const std::optional<std::string>& serviceQuery, const std::string& target,
                                  const std::optional<std::string>& label, Completion completion) {
    // The mode is tested before the service is looked up, so a read-only refusal reads the same
    // whether or not the query matches.
    if (permissionMode() == KavoAIPermissionMode::readOnly)
        return completion(refusal(workspace_.listing.settings.text(
            "AI is in Read-Only mode. Switch AI Permission to Draft-Only or Interactive in Settings → AI & MCP Agent.",
            "AI şu an Sadece Oku modunda. Ayarlar → AI & MCP Ajan bölümünden Taslak Yaz veya Etkileşimli moda "
            "geçebilirsiniz.")));
    const auto service = resolveService(serviceQuery);
    if (!service) return completion(failure(noTargetService));
    // A click never wakes a service: it would act on a page the user has not seen load.
    if (!isResident(*service)) return completion(failure(service->name + " is sleeping. Wake or select it first."));

    // The callback holds its own copies of the service, target and label, because it runs after
    // this call has returned and its reference parameters may be gone.
    runPageScript(
        service->id, scripts_.inspectTargetScript(target),
        [this, service = *service, target, label, completion](auto inspected) {
            std::string resolved;
            if (inspected && inspected->object) {
                // Indexing adds a null when "label" is missing, and get_ptr gives a null pointer
                // for anything but a string, so an odd reply leaves resolved empty without
                // throwing.
                if (const auto* text = (*inspected->object)["label"].template get_ptr<const std::string*>())
                    resolved = *text;
            }
            // The gate weighs the caller's target and label together with the name the page itself
            // gave. If the target is "#b1" and the page calls it "Send", a refusal names "Send",
            // which the user can find on screen.
            if (scripts_.isRiskyAction(target, label, resolved))
                return completion(refusal(safetyGateText(resolved.empty() ? target : resolved, service.name)));
            // Sent only from inside the inspection's callback, so the click cannot overtake the
            // check.
            runPageScript(service.id, scripts_.clickScript(target, label), [completion](auto clicked) {
                if (!clicked) return completion(failure(clicked.error()));
                // The page's own object is passed on unchanged, with whatever ok it holds; only a
                // reply in another form is wrapped here as a success with its raw text.
                if (clicked->object) return completion(std::move(*clicked->object));
                completion({{"ok", true}, {"raw", clicked->text}});
            });
        });
}

void KavoAgentActionDriver::fill(const std::optional<std::string>& serviceQuery, const std::string& target,
                                 const std::string& value, Completion completion) {
    // Only read-only mode stops a fill. Draft-only lets it through, since writing a draft is what
    // that mode is for; pressKey holds back the Enter that would send it.
    if (permissionMode() == KavoAIPermissionMode::readOnly)
        return completion(refusal(workspace_.listing.settings.text(
            "AI is in Read-Only mode. Enable Draft-Only mode in Settings → AI & MCP Agent to let AI draft replies.",
            "AI şu an Sadece Oku modunda. Yanıt taslağı yazabilmesi için Ayarlar → AI & MCP Ajan bölümünden "
            "Taslak Yaz modunu seçin.")));
    const auto service = resolveService(serviceQuery);
    if (!service) return completion(failure(noTargetService));
    // The script is built now, from the caller's references, so that only the finished text has to
    // last through the wake and the settle delay.
    auto script =
        scripts_.fillScript(target, value, workspace_.listing.settings.text("Draft inserted", "Taslak yazıldı"));
    // Unlike click, a fill wakes a sleeping service and then goes on by itself.
    wakeAndSettle(*service,
                  [this, service = *service, script = std::move(script), completion = std::move(completion)]() mutable {
                      runPageScript(service.id, script, [name = service.name, completion](auto filled) {
                          if (!filled) return completion(failure(filled.error()));
                          // A reply that is not an object still counts as done, and the caller
                          // gets the service's name in place of details.
                          if (!filled->object) return completion({{"ok", true}, {"service", name}});
                          auto answer = std::move(*filled->object);
                          answer["service"] = name;
                          answer["note"] = "Draft inserted without sending — user can review and press Enter to send.";
                          completion(std::move(answer));
                      });
                  });
}

// The checks run from cheap to costly: the mode, then Enter in draft-only mode, then the service,
// and last a question to the page about what has the focus. The last one is asked for Enter alone.
void KavoAgentActionDriver::pressKey(const std::optional<std::string>& serviceQuery, const std::string& key,
                                     Completion completion) {
    const auto mode = permissionMode();
    if (mode == KavoAIPermissionMode::readOnly) return completion(refusal("AI is in Read-Only mode."));
    // Trimmed and compared without regard to case, so " enter " meets the same gates as "Enter".
    // The trimmed text is also what goes to the page.
    const std::string trimmedKey(UnicodeText::trimmed(key));
    const bool isEnter = UnicodeText::equalsIgnoringCase(trimmedKey, "Enter");
    // Draft-only mode refuses Enter wherever the focus is, without asking the page; other keys
    // pass.
    if (mode == KavoAIPermissionMode::draftOnly && isEnter)
        return completion(refusal(workspace_.listing.settings.text(
            "Draft-Only Safety Gate: AI prepared your draft but will not press Enter to send automatically. Review "
            "and send manually.",
            "Taslak Modu Güvenlik Kapısı: AI taslağınızı yazdı ancak otomatik göndermek için Enter'a basmaz. "
            "Kontrol edip kendiniz gönderebilirsiniz.")));
    const auto service = resolveService(serviceQuery);
    if (!service) return completion(failure(noTargetService));
    if (!isEnter) return pressResolvedKey(*service, trimmedKey, std::move(completion));

    // Enter in a message composer sends the message: the same gate as a click on Send.
    runPageScript(service->id, scripts_.focusedComposerScript(),
                  [this, service = *service, trimmedKey, completion](auto focused) {
                      // When the page cannot say what has the focus, Enter is not pressed and the
                      // error goes back instead.
                      if (!focused) return completion(failure(focused.error()));
                      const bool composer = focused->object && (*focused->object)["composer"] == true;
                      if (composer) return completion(refusal(safetyGateText(trimmedKey, service.name)));
                      pressResolvedKey(service, trimmedKey, completion);
                  });
}

// The common end of both paths through pressKey. It tests neither the mode nor the composer, so it
// must be called only after pressKey's checks.
void KavoAgentActionDriver::pressResolvedKey(const KavoServiceInstance& service, const std::string& key,
                                             Completion completion) {
    // No residency check: a sleeping service answers with the pool's own "not loaded" error.
    runPageScript(service.id, scripts_.pressKeyScript(key), [key, completion](auto pressed) {
        if (!pressed) return completion(failure(pressed.error()));
        if (pressed->object) return completion(std::move(*pressed->object));
        completion({{"ok", true}, {"key", key}});
    });
}

// Does not look at the permission mode, so scrolling also works in read-only mode, where an agent
// may need it to see more of a page.
void KavoAgentActionDriver::scroll(const std::optional<std::string>& serviceQuery, const std::string& direction,
                                   Completion completion) {
    const auto service = resolveService(serviceQuery);
    if (!service) return completion(failure(noTargetService));
    // Like click, scrolling does not wake a service; the caller has to wake or select it first.
    if (!isResident(*service)) return completion(failure(service->name + " is sleeping."));
    // The callback needs no driver pointer, because failure is static and the direction is copied
    // in.
    runPageScript(service->id, scripts_.scrollScript(direction, scrollAmount), [direction, completion](auto done) {
        if (!done) return completion(failure(done.error()));
        if (done->object) return completion(std::move(*done->object));
        completion({{"ok", true}, {"direction", direction}});
    });
}

}  // namespace vorn
