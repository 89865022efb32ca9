#pragma once
// The counts of one stocktake noted in QUELBX.STK by the desk that walks it, each at the same
// cost however many went before: the file is appended to, one line a count, synced after the
// line like a log, and rewritten whole (a temporary file, synced, renamed over it, the folder
// synced) only by the first count of a new stocktake, which drops the earlier one's lines. Between
// counts the desk remembers how far it has read the file, so a count reads only the lines that
// other desks added meanwhile; a file that was replaced (a new stocktake begun elsewhere, a
// repair), cut or erased since is read again whole. The file keeps its columns, its first line
// and the lines it cannot read as they are, so readers of the table (side_table.h) go on reading
// it; a line cut short by a crash is one of those, and the next line goes on a line of its own.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stocktake/stocktake_progress.h"

namespace qb {

class StocktakeNotes {
 public:
  // The notes of the stocktake that began at `began` (ISO 8601), in StocktakeFilePath().
  explicit StocktakeNotes(std::string began);

  // Under the caller's exclusive lock: notes `logName` as counted at `when`. When the file holds
  // this stocktake, one line is appended (nothing when the item has its line already); when it
  // holds none or an earlier one, the file is rewritten whole with this line, the earlier
  // stocktake's lines dropped and every other line kept; when it holds a later one, nothing is
  // written (this stocktake is over). False, reported ("Could not write " + path, or the
  // reading's message), when the file cannot be read or written: an append that fails is cut
  // back off.
  bool note(std::string_view logName, const std::string& when);

  // Under the caller's lock (shared will do): reads the file, so that the first count reads only
  // what is added after this. False (reported) when it cannot be read.
  bool read() { return catchUp(); }

  // The stocktake the file held when last read or written, with every item counted in it (also
  // at other desks meanwhile).
  const StocktakeProgress& held() const { return held_; }
  // The items that joined held().counted since the last call (all of them when the file was
  // read whole), so that a caller keeping its own count takes in only what is new.
  std::vector<std::string> takeNewlyCounted();

 private:
  // Brings what is known of the file up to what it holds now, reading only what it gained when
  // it is the same file, grown; false (reported) when it cannot be read.
  bool catchUp();
  // Reads the file whole from `fd` (open, its identity `dev`/`ino`, `size` bytes).
  bool readWhole(int fd, dev_t dev, ino_t ino, off_t size);
  // Takes the whole lines of `bytes`, read from the file at read_, as lines of the table.
  void takeLines(std::string_view bytes);
  // Appends `line` (with its line end) to the file; false (reported) when it cannot.
  bool append(const std::string& line);
  // Rewrites the file whole with this stocktake's first line.
  bool rewrite(std::string_view logName, const std::string& when);
  // The line of `logName` in the file's columns, with its line end; "" when a value does not fit.
  std::string lineOf(std::string_view logName, const std::string& when) const;

  std::string path_;
  std::string began_;
  std::optional<std::int64_t> beganAt_;
  // What is known of the file: whether it is there, which file it is (its identity and its
  // first bytes, which a file made anew in its place differs in), how far it is read (to the end
  // of its last whole line) and how long it was then, its first line, and the stocktake its lines
  // hold.
  bool known_ = false;
  bool there_ = false;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  std::string prefix_;
  off_t read_ = 0;
  off_t size_ = 0;
  std::string header_;
  bool appendable_ = false;  // the first line names every known column: lines can be appended
  StocktakeProgress held_;
  std::optional<std::int64_t> heldAt_;
  std::vector<std::string> newlyCounted_;
  // Takes `logName` into held_.counted, and into newlyCounted_ when it is new there.
  void take(const std::string& logName);
  // Makes `progress` the one held, every item of it newly counted.
  void hold(StocktakeProgress progress);
};

}  // namespace qb
