/*
 * Loads a tab-separated file into lines_, finds and changes rows by key through index_, and turns
 * the whole table back into text. Loading splits the bytes into lines, matches the first line's
 * column names to the schema's, then sorts the other lines into rows and raw lines. knownAt_
 * translates the schema's column order into the file's, so the first line has to be parsed before
 * a row is tested or padded. Removal only flags a line as dropped, which keeps the positions
 * stored in index_ valid. Changes stay in memory until WriteSideTable is called.
 */
#include "side_files/side_table.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "sys/file_handle.h"
#include "sys/file_io.h"
#include "sys/os.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"

namespace qb {
namespace {

constexpr std::string_view LineEnd = "\r\n";

// Gives one field more than there are tabs, so element 0 exists even for an empty line. An "a",
// two tabs and a "b" give "a", "" and "b".
std::vector<std::string> SplitFields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      return fields;
    }
    fields.emplace_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// The format has no escapes: a tab inside a field would shift the fields after it, and a CR or LF
// would break the line.
bool Writable(std::string_view field) {
  return field.find_first_of("\t\r\n") == std::string_view::npos;
}

// The lines of `bytes`, each without its line end (CR LF, or a bare LF written by hand); a last
// line without a line end counts too.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  // The views point into `bytes`, which must outlive them. For "a", CR, LF, "b", LF the result is
  // two lines: after the last LF `start` equals the size, so no empty third line follows.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = next;
  }
  return lines;
}

}  // namespace

// Members are initialised in the order of their declaration, so columns_ copies from the filled
// schema_, not from the moved-from parameter. Until a first line is parsed the known columns stand
// at their own positions, which lets set work on a table that has no file yet.
SideTable::SideTable(std::string path, SideTableSchema schema)
    : path_(std::move(path)),
      schema_(std::move(schema)),
      columns_(schema_.columns),
      fileColumns_(columns_.size()) {
  for (std::size_t i = 0; i < columns_.size(); ++i) knownAt_.push_back(i);
}

std::optional<std::vector<std::string>> SideTable::find(std::string_view key) const {
  const auto it = index_.find(std::string(key));
  if (it == index_.end()) return std::nullopt;
  const Line& line = lines_[it->second];
  std::vector<std::string> known;
  known.reserve(knownAt_.size());
  // Rows are filled out to columns_.size() fields, so this position exists even for a column the
  // file lacked.
  for (const std::size_t at : knownAt_) known.push_back(line.fields[at]);
  return known;
}

std::size_t SideTable::lineOf(std::string_view key) const {
  const auto it = index_.find(std::string(key));
  return it == index_.end() ? 0 : lines_[it->second].number;
}

std::vector<std::string> SideTable::keys() const {
  std::vector<std::string> keys;
  keys.reserve(index_.size());
  for (const Line& line : lines_) {
    if (!line.kept && !line.dropped) keys.push_back(line.key);
  }
  return keys;
}

bool SideTable::set(std::vector<std::string> fields) {
  if (fields.size() != knownAt_.size() || fields.empty() || fields[0].empty()) return false;
  for (const std::string& field : fields) {
    if (!Writable(field)) return false;
  }
  const std::string key = fields[0];
  for (Line& line : lines_) {
    if (line.kept && line.key == key) line.dropped = true;
  }
  const auto it = index_.find(key);
  if (it == index_.end()) {
    Line line;
    // A new row starts with empty strings, also in the columns the schema does not know. For an
    // old row the loop below writes only at the positions in knownAt_, so its other fields
    // survive.
    line.fields.assign(columns_.size(), std::string());
    line.key = key;
    lines_.push_back(std::move(line));
    index_.emplace(key, lines_.size() - 1);
  }
  // The reference is taken only now, since the push_back above may move the lines in memory.
  Line& line = lines_[index_.at(key)];
  for (std::size_t i = 0; i < fields.size(); ++i) line.fields[knownAt_[i]] = std::move(fields[i]);
  return true;
}

