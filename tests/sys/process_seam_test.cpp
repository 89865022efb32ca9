// A process-wide service with a default: installing, putting the default back, and scopes that
// put back what was in use before them, not the default.

#include "sys/process_seam.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

struct Service {
  int id;
};

TEST(ProcessSeamTest, InstallsReplacementsAndPutsTheDefaultBack) {
  Service fallback{0}, one{1};
  ProcessSeam<Service> seam(fallback);
  EXPECT_EQ(seam.current().id, 0);
  seam.install(&one);
  EXPECT_EQ(seam.current().id, 1);
  seam.install(nullptr);
  EXPECT_EQ(seam.current().id, 0);
}

TEST(ProcessSeamTest, AScopePutsBackWhatWasInUseBeforeIt) {
  Service fallback{0}, installed{1}, outer{2}, inner{3};
  ProcessSeam<Service> seam(fallback);
  seam.install(&installed);
  {
    const ProcessSeam<Service>::Scope a(seam, outer);
    EXPECT_EQ(seam.current().id, 2);
    {
      const ProcessSeam<Service>::Scope b(seam, inner);
      EXPECT_EQ(seam.current().id, 3);
    }
    EXPECT_EQ(seam.current().id, 2);
  }
  EXPECT_EQ(seam.current().id, 1) << "the one installed before the scopes, not the default";
}

}  // namespace
}  // namespace qb
