#include "host/market/digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace drovix::net {
namespace {

std::string digestHex(std::string_view bytes, const EVP_MD* kind) {
    static constexpr char kHex[] = "0123456789abcdef";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The one-shot call owns its context, so nothing here needs freeing.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr) != 1)
        throw std::runtime_error("message digest failed");
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

}  // namespace

std::string md5Hex(std::string_view bytes) { return digestHex(bytes, EVP_md5()); }
std::string sha1Hex(std::string_view bytes) { return digestHex(bytes, EVP_sha1()); }

}  // namespace drovix::net
