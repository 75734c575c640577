/*
 * Enciphers text for the server and reads such cipher text back. encrypt3DES converts to GB18030,
 * pads, runs the cipher and writes hexadecimal; decrypt3DES takes the same steps backwards and
 * checks the padding before it trusts the length. Both go through run, which needs whole blocks
 * and a key of at least 8 bytes, so each checks the key first. Buffers that held key or password
 * bytes are wiped on the way.
 */
#include "common/encrypt_des.h"

// The server speaks single DES, which OpenSSL 3 keeps only in its deprecated
// low-level interface; nothing else in the project uses it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/crypto.h>
#include <openssl/des.h>

#include <algorithm>
#include <cstring>

#include "common/conver_util.h"
#include "kit/foundation/bundle.h"
#include "kit/foundation/encoding.h"

namespace mw {

std::string cipherKey() {
    return kit::Bundle::main().setting("cipherKey");
}

namespace encryptDES {

namespace {

constexpr std::size_t kBlock = 8;
// The key is copied into a block-sized buffer, so both sizes must agree.
static_assert(kBlock == kCipherKeyLength);

// The key, its schedule, a password and its padded bytes pass through these
// buffers: each is wiped before it is let go, so that freed memory holds no
// secret.
void cleanseSecret(std::string& buffer) {
    // Unlike a plain memset, this call is not optimised away when the buffer is about to be freed.
    OPENSSL_cleanse(buffer.data(), buffer.size());
}

DES_key_schedule schedule(std::string_view key) {
    DES_cblock block{};
    // Reads 8 bytes whatever the key's length, so callers must have refused a shorter one.
    std::memcpy(block, key.data(), kBlock);
    DES_key_schedule result;
    DES_set_key_unchecked(&block, &result);  // parity bits are ignored
    OPENSSL_cleanse(block, sizeof block);
    return result;
}

std::string run(std::string_view input, std::string_view key, int direction) {
    DES_key_schedule keys = schedule(key);
    std::string output(input.size(), '\0');
    DES_cblock in;
    DES_cblock out;
    // Each block is handled on its own, as ECB does. The input must be a multiple of 8 bytes, or
    // the last copy would read past its end.
    for (std::size_t offset = 0; offset < input.size(); offset += kBlock) {
        std::memcpy(in, input.data() + offset, kBlock);
        DES_ecb_encrypt(&in, &out, &keys, direction);
        std::memcpy(output.data() + offset, out, kBlock);
    }
    OPENSSL_cleanse(in, sizeof in);
    OPENSSL_cleanse(out, sizeof out);
    OPENSSL_cleanse(&keys, sizeof keys);
    return output;
}

}  // namespace

std::string padded(std::string_view bytes) {
    // Between 1 and 8, never 0: 5 bytes get three bytes of value 3, and 8 bytes get a whole block
    // of eights.
    const std::size_t padding = kBlock - bytes.size() % kBlock;
    std::string result;
    result.reserve(bytes.size() + padding);
    result.append(bytes).append(padding, static_cast<char>(padding));
    return result;
}

std::string encrypt3DES(std::string_view plain, std::string_view key) {
    if (key.size() < kCipherKeyLength) return {};
    std::string converted = kit::toGB18030(plain);
    std::string bytes = padded(converted);
    cleanseSecret(converted);
    std::string cipher = run(bytes, key, DES_ENCRYPT);
    cleanseSecret(bytes);
    return ConverUtil::NSDataToHexString(cipher);
}

std::string decrypt3DES(std::string_view cipherHex, std::string_view key) {
    if (key.size() < kCipherKeyLength) return {};
    const std::optional<std::string> cipher = kit::fromHex(cipherHex);
    // Guarantees whole blocks for run and at least one byte for plain.back() below.
    if (!cipher || cipher->empty() || cipher->size() % kBlock != 0) {
        return {};
    }
    std::string plain = run(*cipher, key, DES_DECRYPT);
    const auto padding = static_cast<std::size_t>(static_cast<unsigned char>(plain.back()));
    // The range is tested before the bytes are compared, since a count above 8 could step back
    // before the start of plain. A last byte of 3 is accepted only if the last three bytes are all
    // 3.
    if (padding == 0 || padding > kBlock ||
        std::any_of(plain.end() - static_cast<std::ptrdiff_t>(padding), plain.end(),
                    [&](char c) { return static_cast<unsigned char>(c) != padding; })) {
        cleanseSecret(plain);
        return {};
    }
    std::string text =
        kit::fromGB18030(std::string_view(plain).substr(0, plain.size() - padding)).value_or(std::string());
    cleanseSecret(plain);
    return text;
}

}  // namespace encryptDES
}  // namespace mw

#pragma GCC diagnostic pop
