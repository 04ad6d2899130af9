/*
 * Writes a service list to a JSON file through the export panel and reads it back through the
 * import panel, under different starting lists and selections. Each test exports once and then
 * runs its cases against that same file, starting each case again with make(). The checks compare
 * the list order, the identities of the copies, the selection and the pages the pool was asked to
 * create.
 */
#include "app_core/rules/RulePartsFixture.hpp"

#include <filesystem>
#include <set>
#include <vector>

namespace vorn::test::rules {
namespace {

class KavoServicesBackupTest : public RulePartsFixture {
protected:
    KavoServicesBackupTest() {
        a.urlString = "https://a.example.org";
        b.urlString = "https://b.example.org";
        c.urlString = "https://c.example.org";
    }
    void exportTo(const std::filesystem::path& file) {
        parts->servicesBackup.presentExportPanel();
        filePanels->answer(file);
    }
    void importFrom(const std::filesystem::path& file) {
        parts->servicesBackup.presentImportPanel();
        filePanels->answer(file);
    }
    const std::filesystem::path file = directory / "backup.json";
};

TEST_F(KavoServicesBackupTest, AnImportAddsCopiesAfterTheListAndSelectsOnlyWhenNothingIsSelected) {
    make({a, b});
    exportTo(file);
    ASSERT_EQ(toastText(), "Exported 2 services");

    struct Case {
        const char* name;
        std::vector<KavoServiceInstance> listed;
        bool selectFirst;
        // Equals the number of services listed before the import, so it is also the index of the
        // first copy: 0 in an empty list, 1 beside c.
        std::size_t importedAt;
        bool importSelected;
    };
    const std::vector<Case> cases{
        {"into an empty list", {}, false, 0, true},
        {"beside a selection", {c}, true, 1, false},
        {"beside services, none selected", {c}, false, 1, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Cleared before the list is made, so a page created by make() or by the selection would
        // count too. Beside a selection the pool must stay empty through the whole case.
        pool->created.clear();
        make(k.listed);
        if (k.selectFirst) parts->selectionCommands.selectService(c.id, false);
        importFrom(file);
        const auto& list = parts->serviceList.services.get();
        // This has to stop the test on a wrong size, because the lines below index up to
        // importedAt + 1.
        ASSERT_EQ(list.size(), k.importedAt + 2);
        const auto& first = list[k.importedAt];
        EXPECT_EQ(first.name, "A");
        EXPECT_EQ(list[k.importedAt + 1].name, "B");
        std::set<VornUUID> identities;
        for (const auto& s : list) {
            identities.insert(s.id);
            identities.insert(s.sessionID);
        }
        EXPECT_FALSE(identities.contains(a.id) || identities.contains(a.sessionID)) << "copies are new services";
        // Only the step between the two copies is fixed here, not the value the first one starts
        // from.
        EXPECT_EQ(list[k.importedAt].orderIndex + 1, list[k.importedAt + 1].orderIndex);
        EXPECT_TRUE(parts->runtime.contains(first.id));
        // What gets selected is the front of the whole list, which need not be an import. Into an
        // empty list that is the copy of A, but beside an unselected c it is c itself, and c is
        // then the one page created and the selection stored.
        if (k.importSelected) {
            const auto& chosen = list.front();
            EXPECT_EQ(selected(), chosen.id);
            EXPECT_EQ(pool->created, std::vector<VornUUID>{chosen.id});
            EXPECT_EQ(storedSettings().lastSelectedServiceID, chosen.id);
        } else {
            EXPECT_EQ(selected(), c.id);
            EXPECT_TRUE(pool->created.empty());
        }
        EXPECT_EQ(toastText(), "Imported 2 services with fresh isolated sessions");
    }
}

// Imported services pinned awake load at once, after the selected one and in list order; the others sleep
// until chosen.
TEST_F(KavoServicesBackupTest, PinnedImportsLoadAfterTheSelectedOneAndTheOthersSleep) {
    const auto mail = service("Mail", 0), chat = service("Chat", 1, true), notes = service("Notes", 2),
               team = service("Team", 3, true);
    make({mail, chat, notes, team});
    exportTo(file);

    struct Case {
        const char* name;
        std::vector<KavoServiceInstance> listed;
        bool selectFirst;
        // The imported ones loaded, by their places among the imports, in the order they load.
        std::vector<std::size_t> loaded;
    };
    // Mail, at place 0, loads only in the first case, where it is at the front and gets selected
    // without being pinned. In the other two c holds the front, so only the pinned Chat and Team
    // load among the imports.
    const std::vector<Case> cases{
        {"into an empty list", {}, false, {0, 1, 3}},
        {"beside a selection", {c}, true, {1, 3}},
        {"beside services, none selected", {c}, false, {1, 3}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        make(k.listed);
        if (k.selectFirst) parts->selectionCommands.selectService(c.id, false);
        // Cleared after the selection, unlike in the test above, so only pages created by the
        // import are compared.
        pool->created.clear();
        importFrom(file);
        const auto& list = parts->serviceList.services.get();
        ASSERT_EQ(list.size(), k.listed.size() + 4);
        // Turns a place among the imports into an id: with c listed, imported(1) is list[2], the
        // copy of Chat.
        const auto imported = [&](std::size_t i) { return list[k.listed.size() + i].id; };
        std::vector<VornUUID> loaded;
        // With c listed but not selected, the import selects c, so its page comes before the
        // pinned ones: c, list[2], list[4].
        if (!k.listed.empty() && !k.selectFirst) loaded.push_back(c.id);
        for (auto i : k.loaded) loaded.push_back(imported(i));
        EXPECT_EQ(pool->created, loaded) << "the selected one first, then the pinned ones in list order";
        EXPECT_EQ(state(imported(1)).lifecycle, KavoServiceLifecycle::loading);
        EXPECT_EQ(state(imported(2)).lifecycle, KavoServiceLifecycle::notLoaded) << "sleeps until chosen";
    }
}

}  // namespace
}  // namespace vorn::test::rules
