#include "cli/KavoStoreCommands.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include <fmt/format.h>

#include "cli/KavoCLIOutput.hpp"
#include "cli/KavoEnglishCount.hpp"
#include "cli/KavoStoreEdit.hpp"
#include "cli/KavoStoreReading.hpp"
#include "cli/VornKavoCLIMain.hpp"
#include "core/Services/KavoApplicationStoreLock.hpp"
#include "core/Services/KavoPersistenceStore.hpp"
#include "core/Services/KavoRemovalRecord.hpp"
#include "core/Services/KavoServiceCatalog.hpp"
#include "core/Services/KavoServiceListAdditions.hpp"
#include "core/Services/KavoServiceListOrdering.hpp"
#include "core/Services/KavoServiceLookup.hpp"
#include "core/Services/KavoServiceRemoval.hpp"
#include "core/Services/KavoSessionFolders.hpp"
#include "kit/System/VornSuiteCLIBridge.hpp"
#include "kit/Utilities/IsoDate.hpp"
#include "kit/Utilities/UnicodeText.hpp"

namespace vorn {
namespace {

constexpr std::string_view emDash = "\u2014";

using Reading = KavoStoreReading;

int refuse(const std::string& message) {
    KavoCLIOutput::error(message);
    return VornKavoCLIMain::exitFailure;
}

int refuseUnreadable(const KavoUnreadableStoreFile& unreadable) { return refuse(Reading::problem(unreadable)); }

// The application reloads its store when told; a named store directory is nobody else's.
void announceChange(bool notifySuite) {
    if (notifySuite) VornSuiteCLIBridge::postDataChanged(VornSuiteApp::vornKavo);
}

std::filesystem::path withoutTrailingSlash(const std::filesystem::path& directory) {
    auto path = directory.lexically_normal();
    if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
    return path;
}

// A decimal integer with an optional sign, digits only, within 64 bits.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

KavoServiceListAdditions::CommandLineRequest parseAddRequest(const std::vector<std::string>& args) {
    KavoServiceListAdditions::CommandLineRequest request;
    bool targetSeen = false;  // an empty first word is the target too
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        if (a == "--name" && i + 1 < args.size()) {
            request.label = args[++i];
        } else if (a == "--keep-awake") {
            request.keepAwake = true;
        } else if (a == "--auto-sleep") {
            request.keepAwake = false;
        } else if (!a.starts_with("-") && !targetSeen) {
            targetSeen = true;
            request.target = a;
        }
    }
    return request;
}

// What a service removed while no application holds the store leaves goes, as the application's own
// removal takes it: its items of `feed` (the stored feed), its website data unless a listed service shares its
// session, and its cache, which is the default store's alone (a store named on the command line, perhaps a
// copy of the user's, has none of its own). What went wrong, if anything.
std::string clearLeftovers(KavoPersistenceStore& store, const KavoServiceInstance& removed,
                           const std::vector<KavoServiceInstance>& listed, std::vector<KavoNotificationItem> feed,
                           bool defaultStore) {
    if (KavoServiceRemoval::dropFeedItems(feed, removed.id)) {
        store.saveNotificationFeed(feed);
        if (auto saved = store.flush(); !saved) return saved.error().message;
    }
    if (!KavoServiceRemoval::sessionDataGoes(removed, listed)) return {};
    const auto folders = KavoSessionFolders::ofStore(store.baseDirectory());
    auto failure = folders.removeWebsiteData(removed.sessionID);
    if (defaultStore)
        if (auto cacheFailure = folders.removeCache(removed.sessionID); failure.empty()) failure = cacheFailure;
    return failure;
}

}  // namespace

int KavoStoreCommands::handleStatus(KavoPersistenceStore& store, bool json) {
    const auto services = Reading::services(store);
    if (!services) return refuseUnreadable(services.error());
    const auto settings = Reading::settings(store);
    if (!settings) return refuseUnreadable(settings.error());
    const auto feed = Reading::missingAsDefault(store.readNotificationFeed());
    if (!feed) return refuseUnreadable(feed.error());
    const auto keepAwake = std::count_if(services->begin(), services->end(), [](const auto& s) { return s.keepAwake; });
    const auto unread = std::count_if(feed->begin(), feed->end(), [](const auto& item) { return !item.isRead; });
    const auto summary = fmt::format("VornKavo: {} ({} keep-awake), {}, DND {}",
                                     KavoEnglishCount::of(services->size(), "service", "services"), keepAwake,
                                     KavoEnglishCount::of(unread, "unread feed item", "unread feed items"),
                                     settings->doNotDisturb ? "ON" : "OFF");
    const auto hibernate =
        settings->autoHibernateMinutes < 1 ? std::string("Off") : fmt::format("{} min", settings->autoHibernateMinutes);
    KavoCLIOutput::result(json,
                          {{"summary", summary},
                           {"serviceCount", services->size()},
                           {"keepAwakeCount", keepAwake},
                           {"unreadFeedCount", unread},
                           {"doNotDisturb", settings->doNotDisturb},
                           {"autoHibernateMinutes", settings->autoHibernateMinutes},
                           {"lazyLoadOnLaunch", settings->lazyLoadOnLaunch}},
                          {summary, "  Auto-hibernate : " + hibernate,
                           std::string("  Lazy startup   : ") + (settings->lazyLoadOnLaunch ? "Enabled" : "Disabled"),
                           "  Store path     : " + withoutTrailingSlash(store.baseDirectory()).string()});
    return VornKavoCLIMain::exitSuccess;
}

