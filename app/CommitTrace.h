#pragma once

#include "engine/SettingsStore.h"

#include <memory>
#include <string>

namespace app {

// A settings store that writes a line to a trace file after each change the store under it has
// committed, so that a crash trial that kills the program knows every value the game had
// stored before the kill. Turned on by the environment variable TARNWICK_SETTINGS_TRACE (the
// trace file); scripts/crash-trials reads it. Lines, written whole with one write each:
//   I <hex key> <int>    F <hex key> <float, %.9g or nan>    S <hex key> <hex text>
//   D <hex key>          A                                   (a key deleted, all deleted)
class CommitTrace : public engine::SettingsStore {
public:
    static constexpr const char* VARIABLE = "TARNWICK_SETTINGS_TRACE";

    // The store itself when the variable is not set; null, with the reason, when the trace file
    // cannot be opened.
    static std::unique_ptr<engine::SettingsStore> wrapIfAsked(std::unique_ptr<engine::SettingsStore> store,
                                                              std::string& error);

    CommitTrace(std::unique_ptr<engine::SettingsStore> store, int fd);
    ~CommitTrace() override;

    int getInt(std::string_view key, int defaultValue) const override { return store_->getInt(key, defaultValue); }
    float getFloat(std::string_view key, float defaultValue) const override {
        return store_->getFloat(key, defaultValue);
    }
    std::string getString(std::string_view key, std::string_view defaultValue) const override {
        return store_->getString(key, defaultValue);
    }
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override { return store_->hasKey(key); }
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    bool isPersistent() const override { return store_->isPersistent(); }
    std::string path() const override { return store_->path(); }

private:
    void line(const std::string& text) const;

    std::unique_ptr<engine::SettingsStore> store_;
    int fd_;
};

}  // namespace app
