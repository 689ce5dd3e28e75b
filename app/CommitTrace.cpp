/*
 * Forwards each settings call to the store it owns and, after a change, appends a line to the
 * trace descriptor. The setters and deletions call the store first, so a kill between the two
 * steps can lose a line but a line never runs ahead of the store. Reads leave no line.
 */
#include "app/CommitTrace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

std::string hex(std::string_view bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out.push_back(DIGITS[c >> 4]);
        out.push_back(DIGITS[c & 15]);
    }
    // An empty key or text becomes "-", which hex digits cannot spell, so a line split at spaces
    // keeps its number of fields.
    return out.empty() ? "-" : out;
}

}  // namespace

std::unique_ptr<engine::SettingsStore> CommitTrace::wrapIfAsked(std::unique_ptr<engine::SettingsStore> store,
                                                                std::string& error) {
    const char* file = std::getenv(VARIABLE);
    if (file == nullptr || *file == '\0') return store;
    // O_APPEND adds to the lines of earlier runs instead of overwriting them, and O_CLOEXEC keeps
    // the descriptor out of programs this one executes.
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("cannot open the settings trace ") + file;
        return nullptr;
    }
    return std::make_unique<CommitTrace>(std::move(store), fd);
}

CommitTrace::CommitTrace(std::unique_ptr<engine::SettingsStore> store, int fd) : store_(std::move(store)), fd_(fd) {}

CommitTrace::~CommitTrace() { ::close(fd_); }

void CommitTrace::line(const std::string& text) const {
    const std::string whole = text + "\n";
    // One write per line, so a kill leaves whole lines only.
    [[maybe_unused]] const ssize_t written = ::write(fd_, whole.data(), whole.size());
}

void CommitTrace::setInt(std::string_view key, int value) {
    store_->setInt(key, value);
    line("I " + hex(key) + " " + std::to_string(value));
}

void CommitTrace::setFloat(std::string_view key, float value) {
    store_->setFloat(key, value);
    char text[32];
    // printf may put a sign on a NaN, so its spelling is fixed here.
    if (std::isnan(value)) {
        std::snprintf(text, sizeof text, "nan");
    } else {
        // Nine significant digits are enough to read back the same float: 0.1f is written as
        // 0.100000001.
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    }
    line("F " + hex(key) + " " + text);
}

void CommitTrace::setString(std::string_view key, std::string_view value) {
    store_->setString(key, value);
    line("S " + hex(key) + " " + hex(value));
}

void CommitTrace::deleteKey(std::string_view key) {
    store_->deleteKey(key);
    line("D " + hex(key));
}

void CommitTrace::deleteAll() {
    store_->deleteAll();
    line("A");
}

}  // namespace app
