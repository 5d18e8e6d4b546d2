/*
 * Checks the encryption, file, XML and number helpers against answers from outside: published
 * digests, cipher texts made elsewhere, and the openssl command itself, which has to be installed
 * along with a shell and base64. Encrypted text travels as two base64 parts, the IV and the cipher
 * text, with a colon between them. Failures are tested as closely as successes, because a helper
 * that returns something for bad input would mislead its caller. File tests run in a temporary
 * folder of their own and read results back through Text().
 */
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <sstream>

#include "clients/service.h"
#include "engine/net/identity.h"

#include "engine_library/utilities/encryption_utils.h"
#include "engine_library/utilities/file_utils.h"
#include "engine_library/utilities/math_utils.h"
#include "engine_library/utilities/xml_utils.h"
#include "support/test_app.h"

namespace Testing {
namespace {

using namespace BrondelEngine;
using namespace EncryptionUtils;
using namespace FileUtils;

// The keys and the IV of NIST SP 800-38A; the cipher texts are those of `openssl enc`.
constexpr const char* kKey256 = "YD3rEBXKcb4rc67whX13gR81LAc7YQjXLZgQowkU3/Q=";
constexpr const char* kKey128 = "K34VFiiu0qar9xWICc9PPA==";
// Ends with the colon that parts IV and cipher text, so the tests can simply put a cipher text
// behind it.
const std::string kIv = "AAECAwQFBgcICQoLDA0ODw==:";
const std::string kCipher256 = "vRtj0JXix+QNdvZRXbuZirKRZb2MmDW1AK4G+0VXmmI=";

TEST(Encryption, MatchesKnownAnswersAndRefusesBadInput) {
  // The last text has 56 bytes. With the end mark and the eight-byte length it no longer fits one
  // 64-byte block, so the padding runs into a second.
  const std::pair<const char*, const char*> digests[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"}};
  for (const auto& [text, digest] : digests) EXPECT_EQ(ComputeSHA256Hash(text), digest) << text;
  EXPECT_EQ(DecryptDataWithAES(kIv + kCipher256, kKey256), "Grüße von Pellowin");
  EXPECT_EQ(DecryptDataWithAES(kIv + "d6CV4b0eEU3Thnb+BvwbLr9D/obk3Uf9bsTMV36CH7g=", kKey128), "Grüße von Pellowin");
  // Empty text and text of exactly one block are the ends of the padding rule: both gain a full
  // block of padding, which must come off again.
  for (const char* text : {"", "sixteen bytes .."}) {
    EXPECT_EQ(DecryptDataWithAES(EncryptDataWithAES(text, kKey256), kKey256), text);
    // Each call draws a new IV, so equal texts do not give equal results.
    EXPECT_NE(EncryptDataWithAES(text, kKey256), EncryptDataWithAES(text, kKey256));
  }
  // In order: no IV, a key that does not belong to the text, a key of three bytes, characters
  // outside base64, padding signs alone, an IV of three bytes, and a cipher text that is no whole
  // block.
  const std::pair<std::string, const char*> refused[] = {
      {kCipher256, kKey256},   {kIv + kCipher256, kKey128},     {kIv + kCipher256, "AAAA"}, {kIv + "!!!!", kKey256},
      {kIv + "====", kKey256}, {"AAAA:" + kCipher256, kKey256}, {kIv + "AAAA", kKey256}};
  for (const auto& [text, key] : refused) EXPECT_THROW(DecryptDataWithAES(text, key), CryptoError) << text;
}

// Raw RSA of a block of the key's size, padded as the caller chose.
std::string Seal(const std::string& block, const std::string& publicKey) {
  std::string der(publicKey.size(), '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(der.data()),
                                     reinterpret_cast<const unsigned char*>(publicKey.data()), int(publicKey.size()));
  // EVP_DecodeBlock() counts the bytes that = stands for as zeros. AA== gives 3, and taking off
  // the two signs leaves the 1 real byte.
  der.resize(length - std::ranges::count(publicKey, '='));
  const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
  EVP_PKEY* key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &cursor, long(der.size()));
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new(key, nullptr);
  std::string sealed(block.size(), '\0');
  size_t size = sealed.size();
  // Without padding the input must be as long as the key and, read as a number, smaller than the
  // modulus. The leading 0 that the caller puts in the block sees to the second.
  const bool done = EVP_PKEY_encrypt_init(context) > 0 && EVP_PKEY_CTX_set_rsa_padding(context, RSA_NO_PADDING) > 0 &&
                    EVP_PKEY_encrypt(context, reinterpret_cast<unsigned char*>(sealed.data()), &size,
                                     reinterpret_cast<const unsigned char*>(block.data()), block.size()) > 0;
  EVP_PKEY_CTX_free(context);
  EVP_PKEY_free(key);
  EXPECT_TRUE(done);
  return Clients::ToBase64(sealed);
}

// Newer libraries answer bad padding with made-up bytes unless told not to, so each of these would give a key.
TEST(Encryption, AWrongKeyOrBadPaddingIsAnErrorEveryTime) {
  constexpr size_t kBlock = RsaKeySize / 8;
  std::string publicKey, privateKey;
  GenerateRSAKeys(publicKey, privateKey);
  const std::string wrapped = EncryptAESKeyWithRSA(kKey256, publicKey);
  ASSERT_EQ(DecryptAESKeyWithRSA(wrapped, privateKey), kKey256);
  // A right block: 0, 2, at least eight bytes other than 0, then 0 and the message.
  const auto block = [](char type, size_t zeroAt) {
    std::string block = RandomBytes(kBlock);
    for (char& byte : block) byte = byte == 0 ? 1 : byte;
    block[0] = 0;
    block[1] = type;
    if (zeroAt < kBlock) block[zeroAt] = 0;
    return block;
  };
  // The zero at kBlock - 5 leaves four bytes of message. This shows that the builder and Seal()
  // make blocks that can be opened, without which the errors below would prove nothing.
  ASSERT_EQ(DecryptAESKeyWithRSA(Seal(block(2, kBlock - 5), publicKey), privateKey).size(), 4u);
  for (int round = 0; round < 8; ++round) {
    // Types 1 and 3 are wrong, kBlock means no separator, and 6 and 9 put it too early: the
    // filling starts at 2, so 9 leaves seven bytes where eight are needed. The blocks are random,
    // hence the rounds.
    for (const auto& [type, zeroAt] : {std::pair<char, size_t>(1, 20), {3, 20}, {2, kBlock}, {2, 6}, {2, 9}}) {
      EXPECT_THROW(DecryptAESKeyWithRSA(Seal(block(type, zeroAt), publicKey), privateKey), CryptoError)
          << int(type) << " " << zeroAt;
    }
  }
  for (int round = 0; round < 3; ++round) {
    std::string otherPublic, otherPrivate;
    GenerateRSAKeys(otherPublic, otherPrivate);
    EXPECT_THROW(DecryptAESKeyWithRSA(wrapped, otherPrivate), CryptoError);
  }
}

// A provider that lets the switch be set must show that it is off; one that does not know it fails on bad padding.
TEST(Encryption, RefusesToDecryptUnlessImplicitRejectionIsSeenOff) {
  struct Case {
    bool settable;
    std::optional<unsigned> readBack;
    bool reports;
  };
  const Case cases[] = {
      {false, std::nullopt, true},  // no such switch: bad padding is an error
      {true, 0u, true},             // switched off
      {true, 1u, false},            // stayed on
      {true, std::nullopt, false},  // cannot be told apart from on
      {false, 1u, false},           // on, and cannot be switched off
      {false, 0u, true},
  };
  // A value that was read back decides by itself: 0 reports bad padding, 1 does not. With none,
  // the answer is yes just where the switch cannot be set.
  for (const Case& c : cases) {
    EXPECT_EQ(ReportsBadPadding(c.settable, c.readBack), c.reports)
        << c.settable << " " << (c.readBack ? int(*c.readBack) : -1);
  }
}

struct InFolder : testing::Test {
  LogWatch log;
  TempFolder folder;
  Path At(const char* name) { return folder.Path() / name; }
  // Gives the word missing for a file that cannot be read, so one comparison covers both content
  // and absence.
  std::string Text(const char* name) { return Files::Read(At(name), kTestFileBytes).value_or("missing"); }
};

TEST_F(InFolder, KeyAndCipherFormsAreThoseOfTheOpensslCommand) {
  std::string publicKey, privateKey;
  GenerateRSAKeys(publicKey, privateKey);
  EXPECT_EQ(privateKey.substr(6, 9), "IBAAKCAQE") << "PKCS#1 has the modulus right after the version";
  WriteTextFile(At("private"), privateKey);
  WriteTextFile(At("ours"), EncryptAESKeyWithRSA(kKey256, publicKey));
  const std::string sealed = EncryptDataWithAES("Grüße von Pellowin", kKey256);
  // The command takes the IV as an argument, so the two parts go into separate files without the
  // colon.
  WriteTextFile(At("iv"), sealed.substr(0, sealed.find(':')));
  WriteTextFile(At("sealed"), sealed.substr(sealed.find(':') + 1));
  // The steps are joined by &&, so a failing one stops the script and shows in its exit status.
  // The public key is written without line breaks to match ours exactly, while theirs keeps the
  // breaks of base64, which DecryptAESKeyWithRSA() has to accept. The -K argument is kKey256 in
  // hex.
  const std::string script = "cd '" + folder.Path().string() + R"sh(' && base64 -d private > key.der &&
    openssl rsa -inform DER -in key.der -RSAPublicKey_out -outform DER 2> log | base64 -w0 > public &&
    base64 -d ours | openssl pkeyutl -decrypt -keyform DER -inkey key.der > opened &&
    printf hello | openssl pkeyutl -encrypt -keyform DER -inkey key.der | base64 > theirs &&
    openssl enc -d -aes-256-cbc -base64 -A -in sealed -out unsealed \
      -K 603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4 \
      -iv "$(base64 -d iv | od -An -tx1 | tr -d ' \n')")sh";
  ASSERT_EQ(std::system(script.c_str()), 0);
  EXPECT_EQ(Text("public"), publicKey);
  EXPECT_EQ(Text("opened"), kKey256);
  EXPECT_EQ(Text("unsealed"), "Grüße von Pellowin");
  EXPECT_EQ(DecryptAESKeyWithRSA(Text("theirs"), privateKey), "hello");
  EXPECT_THROW(EncryptAESKeyWithRSA("key", "AAAA"), CryptoError);
}

TEST_F(InFolder, ADirectoryIsReplacedOnlyByAMoveThatCanHappen) {
  // The name ab begins with a but is not inside it, so a test for nesting that compared the bare
  // text would wrongly refuse the move at the end.
  for (const char* name : {"a/one", "a/inner/two", "ab/old"}) WriteTextFile(At(name), name);
  std::filesystem::create_directory_symlink(At("a"), At("link"));
  // Refused are a source that is not there, a folder onto itself, a child onto its parent, a
  // parent into its child, the child again by way of the link, and a file as the target.
  const std::pair<const char*, const char*> refused[] = {{"gone", "a"},    {"a", "a/"},         {"a/inner", "a"},
                                                         {"a", "a/inner"}, {"link/inner", "a"}, {"a", "ab/old"}};
  for (const auto& [from, to] : refused) {
    EXPECT_FALSE(SafeMoveDirectory(At(from), At(to))) << from << " to " << to;
    // Checked after each refusal, since the target must not be cleared before the move is known to
    // be possible.
    ASSERT_EQ(Text("a/inner/two") + Text("ab/old"), "a/inner/twoab/old");
  }
  EXPECT_TRUE(SafeMoveDirectory(At("a"), At("ab/")));
  EXPECT_EQ(Text("ab/one") + Text("ab/old") + Text("a/one"), "a/onemissingmissing");
}

TEST_F(InFolder, FilesAreCopiedMovedAndEdited) {
  WriteTextFile(At("a/lines"), "0\r\n1\n2\n3");
  WriteTextFile(At("a/deep/skip"), "skip");
  WriteTextFile(At("b/lines"), "kept");
  log.ExpectError("File exists");
  EXPECT_FALSE(SafeCopyFile(At("a/lines"), At("b/lines")));
  ForEachLine(
      At("a/lines"),
      [](auto& lines, int i) {
        lines[i] += "!";
        return 1;
      },
      At("a/deep/edited"));
  // The target lies inside the source, so the copy must not take itself in. The callback both
  // renames an entry and decides whether it is copied: skip is left out and edited becomes
  // edited.bak.
  DirectoryCopy(At("a"), At("a/deep/copy"), true, [](std::string& name) { return (name += ".bak") != "skip.bak"; });
  SafeMoveDirectoryContents(At("a"), At("b"));
  // A file that is already in the target is kept when contents are moved in.
  EXPECT_EQ(Text("b/lines") + Text("b/deep/copy/deep/skip.bak"), "keptmissing");
  std::string read;
  ReadBinaryFile("file://" + At("b/deep/copy/deep/edited.bak").string(), [&](auto& bytes) { read = bytes; });
  EXPECT_EQ(read, "0!\n1\n2!\n3\n");

  EXPECT_FALSE(WriteTextFile(At("b/lines/below"), ""));
  EXPECT_FALSE(SafeDeleteDirectory(At("b"), false));
  log.ExpectError("Failed to read file: ");
  EXPECT_THROW(ForEachLine(At("gone")), FileError);
  // The comparison ignores case, also for Ä, takes backslashes as separators, drops those at the
  // end and resolves the dots. In the next check a comes before B, which a comparison by bytes
  // would turn round.
  EXPECT_EQ(ComparePaths("/Ärger/x\\\\", "/ärger/y/../X"), 0);
  EXPECT_LT(ComparePaths("/a", "/B"), 0);
  EXPECT_EQ(AddLocalFileUrlScheme("C:/x"), "file:///C:/x");
}

TEST(XmlUtils, FindsWhateverTheCaseButSetsByTheExactName) {
  using namespace XmlCustomUtils;
  pugi::xml_document document;
  document.load_string(R"(<p:root xmlns:p="urn:p">text<child><leaf/></child><gone/></p:root>)");
  const Element root = document.first_child();
  EXPECT_STREQ(FindXmlElement(root, "Child\\LEAF").name(), "leaf");
  // Find takes backslashes as separators and ignores case; with a slash the name matches nothing.
  EXPECT_FALSE(FindXmlElement(root, "child/"));
  SetXmlChild(root, "child", [](Element child) { RemoveXmlChild(child, "leaf"); });
  // Setting goes by the exact name, so Child does not match child and becomes a second element.
  SetXmlChild(root, "Child");
  AddXmlChild(root, "added");
  RemoveXmlChild(root, "gone");
  // A callback that returns no element is an error, and nothing is added to the root.
  EXPECT_THROW(AddXmlChild(root, [](pugi::xml_document&) { return Element(); }), std::runtime_error);
  std::ostringstream text;
  root.print(text, "", pugi::format_raw);
  EXPECT_EQ(text.str(), R"(<p:root xmlns:p="urn:p">text<child/><Child/><added xmlns="urn:p"/></p:root>)");
}

TEST(MathUtils, WrapsIntoAHalfOpenRange) {
  for (const auto& [value, wrapped] : {std::pair(370, 10), {-190, 170}, {180, -180}, {-540, -180}}) {
    EXPECT_EQ(MathUtils::Wrap(value, -180, 180), wrapped);
    EXPECT_EQ(MathUtils::Wrap(float(value), -180.0f, 180.0f), wrapped);
  }
  EXPECT_EQ(MathUtils::Wrap(-1, 0, 3), 2);
  EXPECT_EQ(MathUtils::Wrap(7, 0, 3), 1);
  EXPECT_EQ(MathUtils::Wrap01(-0.25f), 0.75f);
  // In float, -1e-9 + 1 rounds to exactly 1, which lies outside the range, so adding alone is not
  // enough.
  EXPECT_LT(MathUtils::Wrap01(-1e-9f), 1);
  EXPECT_THROW(MathUtils::Wrap(1, 2, 2), std::invalid_argument);
}

TEST(MathUtils, CompareAndTestRanges) {
  using namespace MathUtils;
  const double none = std::nan("");
  const std::vector<double> empty, values = {3, -1, 4, -1, 4};
  EXPECT_EQ(Min(empty) + Max(empty), 0);
  EXPECT_EQ(Min(values), -1);
  EXPECT_EQ(Max(values), 4);
  // A comparison with NaN is false, and the second argument is then returned. The order of the
  // arguments therefore decides whether NaN comes out.
  EXPECT_TRUE(std::isnan(Min(1, none)) && std::isnan(Max(1, none)) && Min(none, 1) == 1);
  const std::tuple<float, bool, bool, bool> ranges[] = {
      {0, false, true, false}, {0.5f, true, true, true}, {1, false, true, false}, {1.5f, false, false, false}};
  for (const auto& [value, open, closed, between] : ranges) {
    EXPECT_EQ(IsInOpenRange(value, 0, 1), open) << value;
    EXPECT_EQ(IsInClosedRange(value, 0, 1), closed) << value;
    EXPECT_EQ(IsBetween01(value), between) << value;
  }
  EXPECT_EQ(Squared(-3), 9);
}

}  // namespace
}  // namespace Testing