int KavoStoreCommands::handleList(KavoPersistenceStore& store, bool json) {
    const auto stored = Reading::services(store);
    if (!stored) return refuseUnreadable(stored.error());
    const auto services = KavoServiceListOrdering::sortedByOrderIndex(*stored);
    auto list = nlohmann::json::array();
    std::vector<std::string> lines;
    for (const auto& s : services) {
        list.push_back({{"id", s.id.toString()},
                        {"templateID", s.templateID},
                        {"name", s.name},
                        {"url", s.urlString},
                        {"keepAwake", s.keepAwake},
                        {"isMuted", s.isMuted},
                        {"notificationsEnabled", s.notificationsEnabled}});
        lines.push_back(fmt::format("[{}] {} ({}) {} {} [{}, {}]", lines.size() + 1, s.name, s.templateID, emDash,
                                    s.urlString, s.keepAwake ? "keep-awake" : "auto-sleep",
                                    s.isMuted ? "muted" : "audio-on"));
    }
    if (lines.empty()) lines.push_back("No services configured yet. Add one with: vornkavo add whatsapp");
    KavoCLIOutput::result(
        json,
        {{"summary", KavoEnglishCount::of(services.size(), "configured service", "configured services")},
         {"services", std::move(list)}},
        lines);
    return VornKavoCLIMain::exitSuccess;
}

int KavoStoreCommands::handleCatalog(const std::vector<std::string>& args, bool json) {
    std::optional<std::string> requested;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--category") requested = args[++i];
    const auto category = requested ? fromRawValue<KavoServiceCategory>(*requested) : std::nullopt;

    const auto templates = KavoServiceCatalog::search("", category);
    auto list = nlohmann::json::array();
    std::vector<std::string> lines;
    for (const auto& t : templates) {
        list.push_back(
            {{"id", t.id}, {"name", t.displayName}, {"category", rawValue(t.category)}, {"url", t.defaultURL}});
        lines.push_back(fmt::format("  {:<18} {} {} {}", t.id.substr(0, 18), t.displayName, emDash, t.defaultURL));
    }
    KavoCLIOutput::result(json,
                          {{"summary", KavoEnglishCount::of(templates.size(), "catalog template", "catalog templates")},
                           {"templates", std::move(list)}},
                          lines);
    return VornKavoCLIMain::exitSuccess;
}

int KavoStoreCommands::handleAdd(const std::vector<std::string>& args, KavoPersistenceStore& store, bool notifySuite,
                                 bool json) {
    const auto request = parseAddRequest(args);
    if (request.target.empty()) {
        KavoCLIOutput::error("Usage: vornkavo add <template-id|url> [--name <label>] [--keep-awake]");
        return VornKavoCLIMain::exitUsage;
    }
    std::optional<KavoServiceInstance> added;
    const auto saved = KavoStoreEdit::services(
        store,
        [&](std::vector<KavoServiceInstance>& services) -> tl::expected<void, KavoStoreEdit::Refusal> {
            added = KavoServiceListAdditions::fromCommandLine(services, request, std::chrono::system_clock::now());
            if (!added)
                return tl::unexpected("Invalid template ID or URL: '" + request.target +
                                      "'. Run 'vornkavo catalog' to inspect built-in templates.");
            services.push_back(*added);
            return {};
        },
        {"Failed to save service"});
    if (!saved) return refuse(saved.error());
    announceChange(notifySuite);
    const auto summary = "Added " + added->name + " (" + added->urlString + ")";
    KavoCLIOutput::result(
        json, {{"summary", summary}, {"id", added->id.toString()}, {"name", added->name}, {"url", added->urlString}},
        {summary});
    return VornKavoCLIMain::exitSuccess;
}

