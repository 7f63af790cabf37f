#pragma once
// The rules the sign-in client and the cloud service share: what an e-mail address and a
// password must look like, and the size caps of what crosses the wire. The client checks
// them to tell the player early; the service checks them again and decides.
#include <cstddef>
#include <string>
#include <string_view>

namespace cloud {
inline constexpr size_t kMaxEmailBytes = 254;
inline constexpr size_t kMinPasswordCharacters = 6;
inline constexpr size_t kMaxPasswordCharacters = 128;
inline constexpr size_t kMaxPasswordBytes = 512;
// Far above the largest player record the game writes (about 20 KiB).
inline constexpr size_t kMaxRecordBytes = 256 * 1024;
// Sign-in and account bodies hold an address and a password only.
inline constexpr size_t kMaxCredentialBodyBytes = 4096;
// A player record nests a few levels deep; anything far deeper is no record, and is refused
// before anything walks it (a walk that recurses would run out of stack).
inline constexpr size_t kMaxJsonDepth = 32;
// Account ids are 32 hexadecimal digits, tokens 64.
inline constexpr size_t kAccountIdLength = 32;
inline constexpr size_t kTokenLength = 64;

// Spaces around the address go and ASCII letters become lower case: "Ann@Mail.com " and
// "ann@mail.com" are one account.
std::string NormaliseEmail(std::string_view typed);
// One "@" between a local part and a domain with a dot, no spaces or control characters,
// no empty labels; at most kMaxEmailBytes. Expects a normalised address.
bool IsValidEmail(std::string_view email);
// Characters (UTF-8) in a password.
size_t PasswordCharacters(std::string_view password);
bool IsAcceptablePassword(std::string_view password);
bool IsAccountId(std::string_view id);
// True when `text` nests objects and arrays at most `depth` levels deep (or is not JSON at
// all: the parser that reads it then refuses it). Reads without building anything.
bool NestsAtMost(std::string_view text, size_t depth);
bool IsToken(std::string_view token);
}  // namespace cloud
