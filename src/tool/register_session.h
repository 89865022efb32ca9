#pragma once
// One command's hold on the register in ProgramDir: the register lock that the program's own
// operations take, shared for a command that only reads and exclusive for one that changes the
// register, with StockFile open on QUELBX.DAT meanwhile; so a command never reads or writes a
// register that a copy of the program is changing. The program's operations wait while it is
// held, so a command holds it only while it reads or changes the register and its side files,
// and gives it up (release) before it reads logs or writes its output.

#include <optional>

#include "stock/register_lock.h"

namespace qb {

class RegisterSession {
 public:
  enum class Missing { Refuse, Create };
  // Takes the lock in `mode` and opens the register: for reading only under a shared lock, for
  // reading and writing under an exclusive one, then creating it empty when it is missing and
  // `missing` says so. Every failure is reported through reporter(): a missing register, another
  // desk holding the lock past its wait (RegisterBusyText), a folder whose locks do nothing (for
  // an exclusive lock, LocksDoNotWorkText), a folder that cannot be written (for an exclusive
  // lock: "Cannot write in " + folder + the system's reason, such as a read-only file system),
  // a register that cannot be opened.
  RegisterSession(LockMode mode, Missing missing);
  // Closes the register, then gives the lock up.
  ~RegisterSession();
  RegisterSession(const RegisterSession&) = delete;
  RegisterSession& operator=(const RegisterSession&) = delete;

  explicit operator bool() const { return open_; }
  // Closes the register and gives the lock up before the end of the scope (StockFile keeps its
  // path, so a later lock may re-open it).
  void release();

 private:
  std::optional<RegisterLock> lock_;
  bool open_ = false;
};

}  // namespace qb
