#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rz {

// One value for a placeholder of a language text: a text or a whole number.
class TextArg {
public:
    TextArg(std::string_view text) : text_(text) {}
    TextArg(const char* text) : text_(text) {}
    TextArg(const std::string& text) : text_(text) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TextArg(T number) : isNumber_(true), number_(static_cast<long long>(number)) {}

    bool isNumber() const { return isNumber_; }
    long long number() const { return number_; }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
    bool isNumber_ = false;
    long long number_ = 0;
};

// Fills the placeholders of a language text. Language files come from outside the
// program, so the pattern is never handed to printf: placeholders are
// "%" [index ":"] ["-"] [width] ["." precision] and one of s, d, u, x (either case), plus
// "%%" for a percent sign. Any value fits any placeholder (a number for %s is written in
// decimal, a text for %d as it is); a placeholder without a value stays empty, surplus
// values are ignored, and anything else after "%" is copied unchanged. Width and
// precision are capped at 255.
std::string formatText(std::string_view pattern, std::initializer_list<TextArg> args);

// The placeholders of a pattern in order, each reduced to "%" and its lower-case type
// letter ("%s", "%d"), for checking that two translations of a text take the same values.
std::vector<std::string> listPlaceholders(std::string_view pattern);

}  // namespace rz
