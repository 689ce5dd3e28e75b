/*
 * Supplies the utility tests with a temporary directory and with conversions that copy text to
 * bytes and back unchanged, embedded zero bytes included.
 */
#pragma once

#include "support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace utility_test {

using TempDirectory = test_support::TempFolder;

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

inline std::string Text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace utility_test
