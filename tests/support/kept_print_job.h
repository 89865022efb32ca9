#pragma once
// A spooler for tests that prints nothing: every job starts and ends well, and what the jobs were
// given is kept, in order, in `printed`.

#include <string>
#include <string_view>

#include "logs/print_log.h"

namespace qb::test {

class KeptPrintJob : public Spooler {
 public:
  bool start() override { return true; }
  bool write(std::string_view bytes, LongWork&) override {
    printed += bytes;
    return true;
  }
  bool finish(LongWork&) override { return true; }
  std::string printed;
};

}  // namespace qb::test
