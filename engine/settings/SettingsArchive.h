#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A player's progress as one file that can be carried to another machine and that tells damage
// and tampering: every key of a settings database with its kind and value, as JSON inside the
// common library's tamper-proof frame (a SHA-1 of an optional secret and the payload). A file
// that does not verify in full is refused, and an import changes nothing until the file has
// been read and checked completely.
class SettingsArchive {
public:
    static constexpr const char* FORMAT = "tarnwick-progress";
    static constexpr int VERSION = 1;
    // Larger files are refused unread: no player's progress comes near it.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

    // Writes every entry of the settings database to the file, which is replaced whole (never
    // left half written). False, with the reason, when the database cannot be read or is not a
    // settings database, or the file cannot be written.
    static bool exportTo(const std::string& database, const std::string& file, std::string_view secret,
                         std::string& error);

    // Reads and checks the file; only then keeps a copy of the current database beside it (its
    // path given back in `backup`, empty when there was no database yet) and replaces every
    // entry with the file's, in one transaction. False, with the reason and nothing changed,
    // for a file that is damaged, truncated, not a progress file or from another secret.
    static bool importFrom(const std::string& file, const std::string& database, std::string_view secret,
                           std::string& backup, std::string& error);
};

}  // namespace engine
