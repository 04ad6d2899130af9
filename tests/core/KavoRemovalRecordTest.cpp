/*
 * Checks a store that keeps one JSON file for each removed service, named after the service id, in
 * the folder removed-services. The fixture gives each test a fresh temporary directory and a
 * record on top of it. The first test follows removals through add, read, service and forget. The
 * second writes files straight into the folder and checks that read reports the bad one as
 * unreadable and leaves its text alone.
 */
#include "core/Services/KavoRemovalRecord.hpp"
#include "kit/Utilities/AtomicFile.hpp"
#include "support/unit/TemporaryDirectory.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

namespace fs = std::filesystem;
using vorn::KavoRemovalRecord;
using vorn::KavoServiceInstance;
using vorn::VornUUID;

namespace {

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file type. The
// struct starts zeroed, so a path that stat cannot read gives 0 and fails the comparison with 0700
// or 0600.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

KavoServiceInstance service(const std::string& name) {
    KavoServiceInstance s;
    s.id = VornUUID::random();
    s.sessionID = VornUUID::random();
    s.name = name;
    return s;
}

KavoRemovalRecord::Removal removalOf(const KavoServiceInstance& s, bool sessionDataGoes = true) {
    return {s.id, s.sessionID, s.name, sessionDataGoes};
}

class KavoRemovalRecordTest : public ::testing::Test {
protected:
    // Members are initialized in the order they are declared, and each one below is built from an
    // earlier one, so this order must stay.
    vorn::test::TemporaryDirectory temp_{"vorn-removals"};
    fs::path store_ = temp_.path() / "store";
    fs::path folder_ = store_ / "removed-services";
    KavoRemovalRecord record_{store_};
};

TEST_F(KavoRemovalRecordTest, EachRemovalIsAPrivateFileUntilItIsForgotten) {
    EXPECT_TRUE(record_.read().removals.empty());
    const auto chat = service("Chat"), mail = service("Mail");
    auto mailToo = service("Mail too");
    // mailToo shares mail's session, so removing mail must not take the session data, and its
    // record is expected with false. No other service uses chat's session, so chat's record says
    // true.
    mailToo.sessionID = mail.sessionID;
    ASSERT_TRUE(record_.add(chat, {chat, mail, mailToo}));
    // Whether the session goes is decided on the list the service was removed from.
    ASSERT_TRUE(record_.add(mail, {chat, mail, mailToo}));
    EXPECT_EQ(modeOf(folder_), 0700u);
    EXPECT_EQ(modeOf(folder_ / (chat.id.toString() + ".json")), 0600u);

    auto expected = std::vector{removalOf(chat), removalOf(mail, false)};
    // The ids are random and read returns the removals ordered by service id, so the expected list
    // needs the same order.
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.serviceID < b.serviceID; });
    const auto contents = record_.read();
    EXPECT_EQ(contents.removals, expected);
    EXPECT_TRUE(contents.unreadable.empty());
    const auto stood = contents.removals[0].service();
    EXPECT_EQ(std::tie(stood.id, stood.sessionID, stood.name),
              std::tie(expected[0].serviceID, expected[0].sessionID, expected[0].name));

    record_.forget(chat.id);
    // Forgetting an id that has no record must leave the others alone.
    record_.forget(VornUUID::random());
    EXPECT_EQ(record_.read().removals, std::vector{removalOf(mail, false)});
}

// A file that names no removal safely is left as it is and takes nothing: its session id could name a folder
// outside the store, and its name is what forgetting it would remove.
TEST_F(KavoRemovalRecordTest, AFileThatNamesNoRemovalSafelyNamesNone) {
    const auto chat = service("Chat");
    const auto id = chat.id.toString(), session = chat.sessionID.toString();
    struct Case {
        const char* what;
        std::string name;
        std::string text;
    } cases[] = {
        {"cut short", id + ".json", R"({"id": ")" + id},
        {"a session id that is a path", id + ".json",
         R"({"id": ")" + id + R"(", "sessionID": "../../victim", "name": "Chat"})"},
        {"a name that is not its id", VornUUID::random().toString() + ".json",
         R"({"id": ")" + id + R"(", "sessionID": ")" + session + R"(", "name": "Chat"})"},
        {"no name", id + ".json", R"({"id": ")" + id + R"(", "sessionID": ")" + session + R"("})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::ofstream(folder_ / c.name) << c.text;
        // Neither a write in progress nor another kind of file is a removal.
        std::ofstream(folder_ / ("." + id + ".json.Ab12Cd")) << "{";
        std::ofstream(folder_ / "notes.txt") << "{";

        const auto contents = record_.read();
        EXPECT_TRUE(contents.removals.empty());
        // Exactly one, because the dot file and notes.txt must not be reported as unreadable
        // either. The assertion also guards the index below.
        ASSERT_EQ(contents.unreadable.size(), 1u);
        EXPECT_EQ(contents.unreadable[0].file, folder_ / c.name);
        EXPECT_FALSE(contents.unreadable[0].reason.empty());
        EXPECT_EQ(*vorn::readWholeFile(folder_ / c.name), c.text);
    }
}

}  // namespace
