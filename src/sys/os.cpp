#include "sys/os.h"

#include "sys/posix_os.h"

namespace qb {

namespace {
PosixOs realOs;
Os* current = &realOs;
}  // namespace

Os& os() {
  return *current;
}
void setOs(Os* replacement) {
  current = replacement ? replacement : &realOs;
}

ScopedOs::ScopedOs(Os& replacement) : previous_(&os()) {
  setOs(&replacement);
}
ScopedOs::~ScopedOs() {
  setOs(previous_);
}

}  // namespace qb
