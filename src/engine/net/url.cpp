/*
 * Judges, escapes and takes apart web addresses as plain text, keeping no state between calls. The
 * form functions build on Encode and Decode, and WithQuery on EncodeForm, so fields written by one
 * come back unchanged from DecodeForm. IsSecure goes through an address part by part and refuses
 * at the first part that does not fit; CheckSecureSettings applies it to the named settings of a
 * file.
 */
#include "engine/net/url.h"

#include <fmt/format.h>

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>

#include "engine/core/ascii.h"
#include "engine/core/settings.h"

namespace Engine::Url {

namespace {

bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("-._~").find(c) != std::string_view::npos;
}

bool HasScheme(std::string_view address, std::string_view scheme) {
  return address.size() >= scheme.size() && Ascii::ToLower(address.substr(0, scheme.size())) == scheme;
}

// Only what every reader of addresses takes for this machine: dotted IPv4 of four numbers, bracketed IPv6, the name.
bool IsLoopbackHost(std::string_view host) {
  if (Ascii::ToLower(host) == "localhost") return true;
  // inet_pton takes no brackets, so "[::1]" is passed on as "::1".
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(host.substr(1, host.size() - 2)).c_str(), &address) == 1 &&
           IN6_IS_ADDR_LOOPBACK(&address);
  }
  in_addr address{};
  return inet_pton(AF_INET, std::string(host).c_str(), &address) == 1 && ntohl(address.s_addr) >> 24 == 127;
}

}  // namespace

bool IsSecure(std::string_view address) {
  if (HasScheme(address, "https://")) return true;
  if (!HasScheme(address, "http://")) return false;
  address.remove_prefix(std::string_view("http://").size());
  // Readers disagree on a backslash and on which "@" ends a user name, so an address with either is not trusted.
  if (std::ranges::any_of(address, [](unsigned char c) { return c <= ' ' || c == '\\' || c >= 0x7f; })) return false;
  const std::string_view authority = address.substr(0, address.find_first_of("/?#"));
  if (authority.find('@') != authority.npos) return false;
  // The colons inside a bracketed IPv6 host are not the port's, so the search starts at the "]":
  // "[::1]:8080" splits into "[::1]" and "8080".
  const size_t portAt = authority.find(':', authority.starts_with('[') ? authority.find(']') : 0);
  const std::string_view port = portAt == authority.npos ? "" : authority.substr(portAt + 1);
  // An absent or empty port passes, as all_of holds for an empty text.
  return std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; }) &&
         IsLoopbackHost(authority.substr(0, portAt));
}

void CheckSecureSettings(const Data& file, std::span<const std::string> names) {
  for (const std::string& name : names) {
    const Data address = Settings::In(file, name);
    // A setting that is empty or not text passes.
    if (address.IsText() && !address.Text().empty() && !IsSecure(address.Text())) {
      address.Fail(
          "keys or the player's data go there, so it must begin with https:// (plain http only to this "
          "machine)");
    }
  }
}

std::string Encode(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    if (IsUnreserved(c)) {
      encoded += c;
    } else {
      encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
  }
  return encoded;
}

std::string Decode(std::string_view text) {
  std::string decoded;
  for (size_t at = 0; at < text.size(); ++at) {
    unsigned char byte = 0;
    const char* digits = text.data() + at + 1;
    // Both digits must be used up: "%41" gives "A", while "%4G" stops after the 4 and stays as
    // written.
    if (text[at] == '%' && at + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
      decoded += static_cast<char>(byte);
      at += 2;
    } else {
      decoded += text[at] == '+' ? ' ' : text[at];
    }
  }
  return decoded;
}

std::string EncodeForm(const TextPairs& fields) {
  std::string form;
  for (const auto& [name, value] : fields) {
    if (!form.empty()) form += '&';
    form += Encode(name) + '=' + Encode(value);
  }
  return form;
}

TextPairs DecodeForm(std::string_view form) {
  TextPairs fields;
  while (!form.empty()) {
    const std::string_view field = form.substr(0, form.find('&'));
    // The last field has no "&" behind it, so the cut is held to what is left.
    form.remove_prefix(std::min(field.size() + 1, form.size()));
    if (field.empty()) continue;
    const size_t equals = field.find('=');
    // Splitting comes before decoding, so an escaped "&" or "=" stays inside its value. The first
    // "=" splits: "a=b=c" gives "a" and "b=c".
    fields.emplace_back(Decode(field.substr(0, equals)), equals == field.npos ? "" : Decode(field.substr(equals + 1)));
  }
  return fields;
}

std::string WithQuery(std::string address, const TextPairs& fields) {
  if (fields.empty()) return address;
  address += address.find('?') == address.npos ? '?' : '&';
  return address + EncodeForm(fields);
}

std::string PathOf(std::string_view address) {
  address = address.substr(0, address.find_first_of("?#"));
  const size_t scheme = address.find("://");
  const size_t path = address.find('/', scheme == address.npos ? 0 : scheme + 3);
  return path == address.npos ? "/" : std::string(address.substr(path));
}

}  // namespace Engine::Url
