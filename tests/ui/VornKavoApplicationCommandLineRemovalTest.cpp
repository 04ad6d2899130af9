// A service the command-line program removes from the running application's store goes as one removed in the
// window goes: its website data leaves the disk and its cards the feed, while the other service keeps its own.
// A services file that cannot be read removes nothing.

#include "app/Views/KavoNewestOnTopRows.hpp"
#include "app/Views/KavoRightDrawerView.hpp"
#include "app/Views/KavoUnifiedFeedDrawerView.hpp"
#include "core/Services/KavoSessionFolders.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "ui/ApplicationJourneyFixture.hpp"
#include "ui/CommandLineRun.hpp"

using namespace vorn;
using namespace vorn::test;

namespace {

// A page that says in its title whether its site data was there when it loaded.
std::string rememberingPage(const std::string& name, std::uint32_t colour) {
    return page(name, colour,
                "<script>document.title = '" + name +
                    " ' + (localStorage.getItem('visited') ? 'again' : 'first');"
                    "localStorage.setItem('visited', 'yes');</script>");
}

KavoNotificationItem feedItem(const KavoServiceInstance& service, const std::string& title) {
    KavoNotificationItem item;
    item.id = VornUUID::random();
    item.serviceID = service.id;
    item.serviceName = service.name;
    item.title = title;
    item.body = "body";
    item.timestamp = std::chrono::system_clock::now();
    return item;
}

class VornKavoApplicationCommandLineRemoval : public VornKavoApplicationJourney {
protected:
    void SetUp() override {
        VornKavoApplicationJourney::SetUp();
        // The program's word that the store changed goes to every application on the bus: on the shared one it
        // would reach the applications of tests running beside this one.
        ASSERT_TRUE(bus.ok());
        server.addPage("/desk", rememberingPage("Team Desk", 0xE8F4EA));
        server.addPage("/chat", rememberingPage("Bravo Chat", 0xFFF4E0));
        chat.keepAwake = true;  // its page and its website data are in use when it goes
        KavoSettings settings;
        settings.showUnifiedFeedDrawer = true;
        settings.rightPanelMode = KavoRightPanelMode::feed;
        writeStore(store, {desk, chat}, settings);
        KavoPersistenceStore files(store);
        files.saveNotificationFeed({feedItem(chat, "Bravo news"), feedItem(desk, "Desk news")});
        ASSERT_TRUE(files.flush());
    }

    // The titles of the cards the feed shows, top to bottom, once as many cards are drawn.
    static std::vector<std::string> cardTitles(KavoMainView& root) {
        auto* feed = root.rightDrawer().feedView();
        if (!feed) return {"(no feed)"};
        std::vector<std::string> titles;
        for (const auto& item : feed->shownItems()) titles.push_back(item.title);
        if (feed->cardList().rowsFromTop().size() != titles.size()) return {"(cards not drawn)"};
        return titles;
    }
    bool hasWebsiteData(const KavoServiceInstance& service) const {
        return std::filesystem::exists(folders.dataDirectory(service.sessionID));
    }
    std::pair<std::string, Script::Step> bothPagesLoaded(KavoWorkspaceViewModel& vm, KavoMainView& root) {
        return {
            "both pages load, each with site data of its own, and the feed shows a card of each", [&vm, &root, this] {
                return pageSettled(vm, desk.id, "Team Desk first") && pageSettled(vm, chat.id, "Bravo Chat first") &&
                       hasWebsiteData(desk) && hasWebsiteData(chat) &&
                       cardTitles(root) == std::vector<std::string>{"Bravo news", "Desk news"};
            }};
    }

    PrivateSessionBus bus;
    // The program's default store is the application's.
    const std::filesystem::path dataHome = temp.path() / "data";
    const std::filesystem::path store = dataHome / "Quillmere" / "VornKavo";
    const KavoSessionFolders folders = KavoSessionFolders::ofStore(store);
    KavoServiceInstance desk = fixtureService("Team Desk", server.url("/desk"), 0);
    KavoServiceInstance chat = fixtureService("Bravo Chat", server.url("/chat"), 1);
};

}  // namespace

TEST_F(VornKavoApplicationCommandLineRemoval, TheRemovedServicesWebsiteDataAndFeedCardsGoWhileTheOtherKeepsItsOwn) {
    CommandLineRun remove(dataHome, {"remove", "Bravo Chat"});
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        return Script::Steps{
            bothPagesLoaded(vm, root),
            {"the program removes Bravo Chat and the rail lets it go",
             [&] { return remove.exitStatus() == 0 && railNames(root) == std::vector{desk.name}; }},
            {"its website data leaves the disk and its card the feed",
             [&] {
                 return !hasWebsiteData(chat) && !std::filesystem::exists(folders.cacheDirectory(chat.sessionID)) &&
                        cardTitles(root) == std::vector<std::string>{"Desk news"};
             }},
            {"Team Desk keeps its page and its website data",
             [&] { return pageSettled(vm, desk.id, "Team Desk first") && hasWebsiteData(desk); }},
            {"the window has painted", afterFrames(*window, 10)},
            screenCapture([window] { return window; }, "command-line-removal.png"),
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
    EXPECT_EQ(remove.exitStatus(), 0);
    const auto feed = KavoPersistenceStore(store).loadNotificationFeed();
    ASSERT_EQ(feed.size(), 1u);
    EXPECT_EQ(feed[0].serviceID, desk.id);
}

TEST_F(VornKavoApplicationCommandLineRemoval, AServicesFileThatCannotBeReadTakesNoWebsiteDataNorCards) {
    CommandLineRun damagedReload(dataHome, {"dnd", "on"});
    CommandLineRun mendedReload(dataHome, {"dnd", "off"});
    const auto run = runScripted(optionsOn(store), [&](VornKavoAppDelegate& delegate) {
        auto& vm = delegate.viewModel();
        auto* window = delegate.windowController()->window();
        auto& root = mainView(delegate);
        return Script::Steps{
            bothPagesLoaded(vm, root),
            {"the services file is damaged and the program's change makes the application read it",
             [&, damaged = false]() mutable {
                 if (!damaged) damaged = writeFileAtomically(store / "services.json", "[{").has_value();
                 return damagedReload.exitStatus() == 0 && railNames(root).empty();
             }},
            {"the window has painted", afterFrames(*window, 10)},
            screenCapture([window] { return window; }, "command-line-damaged-services.png"),
            {"the file is mended and the program's change brings the services back",
             [&, mended = false]() mutable {
                 if (!mended) {
                     KavoPersistenceStore files(store);
                     files.saveServices({desk, chat});
                     mended = files.flush().has_value();
                 }
                 return mendedReload.exitStatus() == 0 && railNames(root) == std::vector{desk.name, chat.name};
             }},
            {"the pinned page loads again on the site data it left, and the cards are all there",
             [&] {
                 return pageSettled(vm, chat.id, "Bravo Chat again") && hasWebsiteData(desk) &&
                        cardTitles(root) == std::vector<std::string>{"Bravo news", "Desk news"};
             }},
            faviconSearchesEnded(),
        };
    });
    EXPECT_EQ(run.failedStep, "");
}
