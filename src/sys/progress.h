#pragma once
// Long work (printing a large log, waiting for the print spooler or for another desk's lock)
// tells the user how far it has come and learns whether to go on. The application installs a
// Progress that shows it on the screen and stops it when the user gives it up or the program
// must end; until then, and in tools, work is shown nowhere and always goes on.

#include <cstdint>
#include <string_view>

namespace qb {

class Progress {
 public:
  virtual ~Progress() = default;
  // Work begins; `text` (code page 437) says what is being done.
  virtual void begin(std::string_view text) = 0;
  // The work goes on with another step: `text` replaces what it says.
  virtual void say(std::string_view text) = 0;
  // `done` of `total` (total 0: not known) is done. False when the work must stop.
  virtual bool advance(std::uint64_t done, std::uint64_t total) = 0;
  // Without news of how far it has come (while waiting for another program): false when the
  // work must stop.
  virtual bool goOn() = 0;
  // The work has ended, or stopped; what showed it goes.
  virtual void end() = 0;
};

// The progress in use.
Progress& progress();
// Installs `replacement` (not owned); nullptr restores the one that shows nothing.
void setProgress(Progress* replacement);

// One piece of long work, from construction (begin) to destruction (end). Once the progress has
// said to stop, it stays stopped.
class LongWork {
 public:
  explicit LongWork(std::string_view text);
  ~LongWork();
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;

  // Says what the work does now (nothing once it has stopped).
  void say(std::string_view text) const;
  // False when the work must stop (and from then on).
  bool advance(std::uint64_t done, std::uint64_t total);
  bool goOn();
  // True once the user gave the work up or the program must end.
  bool stopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

}  // namespace qb
