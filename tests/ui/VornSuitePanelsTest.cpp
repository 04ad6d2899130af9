/*
 * Checks the suite's shared panels (quick actions strip, offload banner, memory pill and gauge
 * card) and the brand mark as real GTK widgets. For the panel tests, the fixture sets up a private
 * world of installed siblings and publishes status files that the shared telemetry bus reads back
 * into the values the panels are built from. Tests then look for labels and buttons by their text,
 * click them, and run the main loop where an answer comes from another process. Several also leave
 * pictures among the artefacts. Statuses must be published before a summary or status is read,
 * which is why SetUp does it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <nlohmann/json.hpp>

#include "kit/Design/Emblems/VornAppEmblem.hpp"
#include "kit/Design/VornBrandMark.hpp"
#include "kit/Design/VornComputedStyle.hpp"
#include "kit/Design/VornGlassStyle.hpp"
#include "kit/Design/VornGlassTokens.hpp"
#include "kit/Design/VornGroundBackground.hpp"
#include "kit/Design/VornOffloadProgressBanner.hpp"
#include "kit/Design/VornSuiteQuickActionsStrip.hpp"
#include "kit/Design/VornVirtualMemoryGaugeCard.hpp"
#include "kit/Design/VornVirtualMemoryHeaderPill.hpp"
#include "kit/System/VornSuiteCommandBus.hpp"
#include "kit/System/VornSuiteJSON.hpp"
#include "kit/System/VornSuiteTelemetryBus.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/PrivateSessionBus.hpp"
#include "support/unit/SuiteWorld.hpp"
#include "support/unit/TestPaths.hpp"
#include "ui/WidgetActions.hpp"
#include "ui/WindowScreenshot.hpp"

using namespace vorn;
using A = VornSuiteApp;
using vorn::test::SuiteWorld;

namespace {

const auto fixtures = test::sourceDirectory() / "tests/fixtures/suite";

// A world with the three siblings installed and the fixture statuses published as fresh by this
// process; the kernel's figures come from a fixture /proc.
class SuitePanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The second argument is the command the sibling runs when started; `true` exits at once,
        // so an unintended start has no effect.
        for (auto app : {A::brevik, A::skarn, A::tandro}) world_.install(app, "true");
        const auto telemetry = VornSuiteTelemetryBus::shared().baseDirectory();
        std::filesystem::create_directories(telemetry);
        for (const char* name : {"brevik-live.json", "skarn-live.json"}) {
            auto status = nlohmann::json::parse(*readWholeFile(fixtures / name));
            const auto now =
                VornSuiteDate{std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now())}
                    .text();
            // The fixture's recorded time gives way to the current one, cut to whole seconds and
            // so never ahead of the clock; otherwise the status would count as old.
            status["timestamp"] = now;
            // Names a process that is alive for the whole test as the sender.
            status["senderPID"] = ::getpid();
            // The progress carries a time of its own, which has to be renewed as well; a status
            // without progress is left as it is.
            if (status.contains("offloadProgress")) status["offloadProgress"]["timestamp"] = now;
            // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on
            // half-published statuses.
            ASSERT_TRUE(writeFileAtomically(telemetry / name, status.dump()));
        }
        VornGlassStyle::install();
    }

    VornVirtualMemorySummary summary() const {
        // Reading a fixture instead of the machine's own /proc keeps figures such as "Swap 1.20
        // GB" the same wherever the test runs.
        return VornSuiteTelemetryBus::shared().readVirtualMemorySummary(
            std::chrono::system_clock::now(), VornKernelMemoryReader(fixtures / "proc", world_.path("no-sys")));
    }
    SkarnLiveStatus skarn() const {
        // Takes the value without checking for one, so it may be called only while the status from
        // SetUp is still fresh.
        return *VornSuiteTelemetryBus::shared().readSkarnStatus(std::chrono::system_clock::now(), 60);
    }
    // Returned by value, so a test can change the pressure or the completion flags without
    // touching what was published. Needs a fresh status that includes progress.
    BrevikOffloadLiveProgress progress() const {
        return *VornSuiteTelemetryBus::shared().readBrevikStatus(std::chrono::system_clock::now(), 60)->offloadProgress;
    }

    // Shows `content` on the dark ground in a window of the given width, waits until it has drawn,
    // and writes the picture to the artefacts.
    void screenshot(Gtk::Widget& content, int width, const std::string& file) {
        Gtk::Window window;
        window.add_css_class("vorn-window");
        // Only the width is fixed; -1 leaves the height to what the content needs.
        window.set_default_size(width, -1);
        auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 14);
        VornComputedStyle::set(*frame, {{"padding", "18px"}, {"background-color", "#0c2a33"}});
        // `content` must not have a parent yet. From here on it belongs to the frame, so a test
        // makes its checks on it before asking for the picture.
        frame->append(content);
        window.set_child(*frame);
        window.present();
        ASSERT_TRUE(test::iterateMainContextUntil(test::afterFrames(window, 6)));
        // The frame is captured rather than `content`, so the padding and the dark ground are in
        // the picture.
        test::writeScreenshot(*frame, test::artefactsDirectory() / file);
        window.close();
    }

    SuiteWorld world_;
    test::PrivateSessionBus session_;
};

// Stacks parentless widgets in a managed box, which the container it is next added to takes over.
Gtk::Box* column(std::initializer_list<Gtk::Widget*> parts) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 14);
    for (auto* part : parts) box->append(*part);
    return box;
}

TEST_F(SuitePanelsTest, QuickActionsStripOffersTheSiblingsChipsAndLooksRight) {
    const auto vm = summary();
    auto* studio =
        Gtk::make_managed<VornSuiteQuickActionsStrip>(A::vornKavo, vm, skarn(), VornLanguage::en, false, nullptr);
    auto* turkish =
        Gtk::make_managed<VornSuiteQuickActionsStrip>(A::vornKavo, vm, skarn(), VornLanguage::tr, false, nullptr);
    // Built without a Skarn status and with Brevik as host, to show what drops out for each of
    // these reasons.
    auto* compact =
        Gtk::make_managed<VornSuiteQuickActionsStrip>(A::brevik, vm, std::nullopt, VornLanguage::en, true, nullptr);
    for (const char* chip :
         {"Smart RAM Offload", "Thaw Apps (2)", "Virtual Disk Lab", "Kill Frozen (3)", "24h Usage", "Thermals & Fan"})
        EXPECT_NE(test::buttonNamed(*studio, chip), nullptr) << chip;
    EXPECT_TRUE(test::containsLabel(*turkish, "Donmuşları Öldür (3)"));
    EXPECT_TRUE(test::containsLabel(*turkish, "Suite Hızlı İşlemler"));
    // The host's own chips and, compact, the window chips and the label are left out.
    EXPECT_EQ(test::buttonNamed(*compact, "Smart RAM Offload"), nullptr);
    EXPECT_EQ(test::buttonNamed(*compact, "24h Usage"), nullptr);
    // The count comes from the Skarn status: "Kill Frozen (3)" on the strip that was given one,
    // the bare name here.
    EXPECT_NE(test::buttonNamed(*compact, "Kill Frozen"), nullptr);
    EXPECT_FALSE(test::containsLabel(*compact, "Suite Actions"));
    screenshot(*column({studio, turkish, compact}), 1500, "suite-quick-actions-strip.png");
}

TEST_F(SuitePanelsTest, AStripWithNothingToOfferShowsNothing) {
    VornSuiteQuickActionsStrip strip(A::vornKavo, std::nullopt, std::nullopt, VornLanguage::en, false, nullptr);
    // Summary and status are both missing, yet the strip shows: installed siblings are enough to
    // offer chips.
    EXPECT_TRUE(strip.get_visible());
    for (auto app : {A::brevik, A::skarn, A::tandro}) world_.uninstall(app);
    VornSuiteQuickActionsStrip empty(A::vornKavo, std::nullopt, std::nullopt, VornLanguage::en, false, nullptr);
    EXPECT_FALSE(empty.get_visible());
    // The emptied strip holds no child at all, not just an empty row.
    EXPECT_EQ(empty.get_child(), nullptr);
}

TEST_F(SuitePanelsTest, ChipsCommandTheSiblingsAndSayHowItWent) {
    // Stands in for the sibling's command-line tool; the "summary" field of the JSON it prints is
    // the text the strip must report.
    SuiteWorld::writeTool(world_.home() / ".local/bin/brevik-cli", R"(echo '{"summary": "Offloaded 1.2 GB"}')");
    std::vector<std::string> said;
    VornSuiteQuickActionsStrip strip(A::vornKavo, std::nullopt, std::nullopt, VornLanguage::en, false,
                                     [&](const std::string& text) { said.push_back(text); });
    test::click(*test::buttonNamed(strip, "Smart RAM Offload"));
    // The tool runs as a separate process, so its answer arrives through the main loop. The
    // assertion also guards the `said[0]` below.
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return said.size() == 1; }));
    EXPECT_EQ(said[0], "Offloaded 1.2 GB");

    // Skarn is installed but not running: its command waits in its file and Skarn is started.
    const auto marker = world_.path("skarn-started");
    // Installs Skarn again with a command that leaves a file behind, so that its start can be
    // observed.
    world_.install(A::skarn, "touch " + marker.string());
    test::click(*test::buttonNamed(strip, "Target Window"));
    // Read straight after the click with no main loop in between: this message comes at once,
    // unlike the offload's.
    EXPECT_EQ(said.back(), "Skarn window targeter activated");
    EXPECT_TRUE(VornSuiteCommandBus::shared().peekPendingCommand(A::skarn, std::chrono::system_clock::now(), 25));
    // The started program runs on its own time, so its file has to be waited for.
    EXPECT_TRUE(test::iterateMainContextUntil([&] { return std::filesystem::exists(marker); }));

    world_.uninstall(A::tandro);
    // The strip was built while Tandro was installed, so its chip is still there; the message
    // shows that a click checks the installation anew.
    test::click(*test::buttonNamed(strip, "Tandro HUD"));
    EXPECT_EQ(said.back(), "Tandro is not installed");
}

TEST_F(SuitePanelsTest, OffloadBannerFormsAndItsButtons) {
    auto running = progress();
    int cancelled = 0, dismissed = 0;
    auto* regular = Gtk::make_managed<VornOffloadProgressBanner>(
        running, VornLanguage::en, false, [&] { ++cancelled; }, [&] { ++dismissed; });
    EXPECT_TRUE(test::containsLabel(*regular, "STEP 2/4"));
    EXPECT_TRUE(test::containsLabel(*regular, "37%"));
    EXPECT_TRUE(test::containsLabel(*regular, "1.20 GB / 3.20 GB"));
    EXPECT_TRUE(test::containsLabel(*regular, "4. Release & Verify"));
    test::click(*test::buttonNamed(*regular, "Cancel"));
    EXPECT_EQ(cancelled, 1);

    // The compact form, here also without callbacks, keeps the step count but has neither the list
    // of phases nor a cancel button.
    auto* compact = Gtk::make_managed<VornOffloadProgressBanner>(running, VornLanguage::tr, true, nullptr, nullptr);
    EXPECT_TRUE(test::containsLabel(*compact, "ADIM 2/4"));
    EXPECT_FALSE(test::containsLabel(*compact, "1. Bellek Ölçümü"));
    EXPECT_EQ(test::buttonNamed(*compact, "İptal"), nullptr);

    // The copy keeps the byte counts of the running state, so their absence below is due to the
    // completed form and not to missing data.
    auto done = running;
    done.isRunning = false;
    done.isCompletedSummary = true;
    done.fractionCompleted = 1;
    // Both titles are set because the progress carries one per language.
    done.phaseTitleEN = "Memory released";
    done.phaseTitleTR = "Bellek iade edildi";
    auto* finished =
        Gtk::make_managed<VornOffloadProgressBanner>(done, VornLanguage::tr, false, nullptr, [&] { ++dismissed; });
    EXPECT_TRUE(test::containsLabel(*finished, "TAMAMLANDI"));
    EXPECT_FALSE(test::containsLabel(*finished, "1.20 GB / 3.20 GB"));

    screenshot(*column({regular, compact, finished}), 720, "suite-offload-banner.png");
}

TEST_F(SuitePanelsTest, MemoryPillAndGaugeCard) {
    const auto vm = summary();
    // Holds only if the summary took in the status SetUp published; the pool, disk and frozen-app
    // texts below depend on it.
    ASSERT_TRUE(vm.isBrevikRunning);
    int taps = 0;
    auto* pill = Gtk::make_managed<VornVirtualMemoryHeaderPill>(vm, VornLanguage::en, [&] { ++taps; });
    // 1'200'000'000 bytes become "1,20 GB": units are decimal, the Turkish text uses a decimal
    // comma, and the absent pool and disk leave no empty parts.
    auto* swapOnly = Gtk::make_managed<VornVirtualMemoryHeaderPill>(
        VornVirtualMemorySummary{.swapTotalBytes = 2'000'000'000, .swapUsedBytes = 1'200'000'000}, VornLanguage::tr,
        nullptr);
    // A default summary has no figures to list, so the pill falls back to a fixed short text.
    auto* standby =
        Gtk::make_managed<VornVirtualMemoryHeaderPill>(VornVirtualMemorySummary{}, VornLanguage::en, nullptr);
    EXPECT_TRUE(test::containsLabel(*pill, "VM: Pool 8.00 GB + vDisk 16.00 GB + Swap 1.20 GB"));
    EXPECT_TRUE(test::containsLabel(*swapOnly, "Sanal Bellek: Swap 1,20 GB"));
    EXPECT_TRUE(test::containsLabel(*standby, "VM ON"));
    test::click(*pill);
    EXPECT_EQ(taps, 1);
    auto* pills = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, 10);
    for (auto* p : {pill, swapOnly, standby}) pills->append(*p);

    std::vector<std::string> said;
    auto* card =
        Gtk::make_managed<VornVirtualMemoryGaugeCard>(vm, VornLanguage::en, VornGlassTokens::accentCyan, A::vornKavo,
                                                      [&](const std::string& text) { said.push_back(text); });
    for (const char* text : {"ACTIVE", "Brevik Live", "Linux Swap (2)", "BrevikPool-A", "2 frozen", "↓ 850.0 MB"})
        EXPECT_TRUE(test::containsLabel(*card, text)) << text;
    for (const char* button : {"Smart Offload", "Thaw (2)", "Disk Lab"})
        EXPECT_NE(test::buttonNamed(*card, button), nullptr) << button;

    // The card's counterpart of the standby pill: with all figures at their defaults it must still
    // show a state and a zero amount.
    auto* narrow = Gtk::make_managed<VornVirtualMemoryGaugeCard>(VornVirtualMemorySummary{}, VornLanguage::tr,
                                                                 VornGlassTokens::accentCyan, A::vornKavo, nullptr);
    EXPECT_TRUE(test::containsLabel(*narrow, "HAZIR"));
    EXPECT_TRUE(test::containsLabel(*narrow, "0 B (Boşta)"));
    screenshot(*column({pills, card}), 760, "suite-memory-pill-and-gauge.png");
    // A narrow card stacks its gauges and wraps its figures.
    screenshot(*narrow, 380, "suite-memory-gauge-narrow.png");
}

// The first widget under `root` (itself included) with the class `name`.
Gtk::Widget* withClass(Gtk::Widget& root, const char* name) {
    // Searches depth first, parent before children, so a match deep inside an earlier child wins
    // over a later sibling. Returns null when nothing matches.
    if (root.has_css_class(name)) return &root;
    for (auto* child = root.get_first_child(); child; child = child->get_next_sibling())
        if (auto* found = withClass(*child, name)) return found;
    return nullptr;
}

// The style sheet colours the states' parts by class, while the banner's bar, the pill's dot and the
// gauges are drawn in the colours the code chooses: both must agree in every state.
TEST_F(SuitePanelsTest, StateClassesPaintTheColoursTheDrawingsUse) {
    // One panel in one state: the class of the part the sheet colours, and the colour the code's
    // own function gives for that same state.
    struct Case {
        Gtk::Widget* widget;
        const char* part;
        VornColor drawn;
    };
    std::vector<Case> cases;
    auto running = progress();
    // Each pressure gives one banner and two cases, one for each coloured part, so six in all.
    for (const char* pressure : {"", "warning", "critical"}) {
        running.livePressure = pressure;
        auto* banner = Gtk::make_managed<VornOffloadProgressBanner>(running, VornLanguage::en, true, nullptr, nullptr);
        for (const char* part : {"vorn-offload-badge", "vorn-offload-share"})
            cases.push_back({banner, part, VornOffloadProgressBanner::accentColor(running)});
    }
    // Copied after the loop, so it still has the "critical" pressure of the last pass; the
    // finished banner is checked with that pressure set.
    auto done = running;
    done.isRunning = false;
    done.isCompletedSummary = true;
    auto* finished = Gtk::make_managed<VornOffloadProgressBanner>(done, VornLanguage::en, false, nullptr, nullptr);
    cases.push_back({finished, "vorn-offload-badge", VornOffloadProgressBanner::accentColor(done)});

    const VornVirtualMemorySummary standby;
    VornVirtualMemorySummary warned{.swapTotalBytes = 2'000'000'000, .swapUsedBytes = 1'200'000'000};
    warned.pressureLevel = "warning";
    VornVirtualMemorySummary expanding{.mountedRAMDiskCount = 1, .ramDiskTotalBytes = 2'000'000'000};
    auto critical = expanding;
    critical.pressureLevel = "critical";
    // Four states with a pill and a card each add eight cases. Inside the loop `summary` is the
    // loop's value and hides the fixture's method of that name.
    for (const auto& summary : {standby, warned, expanding, critical}) {
        cases.push_back({Gtk::make_managed<VornVirtualMemoryHeaderPill>(summary, VornLanguage::en, nullptr),
                         "vorn-memory-pill-row", VornVirtualMemoryHeaderPill::tint(summary)});
        cases.push_back({Gtk::make_managed<VornVirtualMemoryGaugeCard>(
                             summary, VornLanguage::en, VornGlassTokens::accentCyan, A::vornKavo, nullptr),
                         "vorn-memory-state-capsule", VornVirtualMemoryGaugeCard::statusColor(summary)});
    }

    Gtk::Window window;
    window.add_css_class("vorn-window");
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 4);
    // The two cases of a banner share one widget. The second finds it already in the box and skips
    // it, as a GTK widget can have only one parent.
    for (const auto& c : cases)
        if (!c.widget->get_parent()) box->append(*c.widget);
    window.set_child(*box);
    window.present();
    for (const auto& c : cases) {
        auto* part = withClass(*c.widget, c.part);
        // Must be fatal, since the part is dereferenced next.
        ASSERT_NE(part, nullptr) << c.part;
        const auto painted = part->get_style_context()->get_color();
        // GTK hands back the colour as separate channels; both sides are put into CSS form first,
        // so the comparison is between written colours rather than raw floating-point values.
        EXPECT_EQ(VornColor({painted.get_red(), painted.get_green(), painted.get_blue(), painted.get_alpha()}).css(),
                  c.drawn.css())
            << c.part;
    }
    window.close();
}

TEST_F(SuitePanelsTest, TheGaugeCardsBackgroundCommandsReportTheirOutcome) {
    // The tool succeeds but prints nothing, so there is no summary to pass on and the card has to
    // report a general completion message instead.
    SuiteWorld::writeTool(world_.home() / ".local/bin/brevik-cli", "exit 0");
    std::vector<std::string> said;
    VornVirtualMemoryGaugeCard card(summary(), VornLanguage::en, VornGlassTokens::accentCyan, A::vornKavo,
                                    [&](const std::string& text) { said.push_back(text); });
    test::click(*test::buttonNamed(card, "Smart Offload"));
    // As with the strip, the outcome comes only after the tool has ended, through the main loop.
    ASSERT_TRUE(test::iterateMainContextUntil([&] { return said.size() == 1; }));
    EXPECT_EQ(said[0], "brevik-cli completed.");
}

TEST(VornBrandMark, ShowsAnAppsEmblemOrTheMakersMark) {
    // Draws a mark in a window of its own and returns its raw pixels, so two styles can be
    // compared exactly.
    auto pixels = [](VornBrandMarkStyle style) {
        Gtk::Window window;
        auto* mark = Gtk::make_managed<VornBrandMark>(32, style);
        window.set_child(*mark);
        window.present();
        // An EXPECT, because ASSERT returns without a value and cannot be used in a lambda that
        // returns the bytes.
        EXPECT_TRUE(test::iterateMainContextUntil(test::afterFrames(window, 3)));
        GdkTexture* texture = test::renderWidget(*mark);
        // Four bytes per pixel with no padding between rows, matching the stride given to the
        // download: a 32 by 32 texture takes 32 * 32 * 4 = 4096 bytes.
        std::vector<guchar> bytes(
            static_cast<std::size_t>(gdk_texture_get_width(texture) * gdk_texture_get_height(texture) * 4));
        gdk_texture_download(texture, bytes.data(), gdk_texture_get_width(texture) * 4);
        // The pixels are already copied into `bytes`, so the texture reference can be dropped
        // before returning.
        g_object_unref(texture);
        window.close();
        return bytes;
    };
    // This test program is none of the suite's apps.
    EXPECT_EQ(pixels(VornBrandMarkStyle::currentApp()), pixels(VornBrandMarkStyle::quillSuite()));
    // Gives the equality above its meaning: if every style drew the same picture, or nothing, that
    // check would pass but this one would fail.
    EXPECT_NE(pixels(VornBrandMarkStyle::app(VornAppIdentity::vornKavo)), pixels(VornBrandMarkStyle::quillSuite()));
}

}  // namespace
