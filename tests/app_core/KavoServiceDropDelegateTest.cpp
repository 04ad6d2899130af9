#include "app/ViewState/KavoServiceDropDelegate.hpp"

#include "app_core/WorkspaceFixture.hpp"

namespace vorn::test::workspace {
namespace {

class KavoServiceDropDelegateTest : public WorkspaceFixture {
protected:
    // Five services A to E; A, C and E in group Work, B and D in Home.
    void makeFive() {
        list.clear();
        for (char name = 'A'; name <= 'E'; ++name) {
            auto s = service(std::string(1, name), name - 'A');
            s.workspaceGroup = (name - 'A') % 2 == 0 ? "Work" : "Home";
            list.push_back(s);
        }
        saveServices(list);
        make();
    }
    VornUUID id(char name) const { return list[static_cast<std::size_t>(name - 'A')].id; }
    KavoServiceDropDelegate delegateFor(char name) { return {id(name), dragState, vm->serviceReordering()}; }
    std::string order(const std::vector<KavoServiceInstance>& services) const {
        std::string names;
        for (const auto& s : services) names += s.name;
        return names;
    }

    std::vector<KavoServiceInstance> list;
    KavoSidebarDragState dragState;
};

// Each case drags one row over the rows named in `entered`, in that order, as the pointer meets them.
TEST_F(KavoServiceDropDelegateTest, EnteringRowsMovesTheDraggedServiceLiveAndSavesEachStep) {
    struct Case {
        const char* what;
        char dragged;  // '-' for a drag that did not start on a row, '?' for a service removed meanwhile
        const char* entered;
        std::optional<std::string> group;
        const char* expected;
    };
    const Case cases[] = {
        {"third upwards past the second onto the first", 'C', "BA", {}, "CABDE"},
        {"first down over itself onto the third", 'A', "BAC", {}, "BCADE"},
        {"onto the top row becomes first", 'D', "A", {}, "DABCE"},
        {"onto the bottom row becomes last", 'B', "E", {}, "ACDEB"},
        {"down two rows and back up one", 'B', "CDD", {}, "ACBDE"},
        {"resting on its own row", 'C', "C", {}, "ABCDE"},
        {"a drag from elsewhere moves nothing", '-', "AE", {}, "ABCDE"},
        {"a service no longer listed moves nothing", '?', "A", {}, "ABCDE"},
        {"filtered rows use the full list, hidden ones keep their order", 'E', "C", "Work", "ABECD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeFive();
        vm->workspaceGroups().selectWorkspaceGroup(c.group);
        if (c.dragged == '-')
            dragState.endDrag();
        else
            dragState.beginDrag(c.dragged == '?' ? VornUUID::random() : id(c.dragged));
        for (const char* row = c.entered; *row; ++row) delegateFor(*row).dropEntered();

        EXPECT_EQ(order(vm->serviceListing().serviceList.services.get()), c.expected);
        const auto stored = store->loadServices();
        EXPECT_EQ(order(stored), c.expected);
        for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].orderIndex, static_cast<std::int64_t>(i));
        // Only a drop ends the drag; entering rows keeps it going.
        EXPECT_EQ(dragState.draggingServiceID.get().has_value(), c.dragged != '-');
    }
}

TEST_F(KavoServiceDropDelegateTest, ADropOnlyEndsTheDragWhereverItLands) {
    makeFive();
    for (const char row : {'B', 'C'}) {  // on another row and on the dragged row itself
        dragState.beginDrag(id('C'));
        EXPECT_TRUE(delegateFor(row).performDrop());
        EXPECT_FALSE(dragState.draggingServiceID.get());
        EXPECT_EQ(order(vm->serviceListing().serviceList.services.get()), "ABCDE");
    }
    // Foreign text dropped with no drag of a row going on is accepted and changes nothing.
    EXPECT_TRUE(delegateFor('A').performDrop());
    EXPECT_FALSE(dragState.draggingServiceID.get());
    EXPECT_EQ(order(store->loadServices()), "ABCDE");
}

}  // namespace
}  // namespace vorn::test::workspace
