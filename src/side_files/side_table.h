#pragma once
// A side file kept as a table: text a person can read, one record a line, CR LF line ends,
// fields separated by a tab, code page 437 bytes as the register holds them, and a first line
// naming the columns. Records are keyed by the first column (an item's log name). A reader keeps
// the columns it does not know and writes them back; a line that cannot be read, or a second line
// with a key seen before, is kept as it is (and written back so, with an empty field added for
// each known column that the file's first line lacked) and reported by path and line, never
// costing the other lines. An empty line holds nothing and is passed over. A missing file is an
// empty table.
//
//   std::optional<SideTable> table = ReadSideTable(path, schema);  // reported on failure
//   if (!table) return false;
//   table->set(logName, {logName, "5", "10", "Shelf 2"});
//   return WriteSideTable(*table);                                   // temp file, sync, rename

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qb {

// The fields of a row, built one by one: a braced list of strings would be built as an
// initializer list, whose elements g++ 12 does not destroy soundly when a later one fails to
// allocate.
template <class... Parts>
std::vector<std::string> RowOf(Parts&&... parts) {
  std::vector<std::string> fields;
  fields.reserve(sizeof...(parts));
  (fields.emplace_back(std::forward<Parts>(parts)), ...);
  return fields;
}

// What a table file holds: its known columns (the first is the key) and what makes a row's
// known fields readable.
struct SideTableSchema {
  std::vector<std::string> columns;
  // Whether the known fields of a row (one for each of `columns`, in their order) can be read;
  // empty: any row whose key is not empty.
  std::function<bool(const std::vector<std::string>& fields)> readable;
};

// A line of the file that was kept as it is: why, and where it was.
struct SideTableProblem {
  enum class Kind { Unreadable, DuplicateKey };
  Kind kind = Kind::Unreadable;
  std::size_t line = 0;       // 1-based line number in the file as read
  std::size_t firstLine = 0;  // DuplicateKey: the line that has the key already
  std::string key;            // DuplicateKey: the key
};

class SideTable {
 public:
  SideTable(std::string path, SideTableSchema schema);

  const std::string& path() const { return path_; }
  // The column names as the file has them (the known ones added at the end when the file lacked
  // them).
  const std::vector<std::string>& columns() const { return columns_; }
  // The known fields of the row keyed `key` (in the schema's column order); nothing when there is
  // no row of that key.
  std::optional<std::vector<std::string>> find(std::string_view key) const;
  // The keys of every row, in the file's order.
  std::vector<std::string> keys() const;
  std::size_t size() const { return index_.size(); }
  // The line of the file that the row of `key` was read from (1-based); 0 for a row that was not
  // read from the file, or no row.
  std::size_t lineOf(std::string_view key) const;

  // Makes `fields` (one for each known column, the first being the key) the row of its key,
  // keeping the row's unknown fields; lines kept as they were that carry the same key are
  // dropped, since the new row replaces them. False (and nothing changes) when a field holds a
  // tab, CR or LF, the key is empty, or the number of fields is wrong.
  bool set(std::vector<std::string> fields);
  // Drops the row of `key` and the lines kept as they were that carry it. False when no line
  // carried it.
  bool erase(std::string_view key);
  // Drops the line kept as it was (one that could not be read, or repeated a key) that was read
  // from line `number` of the file. False when no such line is kept.
  bool dropKeptLine(std::size_t number);

  // The lines kept as they were since they could not be read, in the file's order.
  const std::vector<SideTableProblem>& problems() const { return problems_; }
  // Reports every problem through reporter(): the path and the line.
  void reportProblems() const;

  // The whole file as it is to be written.
  std::string text() const;
  // Builds the table from the file's bytes (the first line names the columns). False when the
  // first line cannot be read (no key column first, a column named twice, a tab-less mess):
  // nothing is kept then.
  bool parse(std::string_view bytes);

 private:
  struct Line {
    std::vector<std::string> fields;  // by file column; empty when the line is kept raw
    std::string raw;                  // the line as read, for one kept as it was
    std::string key;                  // the key the line carries ("" when none)
    std::size_t number = 0;           // its line in the file as read; 0 for a new row
    bool kept = false;                // a raw line
    bool dropped = false;
  };
  // Takes the first line's column names; false when they cannot be the file's.
  bool parseHeader(std::string_view line);
  // Whether a line split into `line` (from `text`) can be read as a row.
  bool readable(const Line& line, std::string_view text) const;
  void rebuildIndex();
  std::size_t knownColumn(std::size_t known) const { return knownAt_[known]; }

  std::string path_;
  SideTableSchema schema_;
  std::vector<std::string> columns_;
  std::vector<std::size_t> knownAt_;  // the file column of each known column
  std::size_t fileColumns_ = 0;       // the columns the file's first line names
  std::vector<Line> lines_;
  std::unordered_map<std::string, std::size_t> index_;  // key -> its row in lines_
  std::vector<SideTableProblem> problems_;
};

// Shown when a side file's first line does not name its columns as it must.
inline constexpr std::string_view SideTableHeaderText = "the first line does not name the columns";

// Reads the table at `path`: a file that is missing (or empty) gives an empty table; only a
// regular file is read, never through a symbolic link, and opening does not wait. Nothing
// (reported: "Could not open " + path, or path + ": " + SideTableHeaderText) when the file cannot
// be opened or read, or its first line cannot be read, so that no caller writes over it. The
// problems of the lines are left to the caller to report (reportProblems).
std::optional<SideTable> ReadSideTable(const std::string& path, const SideTableSchema& schema);

// Writes `table` whole to a temporary file in its folder (the path with its last character made
// "$"), syncs it, renames it over the file and syncs the folder, so a crash leaves the old file or
// the new, never half. False, reported ("Could not write " + path), when a step fails; the old
// file is then as it was.
bool WriteSideTable(const SideTable& table);

}  // namespace qb
