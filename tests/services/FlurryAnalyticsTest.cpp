/*
 * Checks what analytics calls send on, what the event helpers make of a game's result, and what
 * the desktop bridge writes to the log and to a file. The fixture puts in a bridge that notes its
 * calls in a vector, and the tests compare those notes, often just the last one. The bridge, the
 * session and the disable flag are static, so a test has to start a session before it logs and
 * must leave the shared state as the next one needs it.
 */
#include "services/analytics/FlurryAnalytics.h"
#include "services/analytics/FlurryAnalyticsDesktop.h"
#include "services/analytics/FlurryData.h"

#include "engine/LogCapture.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

namespace fa = Zanvo::Common::FlurryAnalytics;

// One call as the bridge saw it: the method's name, followed by the key, event name, id or age
// where the recorder keeps it, as in "LogEvent Did Hide Ad". The parameters stay empty for calls
// that have none.
struct Call {
    std::string what;
    fa::EventParameters parameters;
};

// Writes each call to a vector it does not own. FlurryAnalytics owns the bridge itself, so the
// vector has to live until the bridge is replaced.
class RecordingBridge : public fa::IFlurryAnalyticsBridge {
public:
    explicit RecordingBridge(std::vector<Call>& calls) : calls_(calls) {}
    void StartSession(const std::string& key) override { calls_.push_back({"StartSession " + key, {}}); }
    void EndSession() override { calls_.push_back({"EndSession", {}}); }
    void LogEvent(const std::string& name) override { calls_.push_back({"LogEvent " + name, {}}); }
    void LogEventWithParams(const std::string& name, const fa::EventParameters& p) override {
        calls_.push_back({"LogEventWithParams " + name, p});
    }
    void LogTimedEvent(const std::string& name) override { calls_.push_back({"LogTimedEvent " + name, {}}); }
    void LogTimedEventWithParams(const std::string& name, const fa::EventParameters& p) override {
        calls_.push_back({"LogTimedEventWithParams " + name, p});
    }
    void EndTimedEvent(const std::string& name) override { calls_.push_back({"EndTimedEvent " + name, {}}); }
    void LogPageView() override { calls_.push_back({"LogPageView", {}}); }
    // Only the id is noted; the other two texts are dropped, so no test can check them from the
    // record.
    void LogError(const std::string& id, const std::string&, const std::string&) override {
        calls_.push_back({"LogError " + id, {}});
    }
    void SetUserId(const std::string& id) override { calls_.push_back({"SetUserId " + id, {}}); }
    void SetAge(int age) override { calls_.push_back({"SetAge " + std::to_string(age), {}}); }
    // From here on the setters note their name alone, and the values they were given cannot be
    // read back.
    void SetGender(fa::Gender) override { calls_.push_back({"SetGender", {}}); }
    void SetContinueSessionMillis(std::int64_t) override { calls_.push_back({"SetContinueSessionMillis", {}}); }
    void SetCaptureUncaughtExceptions(bool) override { calls_.push_back({"SetCaptureUncaughtExceptions", {}}); }
    void SetDebugLogsEnabled(bool) override { calls_.push_back({"SetDebugLogsEnabled", {}}); }

private:
    std::vector<Call>& calls_;
};

class FlurryAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { fa::FlurryAnalytics::setPlatformBridge(std::make_unique<RecordingBridge>(calls)); }
    // Takes the recorder out while the vector still exists. Left in place, it would write through
    // a dead reference at the next call from another test.
    void TearDown() override { fa::FlurryAnalytics::setPlatformBridge(nullptr); }
    std::vector<Call> calls;
};

TEST_F(FlurryAnalyticsTest, LoggingWaitsForTheSessionWhileSettersDoNot) {
    fa::FlurryAnalytics::LogEvent("Early");
    fa::FlurryAnalytics::LogEventWithAParameter("Early", "k", "v");
    fa::FlurryAnalytics::LogTimedEvent("Early");
    fa::FlurryAnalytics::LogPageView();
    fa::FlurryAnalytics::EndSession();
    fa::FlurryAnalytics::SetUserId("FRIEND1");
    fa::FlurryAnalytics::SetAge(30);
    EXPECT_FALSE(fa::FlurryAnalytics::wasInitialized());
    // Seven calls were made and two arrived. The four logging calls and EndSession are dropped
    // before StartSession, while SetUserId and SetAge go straight through. The size is asserted
    // because the next line reads an element.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].what, "SetUserId FRIEND1");

    fa::FlurryAnalytics::StartSession("KEY");
    EXPECT_TRUE(fa::FlurryAnalytics::wasInitialized());
    fa::FlurryAnalytics::LogEvent("Did Hide Ad");
    EXPECT_EQ(calls.back().what, "LogEvent Did Hide Ad");
}

