#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Zanvo::Common::Utility {

enum class DigestKind { SHA1, MD5, SHA256 };

// An incremental message digest (OpenSSL underneath; kept out of the public headers).
class Digest {
public:
    explicit Digest(DigestKind kind);
    ~Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;

    void Update(std::span<const std::uint8_t> data);
    std::vector<std::uint8_t> Finish();
    std::size_t Size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Zanvo::Common::Utility
