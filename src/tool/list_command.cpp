#include "tool/list_command.h"

#include "stock/item_list.h"
#include "stock/register_lock.h"
#include "sys/reporter.h"
#include "tool/register_session.h"
#include "tool/text_output.h"
#include "tool/tool_options.h"

namespace qb {

namespace {

// Reports go through here while the list is built, so that a partial read is known.
class CountingReporter : public Reporter {
 public:
  explicit CountingReporter(Reporter& shown) : shown_(shown) { setReporter(this); }
  ~CountingReporter() override { setReporter(&shown_); }
  CountingReporter(const CountingReporter&) = delete;
  CountingReporter& operator=(const CountingReporter&) = delete;
  void error(std::string_view text) override {
    ++count;
    shown_.error(text);
  }
  int count = 0;

 private:
  Reporter& shown_;
};

}  // namespace

int ListCommand(Output& out) {
  const RegisterSession session(LockMode::Shared, RegisterSession::Missing::Refuse);
  if (!session) return ExitCannot;
  CountingReporter counting(reporter());
  const std::optional<ItemList> list = BuildItemList();
  if (list) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      std::string_view line = (*list)[i];
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      AppendCp437AsUtf8(out.buffer(), line);
      out.buffer() += '\n';
      out.wrote();
    }
  }
  return counting.count > 0 ? ExitProblems : ExitDone;
}

}  // namespace qb
