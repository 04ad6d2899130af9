#include "platform/KavoRealtimeKit.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/unit/MainLoopWait.hpp"
#include "support/unit/PrivateSessionBus.hpp"

namespace vorn {
namespace {

// GDBus checks incoming arguments against this description, so a call that reaches the handler has
// the "(ti)" shape that it unpacks.
constexpr const char* realtimeKitInterface = R"(<node>
  <interface name="org.freedesktop.RealtimeKit1">
    <method name="MakeThreadHighPriority"><arg name="thread" type="t" direction="in"/><arg name="priority" type="i" direction="in"/></method>
  </interface>
</node>)";

// RealtimeKit's object on a private bus, recording what it is asked.
class RealtimeKitService {
public:
    explicit RealtimeKitService(const test::PrivateSessionBus& bus) : connection_(bus.newConnection()) {
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(realtimeKitInterface, nullptr);
        static const GDBusInterfaceVTable table{&RealtimeKitService::called, nullptr, nullptr, {}};
        registration_ = g_dbus_connection_register_object(connection_, "/org/freedesktop/RealtimeKit1",
                                                          node->interfaces[0], &table, this, nullptr, nullptr);
        // The registration holds its own reference to the interface, so the parsed node can go.
        g_dbus_node_info_unref(node);
        owner_ = g_bus_own_name_on_connection(connection_, "org.freedesktop.RealtimeKit1", G_BUS_NAME_OWNER_FLAGS_NONE,
                                              &RealtimeKitService::acquired, nullptr, this, nullptr);
    }
    ~RealtimeKitService() {
        // The name and the object were registered with a pointer to this service, so both are
        // withdrawn before it and its connection go.
        g_bus_unown_name(owner_);
        g_dbus_connection_unregister_object(connection_, registration_);
        g_object_unref(connection_);
    }
    bool owned() {
        return test::iterateMainContextUntil([this] { return owned_; });
    }

    // Thread id and priority of each call, in order of arrival.
    std::vector<std::pair<guint64, gint32>> requests;

private:
    static void acquired(GDBusConnection*, const char*, gpointer self) {
        static_cast<RealtimeKitService*>(self)->owned_ = true;
    }
    static void called(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                       GDBusMethodInvocation* invocation, gpointer self) {
        guint64 thread = 0;
        gint32 priority = 0;
        g_variant_get(parameters, "(ti)", &thread, &priority);
        static_cast<RealtimeKitService*>(self)->requests.emplace_back(thread, priority);
        // A null value sends an empty reply, which fits a method without output arguments, and the
        // call gives up the invocation.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    GDBusConnection* connection_;
    guint registration_ = 0;
    guint owner_ = 0;
    bool owned_ = false;
};

TEST(KavoRealtimeKit, AsksForEachThreadAtTheGivenNicenessAndSendsBeforeItsFlushReturns) {
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    RealtimeKitService service(bus);
    ASSERT_TRUE(service.owned());

    {
        KavoRealtimeKit kit(bus.connection());
        // The service only records the ids, so they need not belong to real threads.
        kit.raise({4101, 4102}, 0);
        // The kit is destroyed right after this and the main context has not run since the raise,
        // so requests still queued here could be lost.
        kit.flush();
    }

    ASSERT_TRUE(test::iterateMainContextUntil([&] { return service.requests.size() == 2; }));
    EXPECT_EQ(service.requests, (std::vector<std::pair<guint64, gint32>>{{4101, 0}, {4102, 0}}));
}

}  // namespace
}  // namespace vorn
