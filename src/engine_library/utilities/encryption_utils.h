// RSA, AES and SHA-256 over text. Keys and cipher bytes travel as Base64. Every failure throws a CryptoError.
// Neither cipher form is authenticated: never let a stranger learn whether their text could be decrypted.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace BrondelEngine::EncryptionUtils {

struct CryptoError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr int AesKeySize = 256;
inline constexpr int RsaKeySize = 2048;

// Keys are PKCS#1 DER; the padding is PKCS#1 v1.5.
void GenerateRSAKeys(std::string& publicKey, std::string& privateKey);
std::string EncryptAESKeyWithRSA(std::string_view aesKey, std::string_view publicKey);
std::string DecryptAESKeyWithRSA(std::string_view wrappedKey, std::string_view privateKey);

// Whether an RSA decryption reports bad padding as an error, given whether the provider lets implicit rejection be
// set and the value it reads back after it was set to 0 (none when it cannot be read). A provider that knows the
// switch but keeps it on, or hides its value, would hand out random bytes for bad padding: decryption then refuses.
bool ReportsBadPadding(bool switchSettable, std::optional<unsigned> switchReadBack);

// CBC with PKCS#7 padding and a key of 16, 24 or 32 bytes. The form is "IV:cipher", with a new IV each time.
std::string EncryptDataWithAES(std::string_view plainText, std::string_view aesKey);
std::string DecryptDataWithAES(std::string_view encrypted, std::string_view aesKey);

std::string ComputeSHA256Hash(std::string_view text);  // in lower-case hexadecimal

}  // namespace BrondelEngine::EncryptionUtils
