#include "engine/gl/GlWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace engine;

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(GlWindowTest, WithoutADisplayTheErrorSaysWhatIsMissingAndSuggestsHeadless) {
    // A video driver that does not exist fails as a machine without a display does (a real X11
    // driver without a server would also start D-Bus, whose allocations a sanitizer build
    // reports as leaks).
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-display");
    GlWindowResult result = GlWindow::open();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.window, nullptr);
    EXPECT_EQ(result.error.rfind("No display", 0), 0u) << result.error;
    EXPECT_NE(result.error.find("--headless"), std::string::npos) << result.error;
}

}  // namespace
