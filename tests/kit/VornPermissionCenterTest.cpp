/*
 * Checks how the center works out a permission's state from the two things its constructor takes:
 * a folder of device nodes and a session bus connection. The tests give it a temporary folder and
 * either no bus or a private one, so the machine's own devices and services don't count. One
 * center is asked again while files, services and properties appear around it, and its answers
 * have to follow, so a state kept from an earlier call would fail here.
 */
#include "kit/System/VornPermissionCenter.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/TemporaryDirectory.hpp"

namespace fs = std::filesystem;
using vorn::VornPermissionCenter;
using vorn::VornPermissionState;
using Kind = vorn::VornSystemPermissionKind;

namespace {

// Makes the parent folders first, because ofstream creates a file but not the folders on the way
// to it.
void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "";
}

TEST(VornSystemPermissionKindTest, OnlyTheExactRawValueNamesAKind) {
    for (auto kind : vorn::allSystemPermissionKinds)
        EXPECT_EQ(vorn::systemPermissionKindFromRawValue(vorn::rawValue(kind)), kind);
    EXPECT_EQ(vorn::systemPermissionKindFromRawValue("screenRecording"), Kind::screenRecording);
    // No case folding, trimming or other spelling is accepted, and the empty string is no kind.
    for (const char* other : {"screen_recording", "ScreenRecording", "", "camera "})
        EXPECT_FALSE(vorn::systemPermissionKindFromRawValue(other)) << other;
}

TEST(VornPermissionCenterTest, DevicesDecideCameraAndMicrophoneAndGrantsLinuxDoesNotKeepSaySo) {
    vorn::test::TemporaryDirectory devices;
    VornPermissionCenter center(devices.path(), nullptr);
    for (auto kind : {Kind::accessibility, Kind::screenRecording, Kind::systemAudio})
        EXPECT_EQ(center.state(kind), VornPermissionState::noLinuxMeaning);
    EXPECT_EQ(center.state(Kind::notifications), VornPermissionState::unavailable);  // no bus at all

    EXPECT_EQ(center.state(Kind::camera), VornPermissionState::unavailable);
    EXPECT_EQ(center.state(Kind::microphone), VornPermissionState::unavailable);
    touch(devices / "snd" / "pcmC0D0p");  // playback only
    EXPECT_EQ(center.state(Kind::microphone), VornPermissionState::unavailable);
    // ALSA names a PCM node by card, device and direction: the final c is capture, so this is
    // device 0 of card 1, to record from.
    touch(devices / "snd" / "pcmC1D0c");
    touch(devices / "video0");
    EXPECT_EQ(center.state(Kind::microphone), VornPermissionState::available);
    EXPECT_EQ(center.state(Kind::camera), VornPermissionState::available);
}

TEST(VornPermissionCenterTest, TheBusDecidesNotificationsAndARunningPortalDecidesTheCamera) {
    vorn::test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.ok());
    vorn::test::TemporaryDirectory devices;
    // The node is there from the start, so the camera's later "unavailable" can come only from the
    // portal.
    touch(devices / "video0");
    VornPermissionCenter center(devices.path(), bus.connection());
    EXPECT_EQ(center.state(Kind::notifications), VornPermissionState::unavailable);
    ASSERT_TRUE(bus.startMock("notification_daemon", "org.freedesktop.Notifications"));
    EXPECT_EQ(center.state(Kind::notifications), VornPermissionState::available);

    // A portal without a camera outranks the device node; with one, it asks the user.
    ASSERT_NE(bus.startProgram({"/usr/bin/python3", "-m", "dbusmock", "org.freedesktop.portal.Desktop",
                                "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Camera"},
                               "org.freedesktop.portal.Desktop"),
              nullptr);
    EXPECT_EQ(center.state(Kind::camera), VornPermissionState::unavailable);
    // The mock gains the property while it runs. With a null error argument a failed call shows
    // only as a null result, hence the assertion before the unref.
    GVariant* added = g_dbus_connection_call_sync(
        bus.connection(), "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.DBus.Mock", "AddProperty",
        g_variant_new("(ssv)", "org.freedesktop.portal.Camera", "IsCameraPresent", g_variant_new_boolean(TRUE)),
        nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    ASSERT_NE(added, nullptr);
    g_variant_unref(added);
    EXPECT_EQ(center.state(Kind::camera), VornPermissionState::askedWhenUsed);
}

}  // namespace
