/*
 * Turns a log's text into a list of movements and marks those that a later correction undid. Each
 * parsed line is checked for a correction's remark, and one that has it is matched backwards
 * against the movements collected so far. The remark is the only link between the two lines, so
 * the code that writes it and the code that parses it must keep the same format. The row and
 * heading texts share one set of column widths.
 */
#include "logs/log_corrections.h"

#include <fcntl.h>

#include <charconv>

#include "logs/movement_line.h"
#include "logs/text_line_reader.h"
#include "sys/file_handle.h"

namespace qb {

namespace {

constexpr std::string_view Prefix = "Correction of ";

// Longer text is returned whole, so it would push later columns right; a 16-bit number takes at
// most 6 characters and fits.
std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string Padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::vector<LoggedMovement> ReadLoggedMovements(TextLineReader& reader) {
  std::vector<LoggedMovement> movements;
  std::string_view line;
  while (reader.next(line)) {
    const std::optional<MovementLine> m = ParseMovementLine(line);
    if (!m) continue;
    // A filled In column decides the direction; with neither column filled the line counts as Out
    // 0.
    LoggedMovement logged{std::string(m->date),
                          std::string(m->remark),
                          m->in ? Direction::In : Direction::Out,
                          m->in ? *m->in : m->out.value_or(0),
                          m->balance,
                          movements.empty(),
                          false};
    if (const std::optional<NamedLine> named = LineNamedBy(logged.remark)) {
      // Skipping marked lines lets two corrections of like lines mark two of them, the latest
      // first. The line itself is not in the list yet, so it cannot match its own remark.
      for (std::size_t i = movements.size(); i-- > 0;) {
        LoggedMovement& earlier = movements[i];
        if (!earlier.corrected && earlier.date == named->date &&
            earlier.direction == named->direction && earlier.quantity == named->quantity) {
          earlier.corrected = true;
          break;
        }
      }
    }
    movements.push_back(std::move(logged));
  }
  return movements;
}

std::optional<std::vector<LoggedMovement>> ReadLogMovements(const std::string& path) {
  const FileHandle log = FileHandle::openData(path, O_RDONLY, 0, FileHandle::Links::Refuse);
  if (!log) return std::nullopt;
  TextLineReader reader(log.fd());
  std::vector<LoggedMovement> movements = ReadLoggedMovements(reader);
  // A partial list could lack a correction and show its line as still open, so it is dropped.
  if (reader.failed()) return std::nullopt;
  return movements;
}

std::string CorrectionRemark(const LoggedMovement& m) {
  return std::string(Prefix) + m.date + (m.direction == Direction::In ? " In " : " Out ") +
         std::to_string(m.quantity);
}

std::optional<NamedLine> LineNamedBy(std::string_view remark) {
  if (!remark.starts_with(Prefix)) return std::nullopt;
  remark.remove_prefix(Prefix.size());
  constexpr std::size_t DateChars = 10;
  if (remark.size() < DateChars + 1 || remark[DateChars] != ' ') return std::nullopt;
  // The date is a view into the caller's text and lasts no longer than that.
  NamedLine named{remark.substr(0, DateChars)};
  remark.remove_prefix(DateChars + 1);
  if (remark.starts_with("In ")) {
    named.direction = Direction::In;
    remark.remove_prefix(3);
  } else if (remark.starts_with("Out ")) {
    named.direction = Direction::Out;
    remark.remove_prefix(4);
  } else {
    return std::nullopt;
  }
  const char* end = remark.data() + remark.size();
  const auto [ptr, ec] = std::from_chars(remark.data(), end, named.quantity);
  // The number must fill the rest: "50 x", an empty rest or 40000 (beyond 16 bits) is refused.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return named;
}

std::string CorrectionRowText(const LoggedMovement& m) {
  const std::string quantity = std::to_string(m.quantity);
  // 10 + 1 + 21 + 7 + 7 + 8 + 2 makes 56 columns before the note.
  std::string row = Padded(m.date, 10) + ' ' + Padded(m.remark, 21) +
                    RightAligned(m.direction == Direction::In ? quantity : "", 7) +
                    RightAligned(m.direction == Direction::Out ? quantity : "", 7) +
                    RightAligned(std::to_string(m.balance), 8) + "  ";
  if (m.corrected)
    row += "corrected";
  else if (m.first)
    row += "first line";
  return row;
}

std::string CorrectionHeading() {
  return Padded("Date", 11) + Padded("Remark", 21) + RightAligned("In", 7) +
         RightAligned("Out", 7) + RightAligned("Balance", 8);
}

}  // namespace qb
