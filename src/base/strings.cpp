/*
 * Wraps an optional std::string so that "no text" stays distinct from "empty text". The readers
 * length, first, c_str and view treat both alike, while comparison keeps them apart and the
 * operations returning a String pass absence on, except for the two that append. Case changes,
 * cuts and trimming work on a copy and leave the original as it was.
 */
#include "base/strings.h"

namespace velmaroon {

String::String(const char* text) {
    if (text != nullptr) text_ = std::string(text);
}
String::String(std::string_view text) : text_(std::string(text)) {}
String::String(std::string text) : text_(std::move(text)) {}
String::String(char c) : text_(std::string(1, c)) {}

int String::length() const { return text_ ? static_cast<int>(text_->size()) : 0; }

char String::first() const { return (text_ && !text_->empty()) ? (*text_)[0] : '\0'; }

// The pointer is valid until this string is changed or destroyed.
const char* String::c_str() const { return text_ ? text_->c_str() : ""; }

std::string_view String::view() const { return text_ ? std::string_view(*text_) : std::string_view(); }

String& String::operator+=(const String& other) {
    // Appending makes the string present, even when other is absent: absent plus absent gives an
    // empty text.
    if (!text_) text_ = std::string();
    text_->append(other.view());
    return *this;
}

String operator+(const String& a, const String& b) {
    String result(a.view());
    result += b;
    return result;
}

bool operator==(const String& a, const String& b) {
    // Absent equals absent but not "".
    if (a.isAbsent() || b.isAbsent()) return a.isAbsent() && b.isAbsent();
    return *a.text_ == *b.text_;
}

std::strong_ordering operator<=>(const String& a, const String& b) {
    if (a.isAbsent() || b.isAbsent()) {
        if (a.isAbsent() && b.isAbsent()) return std::strong_ordering::equal;
        return a.isAbsent() ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    // Byte-wise: characters above 127 sort after the ASCII ones.
    const std::string& x = *a.text_;
    const std::string& y = *b.text_;
    const std::size_t n = x.size() < y.size() ? x.size() : y.size();
    for (std::size_t i = 0; i < n; ++i) {
        // char may be signed, which would put bytes above 127 before the ASCII ones.
        const auto cx = static_cast<unsigned char>(x[i]);
        const auto cy = static_cast<unsigned char>(y[i]);
        if (cx != cy) return cx <=> cy;
    }
    // With a common beginning the shorter text sorts first: "ab" before "abc".
    return x.size() <=> y.size();
}

String String::lower() const {
    if (!text_) return String();
    std::string s = *text_;
    // Bytes above 127 are left alone, accented letters included.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return String(std::move(s));
}

String String::upper() const {
    if (!text_) return String();
    std::string s = *text_;
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return String(std::move(s));
}

String String::left(int n) const {
    if (!text_ || n < 0) return String();
    return String(std::string_view(*text_).substr(0, static_cast<std::size_t>(n)));
}

String String::mid(int position, int n) const {
    // A position equal to the length is allowed and gives an empty text; beyond it, substr would
    // throw.
    if (!text_ || n < 0 || position < 0 || position > length()) return String();
    return String(std::string_view(*text_).substr(static_cast<std::size_t>(position), static_cast<std::size_t>(n)));
}

String String::trimmed() const {
    if (!text_) return String();
    std::string_view v(*text_);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return String(v);
}

int String::find(const String& needle, int start) const {
    // An empty needle is found at start itself, even at the very end of the text.
    if (!text_ || needle.isAbsent() || start < 0 || start > length()) return -1;
    const auto at = text_->find(needle.view(), static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

}  // namespace velmaroon