bool SideTable::erase(std::string_view key) {
  bool found = false;
  // The loop goes on past the first match, because raw lines can carry the same key as the row.
  for (Line& line : lines_) {
    if (!line.dropped && line.key == key) {
      found = true;
      line.dropped = true;
    }
  }
  index_.erase(std::string(key));
  return found;
}

bool SideTable::dropKeptLine(std::size_t number) {
  for (Line& line : lines_) {
    if (line.kept && !line.dropped && line.number == number) {
      line.dropped = true;
      return true;
    }
  }
  return false;
}

void SideTable::reportProblems() const {
  const std::string shown = MessagePath(path_);
  for (const SideTableProblem& problem : problems_) {
    if (problem.kind == SideTableProblem::Kind::Unreadable) {
      reporter().error(shown + ", line " + std::to_string(problem.line) +
                       ": the line cannot be read and is left as it is.");
    } else {
      reporter().error(shown + ", line " + std::to_string(problem.line) + ": " + problem.key +
                       " is on line " + std::to_string(problem.firstLine) +
                       " already; this line is left as it is.");
    }
  }
}

std::string SideTable::text() const {
  std::string out;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i > 0) out += '\t';
    out += columns_[i];
  }
  out += LineEnd;
  for (const Line& line : lines_) {
    if (line.dropped) continue;
    if (line.kept) {
      // Padded for the columns added to the first line, so that it stays a line that cannot be
      // read for the same reason as before (its fields keep their places and their count stays
      // off the first line's).
      out += line.raw;
      // parseHeader only appends to the file's columns, so the difference cannot fall below zero.
      // With 3 names in the file and 1 added, a raw line gets 1 tab.
      out.append(columns_.size() - fileColumns_, '\t');
    } else {
      for (std::size_t i = 0; i < line.fields.size(); ++i) {
        if (i > 0) out += '\t';
        out += line.fields[i];
      }
    }
    out += LineEnd;
  }
  return out;
}

bool SideTable::parseHeader(std::string_view line) {
  std::vector<std::string> header = SplitFields(line);
  std::unordered_set<std::string> named;
  for (const std::string& name : header) {
    // An empty first line fails here, since it splits into one empty name.
    if (name.empty() || !Writable(name) || !named.insert(name).second) return false;
  }
  if (header[0] != schema_.columns[0]) return false;
  fileColumns_ = header.size();
  knownAt_.clear();
  // For a schema of a, b, c and a first line of a, x, c, the missing b is appended: columns_
  // becomes a, x, c, b and knownAt_ 0, 3, 2, while fileColumns_ stays 3.
  for (const std::string& column : schema_.columns) {
    std::size_t at = 0;
    while (at < header.size() && header[at] != column) ++at;
    if (at == header.size()) header.push_back(column);  // a column the file lacked: empty
    knownAt_.push_back(at);
  }
  columns_ = std::move(header);
  return true;
}

bool SideTable::readable(const Line& line, std::string_view text) const {
  // The count is held against the file's own columns, since parse pads the fields only after this
  // test. SplitLines took one CR off the end, so a CR found here stands inside the line or was
  // doubled.
  if (line.fields.size() != fileColumns_ || line.key.empty() ||
      text.find('\r') != std::string_view::npos)
    return false;
  // An unset std::function throws when called, so it has to be tested first.
  if (!schema_.readable) return true;
  std::vector<std::string> known;
  known.reserve(knownAt_.size());
  // A position past the line's fields belongs to a column added by parseHeader; the schema's test
  // sees it as empty.
  for (const std::size_t at : knownAt_)
    known.push_back(at < line.fields.size() ? line.fields[at] : "");
  return schema_.readable(known);
}

