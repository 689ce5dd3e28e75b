/*
 * Opens web addresses by starting an external program, shows native popups through the device
 * utility, and holds two settable values for the process. Both ways of opening share the same
 * check and start, and differ only in whether the caller waits for the exit code. A popup's answer
 * travels back as the pressed button's text, is turned into an index and is sent as a message to a
 * scene object found by name.
 */
#include "services/utility/Utility.h"

#include "services/deviceutility/DeviceUtility.h"
#include "services/utility/BuildInfo.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

extern char** environ;

namespace Zanvo::Plugins {

namespace {

// Starts as a copy of the build's version, so setting another one changes what Utility reports but
// not BuildInfo.
std::string& bundleVersion() {
    static std::string version = BuildInfo::version();
    return version;
}

bool& otherAudioPlaying() {
    static bool playing = false;
    return playing;
}

// The prefix must be given in lower case, because only the text is lowered. The cast is needed
// since tolower is undefined for negative char values, which bytes above 0x7f can be.
bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The pid of the opener, or none (logged) when it could not start.
std::optional<pid_t> startOpener(const std::string& url) {
    const std::string refusal = Utility::urlRefusal(url);
    if (!refusal.empty()) {
        engine::Log::warning("openUrl refused: " + refusal);
        return std::nullopt;
    }
    engine::Log::info("openUrl: " + url);
    // The argument array takes pointers to writable characters, so both strings are copied into
    // locals that outlive the spawn call.
    std::string program = Utility::URL_OPENER;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is built from result and not
    // from errno.
    const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (result != 0) {
        engine::Log::error("openUrl: cannot start " + program + ": " + std::strerror(result));
        return std::nullopt;
    }
    return pid;
}

// Collects the child and gives its exit code, or -1 when waiting fails or a signal ended it. A
// wait interrupted by a signal is repeated, otherwise the child could be left uncollected.
int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string Utility::GetBundleVersion() { return bundleVersion(); }
void Utility::SetBundleVersion(const std::string& version) { bundleVersion() = version; }

std::string Utility::urlRefusal(const std::string& url) {
    if (url.empty()) return "no address";
    // A leading dash could be taken by the opener as an option instead of an address.
    if (url.front() == '-') return "the address begins with '-'";
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // The test is on the unsigned byte, so UTF-8 bytes from 0x80 up pass; as a signed char
        // they would be negative and count as control characters.
        if (byte < 0x20 || byte == 0x7f) return "the address holds control characters";
    }
    const bool http = startsWithIgnoringCase(url, "http://");
    const bool https = startsWithIgnoringCase(url, "https://");
    if (!http && !https) return "only http and https addresses are opened: " + url;
    if (url.size() == (https ? 8u : 7u)) return "the address names no host: " + url;
    return {};
}

bool Utility::openUrl(const std::string& url) {
    const std::optional<pid_t> pid = startOpener(url);
    if (!pid) return false;
    // Some openers stay until the browser closes: the game does not wait, but the finished
    // process is still collected.
    std::thread([child = *pid] { waitFor(child); }).detach();
    return true;
}

bool Utility::openUrlAndWait(const std::string& url) {
    const std::optional<pid_t> pid = startOpener(url);
    if (!pid) return false;
    // Blocks the calling thread until the opener exits, which can be as long as the browser stays
    // open.
    const int exitCode = waitFor(*pid);
    if (exitCode != 0) engine::Log::warning(std::string("openUrl: ") + URL_OPENER + " failed (" + std::to_string(exitCode) + ")");
    return exitCode == 0;
}

bool Utility::isOtherAudioPlaying() { return otherAudioPlaying(); }
void Utility::setOtherAudioPlaying(bool playing) { otherAudioPlaying() = playing; }

void Utility::showNativePopup(const std::string& title, const std::string& message,
                              const std::string& cancelButtonTitle) {
    engine::Log::info("showNativePopup(title: " + title + ", message: " + message +
                      "cancelButtonTitle: " + cancelButtonTitle + ")");
    // The null callback means nobody is told when this popup closes.
    Common::Plugins::DeviceUtility::DeviceUtility::ShowNativePopup(title, message, cancelButtonTitle, nullptr);
}

void Utility::showNativePopupWithCallback(const std::string& callbackObjectName,
                                          const std::string& callbackDidCloseFunctionName, const std::string& title,
                                          const std::string& message, const std::string& cancelButtonTitle,
                                          const std::string& optionalButton2, const std::string& optionalButton3) {
    engine::Log::info("showNativePopupWithCallback(title: " + title + ", message: " + message +
                      "cancelButtonTitle: " + cancelButtonTitle + ", optionalButton2: " + optionalButton2 +
                      ", optionalButton3: " + optionalButton3 + ")");
    // An empty title becomes no value, which is how the device utility is told to leave the button
    // out.
    const auto optional = [](const std::string& text) {
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    };
    // The device utility names the pressed button by its text; the index is its place here.
    const auto answer = [=](const std::string& pressed) {
        // The emptiness tests keep an absent button from matching an empty pressed text. Any text
        // that matches neither optional button counts as cancel, and if both optional buttons
        // carry the same text the answer is 1.
        const int index = !optionalButton2.empty() && pressed == optionalButton2   ? 1
                          : !optionalButton3.empty() && pressed == optionalButton3 ? 2
                                                                                   : 0;
        // The engine and the object are looked up when the popup closes, not when it opens,
        // because either may be gone by then. The names are captured by value for the same reason:
        // the caller's strings need not live that long.
        engine::Engine* engine = engine::Engine::currentOrNull();
        engine::SceneObject* target = engine ? engine->find(callbackObjectName) : nullptr;
        if (!target) {
            engine::Log::error("showNativePopupWithCallback: no object \"" + callbackObjectName + "\" to hear " +
                               callbackDidCloseFunctionName + "(" + std::to_string(index) + ")");
            return;
        }
        target->sendMessage(callbackDidCloseFunctionName, std::to_string(index));
    };
    Common::Plugins::DeviceUtility::DeviceUtility::ShowNativePopup(title, message, cancelButtonTitle,
                                                                   optional(optionalButton2),
                                                                   optional(optionalButton3), answer);
}

}  // namespace Zanvo::Plugins
