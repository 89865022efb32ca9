#include "tool/list_command.h"

#include "codepage/cp437.h"
#include "stock/item_list.h"
#include "stock/register_lock.h"
#include "tool/register_session.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

int ListCommand(Output& out) {
  std::optional<ItemList> list;
  {
    const RegisterSession session(LockMode::Shared, RegisterSession::Missing::Refuse);
    if (!session) return ExitCannot;
    list = BuildItemList();
  }
  // Written with the lock given up, so a pipe that is not read keeps no desk waiting.
  if (!list) return ExitDone;
  for (std::size_t i = 0; i < list->size(); ++i) {
    std::string_view line = (*list)[i];
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    codepage::appendCp437AsUtf8(out.buffer(), line);
    out.buffer() += '\n';
    out.wrote();
  }
  return ExitDone;
}

}  // namespace qb
