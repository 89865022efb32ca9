#pragma once
// Small helpers that lay out log and list lines in fixed columns, stamp dates and name new log
// files. The layout helpers are pure; TodayText and NewLogName read the date and the clock
// through the OS seam (os()). A blank is code 32; tabs are ordinary characters.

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
// Eight characters, each uniformly one of 0-9 and A-Z; seeded from os().clockNanos() on every
// call. The caller appends ".LOG".
std::string NewLogName();

}  // namespace qb