int KavoStoreCommands::handleRemove(const std::vector<std::string>& args, KavoPersistenceStore& store, bool notifySuite,
                                    bool json) {
    if (args.empty() || args.front().empty()) {
        KavoCLIOutput::error("Usage: vornkavo remove <uuid|name>");
        return VornKavoCLIMain::exitUsage;
    }
    const auto& query = args.front();
    // A running application takes what the service leaves itself, once it reads a list without it: the record
    // tells it the service was removed rather than missing from a list another program wrote. Otherwise this
    // program takes it, and the feed it edits must be readable before anything changes.
    const KavoRemovalRecord record(store.baseDirectory());
    const bool applicationHoldsStore = KavoApplicationStoreLock::isHeld(store.baseDirectory());
    std::optional<KavoServiceInstance> removed;
    std::vector<KavoNotificationItem> feed;
    const auto services = KavoStoreEdit::services(
        store,
        [&](std::vector<KavoServiceInstance>& listed) -> tl::expected<void, KavoStoreEdit::Refusal> {
            const auto* match = KavoServiceLookup::namedExactly(listed, query);
            if (!match) return tl::unexpected("Service '" + query + "' not found.");
            removed = *match;
            if (applicationHoldsStore) {
                if (auto recorded = record.add(*removed, listed); !recorded)
                    return tl::unexpected("Failed to remove service: " + recorded.error().message);
            } else {
                auto storedFeed = Reading::missingAsDefault(store.readNotificationFeed());
                if (!storedFeed) return tl::unexpected(Reading::problem(storedFeed.error()));
                feed = std::move(*storedFeed);
            }
            listed.erase(listed.begin() + (match - listed.data()));
            return {};
        },
        {"Failed to remove service", [&] {
             if (applicationHoldsStore) record.forget(removed->id);
         }});
    if (!services) return refuse(services.error());
    const auto leftover = applicationHoldsStore
                              ? std::string()
                              : clearLeftovers(store, *removed, *services, std::move(feed), notifySuite);
    announceChange(notifySuite);
    if (!leftover.empty()) {
        KavoCLIOutput::error("Removed " + removed->name + ", but what it left could not be deleted: " + leftover);
        return VornKavoCLIMain::exitFailure;
    }
    const auto summary = "Removed " + removed->name;
    KavoCLIOutput::result(json, {{"summary", summary}, {"removedID", removed->id.toString()}}, {summary});
    return VornKavoCLIMain::exitSuccess;
}

int KavoStoreCommands::handleDND(const std::vector<std::string>& args, KavoPersistenceStore& store, bool notifySuite,
                                 bool json) {
    const auto word = args.empty() ? std::string("toggle") : UnicodeText::lowercased(args.front());
    const auto settings =
        KavoStoreEdit::settings(store,
                                [&](KavoSettings& stored) -> tl::expected<void, KavoStoreEdit::Refusal> {
                                    if (word == "on" || word == "true" || word == "1")
                                        stored.doNotDisturb = true;
                                    else if (word == "off" || word == "false" || word == "0")
                                        stored.doNotDisturb = false;
                                    else
                                        stored.doNotDisturb = !stored.doNotDisturb;
                                    return {};
                                },
                                {"Failed to update settings"});
    if (!settings) return refuse(settings.error());
    announceChange(notifySuite);
    const auto summary = std::string("VornKavo Do Not Disturb is now ") + (settings->doNotDisturb ? "ON" : "OFF");
    KavoCLIOutput::result(json, {{"summary", summary}, {"doNotDisturb", settings->doNotDisturb}}, {summary});
    return VornKavoCLIMain::exitSuccess;
}

int KavoStoreCommands::handleFeed(const std::vector<std::string>& args, KavoPersistenceStore& store, bool json) {
    const bool unreadOnly = std::find(args.begin(), args.end(), "--unread") != args.end();
    std::int64_t limit = defaultFeedLimit;
    if (auto flag = std::find(args.begin(), args.end(), "--limit"); flag != args.end() && flag + 1 != args.end())
        if (auto value = decimalInteger(*(flag + 1))) limit = std::clamp<std::int64_t>(*value, 1, maximumFeedLimit);

    const auto feed = Reading::missingAsDefault(store.readNotificationFeed());
    if (!feed) return refuseUnreadable(feed.error());
    auto items = nlohmann::json::array();
    std::vector<std::string> lines;
    for (const auto& item : *feed) {
        if (static_cast<std::int64_t>(lines.size()) >= limit) break;
        if (unreadOnly && item.isRead) continue;
        items.push_back({{"id", item.id.toString()},
                         {"service", item.serviceName},
                         {"title", item.title},
                         {"body", item.body},
                         {"isRead", item.isRead},
                         {"timestamp", IsoDate::format(item.timestamp)}});
        lines.push_back(
            fmt::format("{} [{}] {}: {}", item.isRead ? " " : "\u2022", item.serviceName, item.title, item.body));
    }
    const auto count = lines.size();
    if (lines.empty()) lines.push_back("Unified notification feed is empty.");
    KavoCLIOutput::result(json,
                          {{"summary", KavoEnglishCount::of(count, "notification item", "notification items")},
                           {"items", std::move(items)}},
                          lines);
    return VornKavoCLIMain::exitSuccess;
}

}  // namespace vorn
