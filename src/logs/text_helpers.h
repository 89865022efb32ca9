#pragma once
// Small helpers that lay out log and list lines in fixed columns and stamp dates. The layout
// helpers are pure; TodayText reads the date through the OS seam (os()). A blank is code 32;
// tabs are ordinary characters.

#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

// `text` followed by blanks up to `width`; a longer text is returned whole.
std::string PadRight(std::string_view text, std::size_t width);
// `text` with N = (width - length) div 2 - 1 blanks in front when N >= 1, else unchanged.
std::string CenterText(std::string_view text, std::size_t width);
// `text` without blanks at its end and its front.
std::string TrimBlanks(std::string_view text);
// `n` in decimal, with one leading "0" when it has one digit.
std::string TwoDigits(std::uint16_t n);
// Today's local date (os().localDate()) as DD/MM/YYYY.
std::string TodayText();

}  // namespace qb
