/*
 * Sends the lines to the spooler as one job inside a LongWork scope, then reports a failure after
 * that scope has closed.
 */
#include "reports/print_report.h"

#include <cerrno>

#include "logs/print_log.h"
#include "sys/progress.h"
#include "sys/reporter.h"

namespace qb {

bool PrintReport(std::string_view what, const std::vector<std::string>& lines) {
  bool ok = false;
  bool noSpooler = false;
  bool stopped = false;
  {
    // The box that shows the work goes before any message does.
    LongWork work("Printing " + std::string(what));
    ok = spooler().start();
    // errno is read straight after start(), before another call can overwrite it.
    noSpooler = !ok && errno == ENOENT;
    if (ok) {
      std::string out;
      for (std::size_t i = 0; ok && i < lines.size(); ++i) {
        out.assign(lines[i]);
        out += "\r\n";
        ok = spooler().write(out, work) && work.advance(i + 1, lines.size());
      }
      if (ok) ok = spooler().write("\f", work);
      // finish() stands left of && so that a started job is ended even after a failed write.
      ok = spooler().finish(work) && ok;
    }
    stopped = work.stopped();
  }
  if (stopped) return false;
  if (noSpooler)
    reporter().error("No print spooler (lp) was found. Could not print " + std::string(what));
  else if (!ok)
    reporter().error("Could not print " + std::string(what));
  return ok;
}

}  // namespace qb
