/*
 * Turns text into bytes, runs them through OpenSSL and turns the result back into text. The public
 * functions are thin: they decode with FromBase64, do the work in Rsa or Aes, which serve both
 * directions, and encode with ToBase64. Each OpenSSL result that decides success goes through
 * Require, which throws, while Owned frees the keys and contexts on the way out. The AES key
 * travels as Base64 text throughout, also inside the RSA encryption.
 */
#include "engine_library/utilities/encryption_utils.h"

#include <fmt/format.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/net/identity.h"

namespace BrondelEngine::EncryptionUtils {
namespace {

using Bytes = std::vector<unsigned char>;
template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

constexpr size_t kAesBlock = 16;

// The provider's own name of the switch, written out so that it is also used when the headers are older than the
// library that the game runs with ("rsa_pkcs1_implicit_rejection" is only the name for EVP_PKEY_CTX_ctrl_str).
constexpr const char* kImplicitRejection = "implicit-rejection";
#ifdef OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION
static_assert(std::string_view(OSSL_ASYM_CIPHER_PARAM_IMPLICIT_REJECTION) == kImplicitRejection);
#endif

enum class Direction { Decrypt = 0, Encrypt = 1 };

void Require(bool holds, const char* problem) {
  if (holds) return;
  ERR_clear_error();  // or the next user of OpenSSL on this thread would find our failure
  throw CryptoError(problem);
}

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }
std::string TextOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }
int Length(const Bytes& bytes) { return static_cast<int>(bytes.size()); }

std::string ToBase64(const Bytes& bytes) {
  // EVP_EncodeBlock also writes a closing zero byte that its result does not count, hence the + 1:
  // 32 bytes need 44 characters and a buffer of 45, which the resize cuts back to 44.
  Bytes text((bytes.size() + 2) / 3 * 4 + 1);
  text.resize(EVP_EncodeBlock(text.data(), bytes.data(), Length(bytes)));
  return TextOf(text);
}

Bytes FromBase64(std::string_view encoded) {
  Bytes text = BytesOf(encoded);
  std::erase_if(text, [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
  Require(!text.empty(), "a Base64 text is empty");
  const auto padding = std::find(text.begin(), text.end(), '=');
  // Everything from the first '=' to the end. The count below makes sure that it is nothing but
  // '=', so padding in the middle of a text is refused.
  const auto padded = text.end() - padding;
  Bytes bytes(text.size());
  const int length = EVP_DecodeBlock(bytes.data(), text.data(), Length(text));
  Require(length >= 0 && padded <= 2 && std::count(padding, text.end(), '=') == padded, "a text is not Base64");
  // EVP_DecodeBlock counts padding as zero bytes: 24 characters ending in "==" decode to 18 bytes,
  // of which 16 are data.
  bytes.resize(length - padded);
  return bytes;
}

std::string Export(int (*write)(const EVP_PKEY*, unsigned char**), const EVP_PKEY& key) {
  // The first call only measures. A negative result becomes an empty buffer, which the check below
  // reports.
  Bytes der(std::max(write(&key, nullptr), 0));
  // The writer moves the pointer it is given past what it wrote, so it gets a copy.
  unsigned char* cursor = der.data();
  Require(!der.empty() && write(&key, &cursor) > 0, "the RSA key could not be written");
  return ToBase64(der);
}

// From OpenSSL 3.2 on, a decryption whose padding is wrong (a wrong key, a changed text) gives random bytes unless
// implicit rejection is switched off. Older providers do not know the switch and fail on bad padding. Setting an
// unknown parameter is not an error, so whether the provider knows it is asked of its settable parameters.
void ReportBadPadding(EVP_PKEY_CTX* context) {
  const OSSL_PARAM* settable = EVP_PKEY_CTX_settable_params(context);
  Require(settable != nullptr, "RSA decryption cannot be made to report bad padding");  // nothing to tell by
  const bool known = OSSL_PARAM_locate_const(settable, kImplicitRejection) != nullptr;
  if (known) {
    unsigned int off = 0;
    OSSL_PARAM wanted[] = {OSSL_PARAM_construct_uint(kImplicitRejection, &off), OSSL_PARAM_END};
    EVP_PKEY_CTX_set_params(context, wanted);  // judged by what is read back
  }
  unsigned int now = 1;
  OSSL_PARAM held[] = {OSSL_PARAM_construct_uint(kImplicitRejection, &now), OSSL_PARAM_END};
  std::optional<unsigned> readBack;
  // The value counts only if the provider marked the parameter as written; otherwise the 1 above
  // is merely our own starting value.
  if (EVP_PKEY_CTX_get_params(context, held) > 0 && OSSL_PARAM_modified(held)) readBack = now;
  // Setting or reading the switch may have queued an error that does not matter if the check below
  // passes.
  ERR_clear_error();
  Require(ReportsBadPadding(known, readBack), "RSA decryption cannot be made to report bad padding");
}

Bytes Rsa(Direction direction, const Bytes& input, std::string_view keyText) {
  const bool encrypt = direction == Direction::Encrypt;
  const Bytes der = FromBase64(keyText);
  const unsigned char* cursor = der.data();
  const Owned<EVP_PKEY> key((encrypt ? d2i_PublicKey : d2i_PrivateKey)(EVP_PKEY_RSA, nullptr, &cursor, Length(der)),
                            EVP_PKEY_free);
  Require(key != nullptr, "the RSA key cannot be read");
  const Owned<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
  Require(context && (encrypt ? EVP_PKEY_encrypt_init : EVP_PKEY_decrypt_init)(context.get()) > 0 &&
              EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) > 0,
          "RSA is not available");
  // This has to follow the init call, as the context has no decryption parameters to ask for
  // before it.
  if (!encrypt) ReportBadPadding(context.get());
  // Goes in as the room in the buffer and comes out as the bytes written. A 2048-bit key gives
  // 256; a decryption usually writes fewer, hence the resize.
  size_t length = EVP_PKEY_get_size(key.get());
  Bytes output(length);
  const auto run = encrypt ? EVP_PKEY_encrypt : EVP_PKEY_decrypt;
  Require(run(context.get(), output.data(), &length, input.data(), input.size()) > 0,
          "the RSA key does not fit the data");
  output.resize(length);
  return output;
}

Bytes Aes(Direction direction, const Bytes& input, const Bytes& key, const Bytes& iv) {
  // The key's length picks the cipher: 32 bytes give "aes-256-cbc", while 20 would give
  // "aes-160-cbc", a name that finds no cipher.
  const EVP_CIPHER* cipher = EVP_get_cipherbyname(fmt::format("aes-{}-cbc", key.size() * 8).c_str());
  Require(cipher != nullptr, "an AES key has 16, 24 or 32 bytes");
  // OpenSSL gets only a pointer to the IV and reads a whole block from it, so a shorter one must
  // be stopped here.
  Require(iv.size() == kAesBlock, "an IV has 16 bytes");
  const Owned<EVP_CIPHER_CTX> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // Padding adds 1 to 16 bytes, so 16 bytes of input become 32 and an empty input becomes 16.
  Bytes output(input.size() + kAesBlock);
  int length = 0, last = 0;
  Require(context && EVP_CipherInit(context.get(), cipher, key.data(), iv.data(), static_cast<int>(direction)) &&
              EVP_CipherUpdate(context.get(), output.data(), &length, input.data(), Length(input)) &&
              EVP_CipherFinal_ex(context.get(), output.data() + length, &last),
          "the AES key does not fit the data");
  // Decryption drops the padding again, so a text of 20 bytes, encrypted to 32, comes back as 20.
  output.resize(length + last);
  return output;
}

}  // namespace

