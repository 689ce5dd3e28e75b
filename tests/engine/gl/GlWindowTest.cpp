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
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", ":59999");
    GlWindowResult result = GlWindow::open();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.window, nullptr);
    EXPECT_EQ(result.error.rfind("No display", 0), 0u) << result.error;
    EXPECT_NE(result.error.find("--headless"), std::string::npos) << result.error;
}

}  // namespace
