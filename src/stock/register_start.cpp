#include "stock/register_start.h"

#include <string>

#include "stock/register_lock.h"
#include "stock/stock_file.h"
#include "sys/program_dir.h"
#include "sys/reporter.h"

namespace qb {

RegisterStart StartRegister() {
  const std::string path = ProgramDir + std::string(StockFileName);
  ExclusiveLock lock(LockWait, /*report=*/false);
  if (!lock) {
    if (lock.result() == LockResult::Stopped) return RegisterStart::Refused;
    reporter().error(lock.result() == LockResult::LockFailed ? std::string(LocksDoNotWorkText)
                                                             : lock.failureText());
    return RegisterStart::Refused;
  }
  // A missing or read-only folder (no lock needed there) fails here with the register's message.
  if (!StockFile.openOrCreate(path)) return RegisterStart::NoRegister;
  if (!lock.shutsOutOthers()) {
    StockFile.close();
    reporter().error(LocksDoNotWorkText);
    return RegisterStart::Refused;
  }
  RepairInterruptedRemove();
  return RegisterStart::Ready;
}

}  // namespace qb