// A value that was read back decides alone: 0 gives true, 1 gives false. With none, a settable
// switch gives false and an unknown one true, since such a provider fails on bad padding by
// itself.
bool ReportsBadPadding(bool switchSettable, std::optional<unsigned> switchReadBack) {
  if (switchReadBack) return *switchReadBack == 0;
  return !switchSettable;
}

void GenerateRSAKeys(std::string& publicKey, std::string& privateKey) {
  const Owned<EVP_PKEY> key(EVP_RSA_gen(RsaKeySize), EVP_PKEY_free);
  Require(key != nullptr, "no RSA key could be made");
  publicKey = Export(i2d_PublicKey, *key);
  privateKey = Export(i2d_PrivateKey, *key);
}

// The key is encrypted as the text it is, not decoded first, so DecryptAESKeyWithRSA returns the
// same text, ready for the AES functions. The padding takes at least 11 bytes, which leaves room
// for 256 - 11 = 245 under a 2048-bit key.
std::string EncryptAESKeyWithRSA(std::string_view aesKey, std::string_view publicKey) {
  return ToBase64(Rsa(Direction::Encrypt, BytesOf(aesKey), publicKey));
}

std::string DecryptAESKeyWithRSA(std::string_view wrappedKey, std::string_view privateKey) {
  return TextOf(Rsa(Direction::Decrypt, FromBase64(wrappedKey), privateKey));
}

std::string EncryptDataWithAES(std::string_view plainText, std::string_view aesKey) {
  Bytes iv(kAesBlock);
  Require(RAND_bytes(iv.data(), Length(iv)) == 1, "there are no random bytes");
  // Decryption needs the same IV, so it goes in front. Base64 has no colon, which keeps the split
  // clear.
  return ToBase64(iv) + ":" + ToBase64(Aes(Direction::Encrypt, BytesOf(plainText), FromBase64(aesKey), iv));
}

std::string DecryptDataWithAES(std::string_view encrypted, std::string_view aesKey) {
  const size_t colon = encrypted.find(':');
  Require(colon != std::string_view::npos, "the encrypted text has no IV");
  const std::string_view rest = encrypted.substr(colon + 1);
  // The cipher ends at a second colon if there is one, and what follows is ignored:
  // "IV:cipher:more" is read like "IV:cipher".
  return TextOf(Aes(Direction::Decrypt, FromBase64(rest.substr(0, rest.find(':'))), FromBase64(aesKey),
                    FromBase64(encrypted.substr(0, colon))));
}

std::string ComputeSHA256Hash(std::string_view text) { return Engine::ToHex(Engine::Sha256(text)); }

}  // namespace BrondelEngine::EncryptionUtils
