/*
 * Checks how pause, focus and quit notifications turn into events and flags on a shared
 * application state object. That object is made by the first lookup, so notifications sent earlier
 * leave no trace. After quitting no new object is made: lookups give defaults and log a warning,
 * and outside play mode they throw. The state and the play mode flag are static, so the fixture
 * resets them between tests.
 */
#include "common/scheduling/ApplicationState.h"

#include "common/scheduling/LogLines.h"
#include "common/scheduling/PlayMode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Zanvo::Common {
namespace {

class ApplicationStateTest : public ::testing::Test {
protected:
    void SetUp() override { ApplicationState::Reset(); }
    void TearDown() override {
        // One test leaves play mode off; it is switched on again here so the tests that follow can
        // look the state up.
        PlayMode::SetPlaying(true);
        ApplicationState::Reset();
    }
};

TEST_F(ApplicationStateTest, NotificationsBecomeEventsAndFlags) {
    std::vector<std::string> events;
    // The id is kept because it is the only way this test can remove the handler again later.
    const auto pausedId = ApplicationState::paused().Add([&] { events.push_back("paused"); });
    ApplicationState::resumed().Add([&] { events.push_back("resumed"); });
    ApplicationState::focused().Add([&] { events.push_back("focused"); });
    ApplicationState::unfocused().Add([&] { events.push_back("unfocused"); });
    EXPECT_FALSE(ApplicationState::isPaused());
    EXPECT_TRUE(ApplicationState::hasFocus());

    ApplicationState::OnApplicationPause(true);
    EXPECT_TRUE(ApplicationState::isPaused());
    ApplicationState::OnApplicationFocus(false);
    EXPECT_FALSE(ApplicationState::hasFocus());
    ApplicationState::OnApplicationFocus(true);
    ApplicationState::OnApplicationPause(false);
    ApplicationState::paused().Remove(pausedId);
    // The handler is gone by now, so this second pause adds no entry and the list below holds a
    // single "paused".
    ApplicationState::OnApplicationPause(true);
    EXPECT_EQ(events, (std::vector<std::string>{"paused", "unfocused", "focused", "resumed"}));
    EXPECT_FALSE(ApplicationState::isQuitting());
}

TEST_F(ApplicationStateTest, NotificationsBeforeFirstUseAreNotSeen) {
    // Nothing has looked the state up since the reset, so no object exists to receive this pause.
    ApplicationState::OnApplicationPause(true);
    EXPECT_FALSE(ApplicationState::isPaused()) << "the object is made by this read, after the pause";
}

TEST_F(ApplicationStateTest, QuittingRaisesQuitOnceAndNoObjectIsMadeAfterwards) {
    Testing::LogLines log;
    int quits = 0;
    ApplicationState::quit().Add([&] { ++quits; });
    ApplicationState::OnApplicationQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(ApplicationState::isQuitting());
    // A lookup after quitting still answers, with the default value, and logs the warning checked
    // below.
    EXPECT_FALSE(ApplicationState::isPaused());
    // Id 0 means that no handler was registered.
    EXPECT_EQ(ApplicationState::paused().Add([] {}), 0u);
    // A repeated quit notification does not raise the event again.
    ApplicationState::OnApplicationQuit();
    EXPECT_EQ(quits, 1);
    ASSERT_FALSE(log.lines.empty());
    for (const auto& [severity, text] : log.lines) {
        EXPECT_EQ(severity, LogSeverity::Warning);
        EXPECT_EQ(text, "[ApplicationState] Cannot create instance while quitting");
    }
}

TEST_F(ApplicationStateTest, OutsidePlayModeEveryLookupIsRefused) {
    PlayMode::SetPlaying(false);
    // Caught by hand because EXPECT_THROW checks the type but not the message.
    try {
        ApplicationState::isPaused();
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Can only be used in play mode");
    }
    EXPECT_THROW(ApplicationState::quit().Add([] {}), std::logic_error);
}

}  // namespace
}  // namespace Zanvo::Common