TEST_F(FlurryAnalyticsTest, SeveralParametersArePairedByPosition) {
    fa::FlurryAnalytics::StartSession("KEY");
    // Names and values are split at the semicolons and paired by place. Two names take the first
    // two values, so "extra" goes nowhere.
    fa::FlurryAnalytics::LogEventWithSeveralParameters("Purchase Volisk", "Id;Amount", "Red Baron;250;extra");
    EXPECT_EQ(calls.back().parameters, (fa::EventParameters{{"Id", "Red Baron"}, {"Amount", "250"}}));
    // A short value list sends the missing values empty instead of reading past its end.
    fa::FlurryAnalytics::LogEventWithSeveralParameters("E", "a;b;c", "1");
    EXPECT_EQ(calls.back().parameters, (fa::EventParameters{{"a", "1"}, {"b", ""}, {"c", ""}}));
}

TEST_F(FlurryAnalyticsTest, PlayedAndShopEvents) {
    fa::FlurryAnalytics::StartSession("KEY");
    // The level is sent with its world in front, so that "Level 3" of two worlds stays apart. The
    // medal "None" without the quit flag is reported as a crash, and 12.9 seconds are cut to 12,
    // not rounded.
    fa::FlurryData::LogPlayedEvent("Pie Creek", "Level 3", "Red Baron", "None", false, 7, 12.9f);
    EXPECT_EQ(calls.back().parameters, (fa::EventParameters{{"World", "Pie Creek"},
                                                            {"Level", "Pie Creek Level 3"},
                                                            {"Result", "crash"},
                                                            {"Stars", "7"},
                                                            {"Volisk", "Red Baron"},
                                                            {"Time", "12"}}));
    // The quit flag goes before the medal: Gold with the flag set is still "quit". Without it a
    // medal other than "None" is itself the result, as Silver shows below. Index 2 is the place of
    // Result in the list.
    fa::FlurryData::LogPlayedEvent("Pie Creek", "Level 3", "Red Baron", "Gold", true, 0, 3.0f);
    EXPECT_EQ(calls.back().parameters[2].second, "quit");
    fa::FlurryData::LogPlayedEvent("Pie Creek", "Level 3", "Red Baron", "Silver", false, 20, 3.0f);
    EXPECT_EQ(calls.back().parameters[2].second, "Silver");

    calls.clear();
    // The first flag says whether the player goes to the shop, the second whether a popup asked. A
    // refusal sends the choice alone.
    fa::FlurryData::LogShopEvent(false, true, "Popup");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].what, "LogEventWithParams Shop Popup Choice");
    EXPECT_EQ(calls[0].parameters, (fa::EventParameters{{"Choice", "Reject"}}));
    fa::FlurryData::LogShopEvent(true, true, "LevelComplete");
    // Accepting in a popup adds two events to the one before: first the visit with its origin,
    // then the choice.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].parameters, (fa::EventParameters{{"From", "LevelComplete"}}));
    EXPECT_EQ(calls[2].parameters, (fa::EventParameters{{"Choice", "Accept"}}));
}

TEST_F(FlurryAnalyticsTest, QuitReviewAndDisabledEvents) {
    fa::FlurryAnalytics::StartSession("KEY");
    // Quitting has no event of its own. It is sent as Played with the result "quit" and 0 stars,
    // and 41.7 seconds are cut to 41 as in the played event.
    fa::FlurryData::LogQuitEvent("Pie Creek", "Level 1", "Red Baron", 41.7f);
    EXPECT_EQ(calls.back().what, "LogEventWithParams Played");
    EXPECT_EQ(calls.back().parameters, (fa::EventParameters{{"World", "Pie Creek"},
                                                            {"Level", "Pie Creek Level 1"},
                                                            {"Result", "quit"},
                                                            {"Stars", "0"},
                                                            {"Volisk", "Red Baron"},
                                                            {"Time", "41"}}));
    // Each constant is sent unchanged as the choice, so a new wording in the constant is also a
    // new value in the events.
    for (const char* choice : {fa::FlurryData::REVIEW_NOT_NOW, fa::FlurryData::REVIEW_ACCEPT,
                               fa::FlurryData::REVIEW_DONT_ASK_AGAIN}) {
        fa::FlurryData::LogReviewRequestEvent(choice);
        EXPECT_EQ(calls.back().what, "LogEventWithParams Review Request");
        EXPECT_EQ(calls.back().parameters, (fa::EventParameters{{"Choice", choice}}));
    }
    // Without a popup there was no choice to report, so the visit is the last event.
    fa::FlurryData::LogShopEvent(true, false, "Menu");
    EXPECT_EQ(calls.back().what, "LogEventWithParams Visit Shop");
    EXPECT_EQ(calls.back().parameters, (fa::EventParameters{{"From", "Menu"}}));

    const std::size_t before = calls.size();
    fa::FlurryData::disable = true;
    fa::FlurryData::LogShopEvent(true, true, "Menu");
    fa::FlurryData::LogQuitEvent("W", "L", "V", 1.0f);
    fa::FlurryData::LogReviewRequestEvent(fa::FlurryData::REVIEW_ACCEPT);
    fa::FlurryData::LogEventWithSeveralParameters("E", "a", "1");
    // Set back before the check, because the flag is shared by the whole program and would silence
    // the tests that follow.
    fa::FlurryData::disable = false;
    EXPECT_EQ(calls.size(), before);
}

