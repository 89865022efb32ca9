/*
 * Works out which stocktake is on record and what has been counted in it, from the lines of a side
 * table and, through a separate call, from the journal. The file is read under a shared lock, and
 * its table is then reduced to one beginning and a set of log names. Changes go through
 * StocktakeNotes or an erase, and both rely on the caller already holding the exclusive lock.
 */
#include "stocktake/stocktake_progress.h"

#include <cerrno>
#include <cstdint>
#include <vector>

#include "journal/journal_file.h"
#include "stock/log_name.h"
#include "stock/register_lock.h"
#include "stocktake/iso_seconds.h"
#include "stocktake/stocktake_notes.h"
#include "sys/file_io.h"
#include "sys/program_dir.h"
#include "sys/reporter.h"
#include "sys/shown_path.h"

namespace qb {
namespace {

// Position of "began" in the columns that StocktakeSchema lists; the two must change together.
constexpr std::size_t BeganColumn = 1;

std::optional<std::int64_t> BeganOf(const SideTable& table, const std::string& key) {
  const std::optional<std::vector<std::string>> fields = table.find(key);
  return fields ? IsoSeconds((*fields)[BeganColumn]) : std::nullopt;
}

}  // namespace

std::string StocktakeFilePath() {
  return ProgramDir + std::string(StocktakeFileName);
}

SideTableSchema StocktakeSchema() {
  SideTableSchema schema;
  schema.columns = {"log name", "began", "counted"};
  schema.readable = [](const std::vector<std::string>& fields) {
    return IsLogName(fields[0]) && IsoSeconds(fields[1]) && IsoSeconds(fields[2]);
  };
  return schema;
}

StocktakeProgress ProgressIn(const SideTable& table) {
  StocktakeProgress progress;
  std::optional<std::int64_t> latest;
  const std::vector<std::string> keys = table.keys();
  // Two passes, because the latest beginning is known only once every key has been seen. With
  // beginnings 100, 200 and 100, the first pass settles on 200 and the second takes in just the
  // middle item.
  for (const std::string& key : keys) {
    const std::optional<std::int64_t> began = BeganOf(table, key);
    if (began && (!latest || *began > *latest)) {
      latest = began;
      progress.began = (*table.find(key))[BeganColumn];
    }
  }
  for (const std::string& key : keys)
    if (latest && BeganOf(table, key) == latest) progress.counted.insert(key);
  return progress;
}

std::optional<StocktakeProgress> ReadStocktakeProgress(bool reportProblems) {
  std::optional<SideTable> table;
  {
    // The lock is held for the read alone; reporting and working out the progress use the table
    // after it is released.
    const SharedLock lock;
    if (!lock) return std::nullopt;
    table = ReadSideTable(StocktakeFilePath(), StocktakeSchema());
  }
  if (!table) return std::nullopt;
  if (reportProblems) table->reportProblems();
  return ProgressIn(*table);
}

void AddJournalCounts(StocktakeProgress& progress, const std::string& journalPath) {
  const std::optional<std::int64_t> began = IsoSeconds(progress.began);
  if (!began) return;
  ReadJournal(journalPath, [&](const JournalEntry& entry) {
    if (entry.operation != JournalCount) return;
    const std::optional<std::int64_t> when = IsoSeconds(entry.time);
    // A count with the same time as the beginning still belongs to the stocktake.
    if (when && *when >= *began) progress.counted.insert(entry.logName);
  });
}

std::optional<StocktakeProgress> NoteCountedLocked(const std::string& began,
                                                   std::string_view logName,
                                                   const std::string& when) {
  StocktakeNotes notes(began);
  if (!notes.note(logName, when)) return std::nullopt;
  return notes.held();
}

bool EndStocktakeLocked() {
  const std::string path = StocktakeFilePath();
  if (EraseFile(path) || errno == ENOENT) return true;
  reporter().error("Could not write " + MessagePath(path));
  return false;
}

}  // namespace qb
