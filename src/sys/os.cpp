/*
 * Hands out the process-wide Os, a PosixOs until a replacement is installed through the seam.
 */
#include "sys/os.h"

#include "sys/posix_os.h"

namespace qb {

namespace {
PosixOs realOs;
constinit ProcessSeam<Os> seam(realOs);
}  // namespace

Os& os() {
  return seam.current();
}
void setOs(Os* replacement) {
  seam.install(replacement);
}

ScopedOs::ScopedOs(Os& replacement) : scope_(seam, replacement) {}

}  // namespace qb