// The text is compared whole, so the two-space indent, the line breaks and the order of members
// are part of what callers get. A change to the writer that yields equal JSON in another layout
// fails here.
TEST(FlurryParametersJsonTest, WrittenByTheCommonWriterByteForByte) {
    struct Case {
        fa::EventParameters parameters;
        std::string json;
    };
    // Quotes and backslashes are escaped but a slash is not. Tab, newline and return have short
    // escapes, and other control characters, the vertical tab among them, take four hex digits.
    // Those digits hold 16 bits, so a character outside the first plane needs two escapes, a
    // surrogate pair.
    const Case cases[] = {
        {{}, "{}"},
        {{{"Choice", "Accept"}}, "{\n  \"Choice\": \"Accept\"\n}"},
        {{{"Id", "Red Baron"}, {"Amount", "250"}}, "{\n  \"Id\": \"Red Baron\",\n  \"Amount\": \"250\"\n}"},
        // Members keep their order, not sorted.
        {{{"Zeta", "1"}, {"Alpha", "2"}}, "{\n  \"Zeta\": \"1\",\n  \"Alpha\": \"2\"\n}"},
        {{{"Trophy", "say \"hi\" a\\b/c"}}, "{\n  \"Trophy\": \"say \\\"hi\\\" a\\\\b/c\"\n}"},
        {{{"k", "tab\tnl\ncr\rvt\v\x01"}}, "{\n  \"k\": \"tab\\tnl\\ncr\\rvt\\u000b\\u0001\"\n}"},
        // Above 126: é, the delete character and a character outside the first plane.
        {{{"Id", "Caf\xc3\xa9\x7f\xf0\x9f\x8e\xaf"}}, "{\n  \"Id\": \"Caf\\u00e9\\u007f\\ud83c\\udfaf\"\n}"},
    };
    for (const Case& c : cases) EXPECT_EQ(fa::FlurryAnalytics::ParametersAsJson(c.parameters), c.json);
}

// Follows events through the desktop bridge to both of its outputs. The file is set before the
// session starts and switched off before the last event, which marks where the writing has to
// stop.
TEST(FlurryAnalyticsDesktopTest, EachEventIsALogLineAndAJsonLine) {
    const test_support::TempFolder folder("tarnwick-analytics");
    const std::string file = folder.file("events.jsonl");

    // Null selects the desktop bridge here, so the calls below reach the log and the file instead
    // of a recorder.
    fa::FlurryAnalytics::setPlatformBridge(nullptr);
    ASSERT_TRUE(fa::FlurryAnalyticsDesktop::setEventLogFile(file));
    engine::LogCapture log;
    fa::FlurryAnalytics::StartSession("ABCDEFGHIJ0123456789");
    fa::FlurryAnalytics::LogEventWithParams("Spend", {{"Zeta", "1"}, {"Amount", "say \"hi\"\\\x01"}});
    fa::FlurryAnalytics::LogEvent("Enter Friend Code");
    // Ends the writing, so the next event must be missing from the lines read back below.
    ASSERT_TRUE(fa::FlurryAnalyticsDesktop::setEventLogFile(""));
    fa::FlurryAnalytics::LogEvent("Not written");
    fa::FlurryAnalytics::setPlatformBridge(nullptr);

    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "[FlurryAnalytics] StartSession"));
    EXPECT_FALSE(log.contains("ABCDEFGHIJ0123456789"));  // the key is a credential
    EXPECT_TRUE(log.contains(engine::LogLevel::Info,
                             "[FlurryAnalytics] LogEventWithParams Spend {\n  \"Zeta\": \"1\",\n"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "[FlurryAnalytics] LogEvent Enter Friend Code"));

    std::ifstream in(file);
    // The ordered type keeps members as they stand in the file. The plain json type sorts them by
    // name and would put Amount before Zeta, hiding a wrong order.
    std::vector<nlohmann::ordered_json> lines;
    // Each line is parsed by itself, and parse throws on a broken one, so an event spread over
    // several lines would fail the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    // Two events were logged while the file was set. Starting the session shows in the log but
    // adds no line here.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "Spend");
    EXPECT_EQ(lines[0]["parameters"].dump(), R"({"Zeta":"1","Amount":"say \"hi\"\\\u0001"})");
    EXPECT_TRUE(lines[0]["time"].is_string());
    // The Z at the end marks the time as UTC in ISO 8601.
    EXPECT_EQ(lines[0]["time"].get<std::string>().back(), 'Z');
    EXPECT_EQ(lines[1]["name"], "Enter Friend Code");
    // A line carries the parameters twice: as an object, and as the exact text of the common
    // writer. The line breaks in that text are escaped, which keeps the record on one line.
    EXPECT_EQ(lines[0]["parametersText"], fa::FlurryAnalytics::ParametersAsJson({{"Zeta", "1"}, {"Amount", "say \"hi\"\\\x01"}}));
    EXPECT_TRUE(lines[1]["parameters"].empty());
}

}  // namespace
