/*
 * Lays out report lines as plain strings in which one char is one column. AppendColumn adds
 * figures to the right of a line, while ItemLines joins them to a description, or sends a long
 * description through BrokenLines and puts the figures below it. Text is never shortened to fit a
 * figure column, so callers must choose widths that are large enough beforehand.
 */
#include "stock_reports/report_columns.h"

#include <cmath>

namespace qb {

void AppendColumn(std::string& line, std::string_view text, std::size_t width) {
  line += ' ';
  if (text.size() < width) line.append(width - text.size(), ' ');
  line += text;
}

void AppendColumn(std::string& line, std::int64_t value, std::size_t width) {
  AppendColumn(line, std::to_string(value), width);
}

std::string DecimalText(double value, int decimals) {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const std::int64_t scaled = std::llround(value * static_cast<double>(scale));
  // Negating as unsigned avoids the overflow that the lowest 64-bit value would cause.
  const std::uint64_t magnitude =
      scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  std::string text = scaled < 0 ? "-" : "";
  text += std::to_string(magnitude / static_cast<std::uint64_t>(scale));
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % static_cast<std::uint64_t>(scale));
    text += '.';
    // The remainder loses its leading zeros, so they are put back: -1.05 with two decimals has
    // magnitude 105, remainder 5, and gives "-1.05".
    text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text += fraction;
  }
  return text;
}

std::string PaddedTo(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

void CutTrailingBlanks(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

std::vector<std::string> BrokenLines(std::string_view description, std::size_t width) {
  std::vector<std::string> lines;
  while (description.size() > width) {
    // The search includes position width itself, so a line may fill the width exactly: "red steel
    // bolt" at width 9 gives "red steel" and "bolt". The width must be at least 1 for each pass to
    // shorten the text.
    std::size_t cut = description.rfind(' ', width);
    std::size_t next = cut + 1;
    // A cut at a leading blank would give an empty line, so it is treated like a text without
    // blanks.
    if (cut == std::string_view::npos || cut == 0) cut = next = width;
    std::string line(description.substr(0, cut));
    CutTrailingBlanks(line);
    lines.push_back(std::move(line));
    description.remove_prefix(next);
  }
  std::string last(description);
  CutTrailingBlanks(last);
  // A remainder of blanks is dropped, but an empty description still gives one empty line.
  if (!last.empty() || lines.empty()) lines.push_back(std::move(last));
  return lines;
}

std::vector<std::string> ItemLines(std::string_view description, std::size_t column,
                                   std::string_view figures, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  if (description.size() <= column) {
    line = PaddedTo(description, column);
  } else {
    lines = BrokenLines(description, width);
    line.assign(column, ' ');
  }
  line += figures;
  CutTrailingBlanks(line);
  lines.push_back(std::move(line));
  return lines;
}

}  // namespace qb
