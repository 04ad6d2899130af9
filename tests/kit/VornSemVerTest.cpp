/*
 * Pins down the version rules: how text and JSON become a three-part version, how versions compare
 * and bump, which transitions are allowed, and how the app's own version is chosen from stamped
 * values and fallbacks. Parsing and JSON decoding report failure through their return value, so
 * each failing case is checked without exceptions. Negative parts are treated differently by each
 * way in: the constructor clamps them, text parsing rejects them and JSON decoding keeps them. The
 * transition table names the error kind and its exact message, so the order in which the rules are
 * tried is fixed as well.
 */
#include "kit/Utilities/VornAppVersion.hpp"
#include "kit/Utilities/VornSemVer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <VornBuildInfo.hpp>

namespace {

using vorn::VornAppVersion;
using vorn::VornSemVer;
using vorn::VornSemVerError;
using Kind = vorn::VornVersionBumpKind;

TEST(VornSemVerTest, ParsesOnlyThreeNonNegativeDecimalParts) {
    struct Case {
        const char* text;
        std::optional<VornSemVer> expected;
    };
    // Outer white space, one leading v in either case, a plus sign before the first number and
    // leading zeros are accepted, so "01.002.3" gives 1.2.3. White space or a minus sign inside
    // the text is not, nor is a suffix. The largest signed 64-bit value still parses, and one more
    // fails instead of wrapping round.
    const Case cases[] = {
        {"1.2.3", VornSemVer(1, 2, 3)},
        {"  v1.2.3\n", VornSemVer(1, 2, 3)},
        {"V0.0.0", VornSemVer(0, 0, 0)},
        {"01.002.3", VornSemVer(1, 2, 3)},
        {"+1.2.3", VornSemVer(1, 2, 3)},
        {"9223372036854775807.0.1", VornSemVer(INT64_MAX, 0, 1)},
        {"vv1.2.3", std::nullopt},
        {"1.2", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1..3", std::nullopt},
        {"1.2.3-beta", std::nullopt},
        {"1.2.3+5", std::nullopt},
        {"1.-2.3", std::nullopt},
        {"1. 2.3", std::nullopt},
        {"1.2.++3", std::nullopt},
        {"9223372036854775808.0.0", std::nullopt},
        {"", std::nullopt},
        {"1.2.3 ", VornSemVer(1, 2, 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(VornSemVer::parsing(c.text), c.expected) << c.text;

    // The error quotes the input as it was given, with its outer spaces, although parsing itself
    // trims them.
    const auto failed = VornSemVer::parse(" 1.2 ");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().description(), "Invalid SemVer 2.0.0 string: ' 1.2 ' (expected MAJOR.MINOR.PATCH).");
}

TEST(VornSemVerTest, OrdersBumpsAndPrints) {
    EXPECT_LT(VornSemVer(1, 9, 9), VornSemVer(2, 0, 0));
    // Parts compare as numbers: as text, "10" would sort before "3".
    EXPECT_LT(VornSemVer(1, 2, 3), VornSemVer(1, 2, 10));
    // The constructor raises negative parts to zero, so -1.2.-3 becomes 0.2.0.
    EXPECT_EQ(VornSemVer(-1, 2, -3), VornSemVer(0, 2, 0));
    EXPECT_EQ(VornSemVer(1, 2, 3).description(), "1.2.3");
    // A build bump leaves all three parts alone; a minor or major bump sets the parts to its right
    // to zero.
    EXPECT_EQ(VornSemVer(1, 2, 3).bumped(Kind::build), VornSemVer(1, 2, 3));
    EXPECT_EQ(VornSemVer(1, 2, 3).bumped(Kind::patch), VornSemVer(1, 2, 4));
    EXPECT_EQ(VornSemVer(1, 2, 3).bumped(Kind::minor), VornSemVer(1, 3, 0));
    EXPECT_EQ(VornSemVer(1, 2, 3).bumped(Kind::major), VornSemVer(2, 0, 0));
}

TEST(VornSemVerTest, JsonKeepsNegativePartsAndBumpingClampsThem) {
    // Decoding does not go through the clamping of the constructor, so the -1 survives until a
    // bump. The patch bump then gives 0.2.4: major raised to zero, patch 3 plus one.
    const auto decoded = VornSemVer::fromJson(nlohmann::json::parse(R"({"major":-1,"minor":2,"patch":3})"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->major(), -1);
    EXPECT_EQ(decoded->bumped(Kind::patch), VornSemVer(0, 2, 4));
    EXPECT_EQ(VornSemVer::fromJson(VornSemVer(4, 5, 6).toJson()), VornSemVer(4, 5, 6));
    // All three keys are required and must hold integers; a numeric string, a fraction or null
    // fails the whole decoding.
    EXPECT_FALSE(VornSemVer::fromJson(nlohmann::json::parse(R"({"major":1,"minor":2})")));
    EXPECT_FALSE(VornSemVer::fromJson(nlohmann::json::parse(R"({"major":1,"minor":2,"patch":"3"})")));
    EXPECT_FALSE(VornSemVer::fromJson(nlohmann::json::parse(R"({"major":1.5,"minor":2,"patch":3})")));
    EXPECT_FALSE(VornSemVer::fromJson(nlohmann::json::parse(R"({"major":null,"minor":2,"patch":3})")));
}

// Each case starts at 1.2.3. A downgrade is reported first, whatever kind was asked for; then a
// jump of more than one in the leading part that changed; last a mismatch with the requested kind.
// So 3.0.0 asked for as a build is a jump, not a mismatch. In 1.3.5 the minor part rose by just
// one, so it is no jump, but the patch part was not reset to zero and the minor bump does not
// match.
TEST(VornSemVerTest, TransitionRuleAllowsOnlyTheRequestedSingleStep) {
    const VornSemVer from(1, 2, 3);
    struct Case {
        VornSemVer to;
        Kind kind;
        std::optional<VornSemVerError::Kind> error;
        const char* description;
    };
    using E = VornSemVerError::Kind;
    const Case cases[] = {
        {VornSemVer(1, 2, 4), Kind::patch, std::nullopt, ""},
        {VornSemVer(1, 3, 0), Kind::minor, std::nullopt, ""},
        {VornSemVer(2, 0, 0), Kind::major, std::nullopt, ""},
        {VornSemVer(1, 2, 3), Kind::build, std::nullopt, ""},
        {VornSemVer(1, 2, 2), Kind::patch, E::downgradeNotAllowed, "Version downgrade blocked: 1.2.3 -> 1.2.2."},
        {VornSemVer(1, 1, 9), Kind::major, E::downgradeNotAllowed, "Version downgrade blocked: 1.2.3 -> 1.1.9."},
        {VornSemVer(0, 9, 9), Kind::build, E::downgradeNotAllowed, "Version downgrade blocked: 1.2.3 -> 0.9.9."},
        {VornSemVer(1, 2, 5), Kind::patch, E::multiStepJumpBlocked,
         "Multi-step version jump blocked by Quillmere policy: 1.2.3 -> 1.2.5. Only +1 increments are permitted."},
        {VornSemVer(1, 4, 0), Kind::minor, E::multiStepJumpBlocked,
         "Multi-step version jump blocked by Quillmere policy: 1.2.3 -> 1.4.0. Only +1 increments are permitted."},
        {VornSemVer(3, 0, 0), Kind::build, E::multiStepJumpBlocked,
         "Multi-step version jump blocked by Quillmere policy: 1.2.3 -> 3.0.0. Only +1 increments are permitted."},
        {VornSemVer(1, 3, 0), Kind::patch, E::unexpectedBumpKind,
         "Transition 1.2.3 -> 1.3.0 does not match requested 'patch' bump."},
        {VornSemVer(1, 3, 5), Kind::minor, E::unexpectedBumpKind,
         "Transition 1.2.3 -> 1.3.5 does not match requested 'minor' bump."},
        {VornSemVer(2, 1, 0), Kind::major, E::unexpectedBumpKind,
         "Transition 1.2.3 -> 2.1.0 does not match requested 'major' bump."},
        {VornSemVer(1, 2, 4), Kind::build, E::unexpectedBumpKind,
         "Transition 1.2.3 -> 1.2.4 does not match requested 'build' bump."},
        {VornSemVer(1, 2, 3), Kind::patch, E::unexpectedBumpKind,
         "Transition 1.2.3 -> 1.2.3 does not match requested 'patch' bump."},
    };
    for (const auto& c : cases) {
        const auto result = VornSemVer::validateTransition(from, c.to, c.kind);
        const std::string label = c.to.description() + " " + std::string(vorn::rawValue(c.kind));
        // A case without an error expects success, and the loop moves on because a successful
        // result has no error to read.
        if (!c.error) {
            EXPECT_TRUE(result) << label;
            continue;
        }
        // Stops the test at a wrong success, since the lines below read the error.
        ASSERT_FALSE(result) << label;
        EXPECT_EQ(result.error().kind, *c.error) << label;
        EXPECT_EQ(result.error().description(), c.description) << label;
    }
}

TEST(VornAppVersionTest, TrimsStampedValuesAndFallsBackOnBlanks) {
    // Stamped values are trimmed, and one that is missing or blank after trimming gives way to its
    // fallback, separately for version and build number.
    EXPECT_EQ(VornAppVersion::resolve(" 2.3.4\n", "57", "1.0.0", "100"), (VornAppVersion{"2.3.4", "57"}));
    EXPECT_EQ(VornAppVersion::resolve(" \t", std::nullopt, "1.0.0", "100"), (VornAppVersion{"1.0.0", "100"}));
    // Fallbacks are used exactly as passed, so the spaces round this one stay.
    EXPECT_EQ(VornAppVersion::resolve("", "", " fallback ", "x"), (VornAppVersion{" fallback ", "x"}));

    const VornAppVersion version{"2.3.4", "57"};
    EXPECT_EQ(version.tag(), "v2.3.4");
    EXPECT_EQ(version.detailedDisplay(), "v2.3.4 (57)");
    EXPECT_EQ(version.semVer(), VornSemVer(2, 3, 4));
    // The short version may be any text; it turns into a semantic version only if it parses.
    EXPECT_FALSE((VornAppVersion{"beta", "1"}.semVer()));

    // The running app must report the values of the generated build header unchanged, so these
    // must not be blank or carry outer spaces.
    const auto running = VornAppVersion::current();
    EXPECT_EQ(running.shortVersion, vorn::buildinfo::version);
    EXPECT_EQ(running.buildNumber, vorn::buildinfo::build);
}

}  // namespace
