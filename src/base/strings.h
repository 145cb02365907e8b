#pragma once
// The program's string: an 8-bit text (code page 437, as the data files and the
// dialog templates hold it) or nothing at all. "Absent" and "empty" differ: a
// field that was never filled is absent, a text read from a control is never
// absent, though it may be empty. Copies are deep; comparisons are byte-wise and
// an absent string sorts before every text.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace velmaroon {

class String {
public:
    String() = default;        // absent
    String(const char* text);  // a text; nullptr gives an absent string
    String(std::string_view text);
    String(std::string text);
    explicit String(char c);  // a text of one character

    static String absent() { return String(); }

    bool isAbsent() const { return !text_.has_value(); }
    int length() const;             // 0 for absent
    char first() const;             // 0 for absent or empty
    const char* c_str() const;      // "" for absent
    std::string_view view() const;  // empty for absent
    std::string str() const { return std::string(view()); }

    String& operator+=(const String& other);
    friend String operator+(const String& a, const String& b);

    friend bool operator==(const String& a, const String& b);
    friend std::strong_ordering operator<=>(const String& a, const String& b);

    String lower() const;                                 // A..Z to a..z only; absent stays absent
    String upper() const;                                 // a..z to A..Z only; absent stays absent
    String left(int n) const;                             // first n characters; absent for n < 0 or absent
    String mid(int position, int n) const;                // up to n characters from position (0-based);
                                                          // absent beyond the end, for n < 0 or absent
    String trimmed() const;                               // blanks (' ' only) removed at both ends
    int find(const String& needle, int start = 0) const;  // first position >= start, or -1

private:
    std::optional<std::string> text_;
};

}  // namespace velmaroon
