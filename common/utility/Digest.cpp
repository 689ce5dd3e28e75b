/*
 * Wraps an OpenSSL digest context: the constructor picks the algorithm and starts it, Update feeds
 * it bytes in pieces, and Finish returns the hash. Each OpenSSL failure becomes an
 * InvalidOperationException.
 */
#include "common/utility/Digest.h"

#include "common/utility/Exceptions.h"

#include <openssl/evp.h>

namespace Zanvo::Common::Utility {

struct Digest::Impl {
    EVP_MD_CTX* context = nullptr;
    const EVP_MD* algorithm = nullptr;
};

Digest::Digest(DigestKind kind) : impl_(std::make_unique<Impl>()) {
    // A kind other than SHA1 or MD5 gets SHA-256.
    impl_->algorithm = kind == DigestKind::SHA1 ? EVP_sha1() : kind == DigestKind::MD5 ? EVP_md5() : EVP_sha256();
    impl_->context = EVP_MD_CTX_new();
    if (impl_->context == nullptr || EVP_DigestInit_ex(impl_->context, impl_->algorithm, nullptr) != 1) {
        // The destructor does not run for a constructor that throws, so the context is freed here;
        // freeing null does nothing.
        EVP_MD_CTX_free(impl_->context);
        throw InvalidOperationException("Cannot initialise the message digest.");
    }
}

Digest::~Digest() {
    EVP_MD_CTX_free(impl_->context);
}

void Digest::Update(std::span<const std::uint8_t> data) {
    if (!data.empty() && EVP_DigestUpdate(impl_->context, data.data(), data.size()) != 1) {
        throw InvalidOperationException("Cannot update the message digest.");
    }
}

std::vector<std::uint8_t> Digest::Finish() {
    std::vector<std::uint8_t> result(static_cast<std::size_t>(EVP_MD_get_size(impl_->algorithm)));
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(impl_->context, result.data(), &length) != 1) {
        throw InvalidOperationException("Cannot finish the message digest.");
    }
    // Sized for the algorithm beforehand, then cut to the length OpenSSL reports. The context is
    // not started again.
    result.resize(length);
    return result;
}

std::size_t Digest::Size() const {
    return static_cast<std::size_t>(EVP_MD_get_size(impl_->algorithm));
}

}  // namespace Zanvo::Common::Utility