bool SideTable::parse(std::string_view bytes) {
  // Everything is reset first, so empty bytes or a refused first line leave a table without rows
  // under the schema's columns.
  lines_.clear();
  index_.clear();
  problems_.clear();
  columns_ = schema_.columns;
  knownAt_.clear();
  for (std::size_t i = 0; i < columns_.size(); ++i) knownAt_.push_back(i);
  fileColumns_ = columns_.size();
  const std::vector<std::string_view> lines = SplitLines(bytes);
  if (lines.empty()) return true;
  if (!parseHeader(lines[0])) return false;

  std::unordered_map<std::string, std::size_t> firstLine;  // key -> its line number
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::string_view text = lines[n];
    if (text.empty()) continue;  // an empty line holds nothing to keep (dropped by a rewrite)
    Line line;
    // The blank lines passed over are counted in n too, so this is the line's true place in the
    // file.
    line.number = n + 1;
    line.fields = SplitFields(text);
    line.key = line.fields[0];
    bool ok = readable(line, text);
    if (!ok) {
      problems_.push_back({SideTableProblem::Kind::Unreadable, n + 1, 0, {}});
    } else if (const auto seen = firstLine.find(line.key); seen != firstLine.end()) {
      problems_.push_back({SideTableProblem::Kind::DuplicateKey, n + 1, seen->second, line.key});
      ok = false;
    } else {
      firstLine.emplace(line.key, n + 1);
    }
    if (ok) {
      line.fields.resize(columns_.size());
    } else {
      // The key stays on the raw line so that set and erase can find it. The text is copied,
      // because `bytes` belongs to the caller.
      line.kept = true;
      line.raw = std::string(text);
      line.fields.clear();
    }
    lines_.push_back(std::move(line));
  }
  rebuildIndex();
  return true;
}

void SideTable::rebuildIndex() {
  index_.clear();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!lines_[i].kept && !lines_[i].dropped) index_.emplace(lines_[i].key, i);
  }
}

std::optional<SideTable> ReadSideTable(const std::string& path, const SideTableSchema& schema) {
  SideTable table(path, schema);
  FileHandle file = FileHandle::openData(path, O_RDONLY, 0644, FileHandle::Links::Refuse);
  if (!file) {
    if (errno == ENOENT) return table;
    reporter().error("Could not open " + MessagePath(path));
    return std::nullopt;
  }
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t got = ReadFully(file.fd(), buf, sizeof buf);
    if (got < 0) {
      reporter().error("Could not open " + MessagePath(path));
      return std::nullopt;
    }
    bytes.append(buf, static_cast<std::size_t>(got));
    // A count short of the buffer is taken as the end. A file of exactly 65536 bytes needs a
    // second pass, which reads 0 bytes and adds nothing.
    if (static_cast<std::size_t>(got) < sizeof buf) break;
  }
  if (!table.parse(bytes)) {
    reporter().error(MessagePath(path) + ": " + std::string(SideTableHeaderText));
    return std::nullopt;
  }
  return table;
}

bool WriteSideTable(const SideTable& table) {
  const std::string& path = table.path();
  std::string temp = path;
  temp.back() = '$';
  const std::string bytes = table.text();
  // errno is saved first, since close and unlink may change it before it is reported. A handle is
  // passed only while the file is still open.
  auto fail = [&](FileHandle* file) {
    const int error = errno;
    if (file) file->close();
    os().unlink(temp);
    reporter().error("Could not write " + MessagePath(path) + ": " + std::strerror(error));
    return false;
  };
  // A temporary file a crash left behind goes first, so the new one is made fresh, never through
  // a link that stood in its place.
  if (os().unlink(temp) != 0 && errno != ENOENT) return fail(nullptr);
  // O_EXCL makes the open fail if something has appeared under this name since the unlink.
  FileHandle file =
      FileHandle::openData(temp, O_WRONLY | O_CREAT | O_EXCL, 0644, FileHandle::Links::Refuse);
  if (!file) return fail(nullptr);
  if (!WriteFully(file.fd(), bytes.data(), bytes.size())) return fail(&file);
  // The sync comes before the rename, so that the real name never stands for contents that have
  // not reached the disk.
  if (os().fsync(file.fd()) != 0) return fail(&file);
  if (!file.close()) return fail(nullptr);
  if (!RenameFile(temp, path)) return fail(nullptr);
  return true;
}

}  // namespace qb
