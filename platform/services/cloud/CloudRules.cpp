/*
 * Checks and tidies text that comes from outside, keeping no state between calls. An address must
 * go through NormaliseEmail before IsValidEmail, which does not trim and so refuses a stray space.
 * Password length is measured both in characters and in bytes, and account ids and tokens share
 * one hexadecimal test. NestsAtMost hands a streaming parse to DepthCheck, which halts it by
 * returning false.
 */
#include "platform/services/cloud/CloudRules.hpp"

#include <nlohmann/json.hpp>

namespace cloud {
namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
// Capitals fail, which fits the ids and tokens the service issues: its Hex writes lower-case
// digits only.
bool IsHex(std::string_view s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Counts how deep the text nests, and stops the read at the first level too many.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthCheck(size_t limit) : limit_(limit) {}
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override { return Enter(); }
    bool end_array() override { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Enter() {
        // Returning false makes the parser stop, so no later, shallower bracket can overwrite
        // tooDeep. With a limit of 2, "[[1]]" passes and "[[[" stops at the third bracket.
        tooDeep = ++depth_ > limit_;
        return !tooDeep;
    }
    bool Leave() {
        --depth_;
        return true;
    }
    size_t limit_;
    size_t depth_ = 0;
};
}  // namespace

bool NestsAtMost(std::string_view text, size_t depth) {
    DepthCheck check(depth);
    // The parse result is dropped because malformed text ends the read too; only tooDeep tells the
    // cases apart. The final false lets the read end after the first whole value.
    nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, false);
    return !check.tooDeep;
}

std::string NormaliseEmail(std::string_view typed) {
    size_t begin = 0, end = typed.size();
    while (begin < end && IsSpace(typed[begin])) ++begin;
    while (end > begin && IsSpace(typed[end - 1])) --end;
    std::string out(typed.substr(begin, end - begin));
    // Only A to Z change, whatever the locale; the bytes of other UTF-8 letters stay as typed.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsValidEmail(std::string_view email) {
    if (email.size() < 3 || email.size() > kMaxEmailBytes) return false;
    const size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view local = email.substr(0, at);
    const std::string_view domain = email.substr(at + 1);
    if (local.size() > 64 || domain.size() < 3) return false;
    for (char ch : email) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f) return false;
        if (ch == '"' || ch == '(' || ch == ')' || ch == ',' || ch == ':' || ch == ';' || ch == '<' || ch == '>' ||
            ch == '[' || ch == ']' || ch == '\\')
            return false;
    }
    auto goodDots = [](std::string_view part) {
        return !part.empty() && part.front() != '.' && part.back() != '.' && part.find("..") == std::string_view::npos;
    };
    if (!goodDots(local) || !goodDots(domain)) return false;
    return domain.find('.') != std::string_view::npos;
}

size_t PasswordCharacters(std::string_view password) {
    size_t n = 0;
    // UTF-8 continuation bytes start with the bits 10 and are skipped, so "é", two bytes long,
    // counts once.
    for (char ch : password)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

bool IsAcceptablePassword(std::string_view password) {
    const size_t n = PasswordCharacters(password);
    // The byte cap still admits the longest password at four bytes a character (128 * 4 = 512),
    // and it bounds stray continuation bytes, which add nothing to n.
    return password.size() <= kMaxPasswordBytes && n >= kMinPasswordCharacters && n <= kMaxPasswordCharacters;
}

bool IsAccountId(std::string_view id) { return IsHex(id, kAccountIdLength); }
bool IsToken(std::string_view token) { return IsHex(token, kTokenLength); }
}  // namespace cloud
