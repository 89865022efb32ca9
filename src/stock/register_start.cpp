#include "stock/register_start.h"

#include <string>

#include "stock/register_lock.h"
#include "stock/removal_note.h"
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
  // A removal that recorded itself in the note is finished as the note says; one left by a copy
  // that keeps no note is found by reading every record. A note that cannot be settled now (its
  // failure reported) is tried again by every change, none of which goes on before it is.
  FinishInterruptedRemoval();
  RepairInterruptedRemove();
  return RegisterStart::Ready;
}

}  // namespace qb
