/*
 * Connects long work to the installed Progress, or to a silent one that never stops it. LongWork
 * looks the Progress up at each call, so a replacement made midway receives the remaining calls,
 * end included.
 */
#include "sys/progress.h"

#include "sys/process_seam.h"

namespace qb {

namespace {

class NoProgress : public Progress {
 public:
  void begin(std::string_view /*text*/) override {}
  void say(std::string_view /*text*/) override {}
  bool advance(std::uint64_t /*done*/, std::uint64_t /*total*/) override { return true; }
  bool goOn() override { return true; }
  void end() override {}
};

NoProgress noProgress;
constinit ProcessSeam<Progress> seam(noProgress);

}  // namespace

Progress& progress() {
  return seam.current();
}
void setProgress(Progress* replacement) {
  seam.install(replacement);
}

LongWork::LongWork(std::string_view text) {
  progress().begin(text);
}

LongWork::~LongWork() {
  progress().end();
}

void LongWork::say(std::string_view text) const {
  if (!stopped_) progress().say(text);  // work given up has nothing more to say
}

// Once stopped, the Progress is no longer asked, so a later true from it cannot revive the work.
bool LongWork::advance(std::uint64_t done, std::uint64_t total) {
  if (!stopped_ && !progress().advance(done, total)) stopped_ = true;
  return !stopped_;
}

bool LongWork::goOn() {
  if (!stopped_ && !progress().goOn()) stopped_ = true;
  return !stopped_;
}

}  // namespace qb
