/*
 * Runs one report and writes it as CSV or JSON. ReportCommand lists the items under a shared
 * register lock, gives the lock up, and hands them to StockReport, or through the report engine to
 * MovementsReportOut or ConsumptionReportOut. For CSV these build lines in place in the output's
 * buffer; for JSON they gather row objects, which WriteJson sets between a head and a tail. Texts
 * arrive in code page 437 and leave as UTF-8. Anything the log reports skip goes to the reporter
 * and turns the exit code into ExitProblems.
 */
#include "tool/report_command.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "codepage/cp437.h"
#include "stock/register_lock.h"
#include "stock_reports/consumption_report.h"
#include "stock_reports/movements_report.h"
#include "stock_reports/report_columns.h"
#include "stock_reports/stock_list.h"
#include "sys/os.h"
#include "sys/reporter.h"
#include "tool/csv.h"
#include "tool/export_rows.h"
#include "tool/register_session.h"
#include "tool/text_output.h"

namespace qb {

namespace {

using Json = nlohmann::ordered_json;

std::string IsoText(const ReportDate& d) {
  return IsoDate(ReportDateText(d));
}

// The day 1 only completes a date for IsoText; the first seven characters are kept, so March 2024
// gives "2024-03".
std::string MonthText(const ReportMonth& m) {
  return IsoText({m.year, m.month, 1}).substr(0, 7);
}

// A date as the options hold it (YYYY-MM-DD, already checked).
ReportDate OptionDate(const std::string& iso) {
  // Cuts by position: "2024-03-09" gives 2024, 3 and 9. std::stoi throws on an empty string, so
  // the caller must test for a date not given first.
  return {std::stoi(iso.substr(0, 4)), std::stoi(iso.substr(5, 2)), std::stoi(iso.substr(8, 2))};
}

// The comma always follows, so the last column of a row has to be written another way.
void Field(std::string& line, std::string_view cp437) {
  AppendCsvField(line, codepage::cp437ToUtf8(cp437));
  line += ',';
}

// With `last` the row is ended instead of a comma being added.
void Number(std::string& line, std::int64_t value, bool last = false) {
  line += std::to_string(value);
  line += last ? CsvLineEnd : ",";
}

// ordered_json keeps keys in the order they are set, so these three lead each row. The conversion
// is needed for more than looks: dump() throws on text that is not valid UTF-8.
Json ItemJson(const ReportItem& item) {
  Json j;
  j["item"] = item.number;
  j["description"] = codepage::cp437ToUtf8(item.description);
  j["log_name"] = codepage::cp437ToUtf8(item.logName);
  return j;
}

Json PeriodJson(const ReportPeriod& p) {
  Json j;
  j["from"] = IsoText(p.from);
  j["to"] = IsoText(p.to);
  return j;
}

Json SkippedJson(const SkippedLines& s) {
  Json j;
  j["lines"] = s.lines;
  j["logs"] = s.logs;
  j["unreadable_logs"] = s.unreadableLogs;
  return j;
}

// Writes a JSON object whose array `key` holds `rows`, one element a line, as export does.
void WriteJson(Output& out, const Json& head, std::string_view key, const std::vector<Json>& rows,
               const Json& tail) {
  // The head must already be an object: a Json never assigned to dumps as null, and cutting its
  // last character would not open an object. {"report":"stock"} becomes {"report":"stock", and the
  // array follows as the next key.
  std::string text = head.dump();
  text.pop_back();  // the closing brace
  if (!head.empty()) text += ',';
  text += "\n  ";
  text += Json(std::string(key)).dump();
  text += ": [";
  out.write(text);
  bool first = true;
  for (const Json& row : rows) {
    out.write(first ? "\n    " : ",\n    ");
    first = false;
    out.write(row.dump());
  }
  // Without rows the brackets close on one line as [].
  out.write(first ? "]" : "\n  ]");
  // The array always stands before the tail, so each tail entry can begin with a comma.
  for (const auto& [name, value] : tail.items())
    out.write(",\n  " + Json(name).dump() + ": " + value.dump());
  out.write("\n}\n");
}

// What the report skipped, on standard error; false when something was.
bool SaySkipped(const SkippedLines& skipped) {
  // Only skipped lines and unreadable logs make the report incomplete; skipped.logs has no say in
  // the result.
  for (const std::string& line : SkippedLinesText(skipped))
    reporter().error(codepage::cp437ToUtf8(line));
  return skipped.lines == 0 && skipped.unreadableLogs == 0;
}

// Reads no logs, so nothing can be skipped and the result is always ExitDone. A failed write shows
// later, when RunTool flushes the output.
int StockReport(std::vector<ReportItem> items, bool byWhereKept, bool json, Output& out) {
  const StockList list =
      MakeStockList(std::move(items), byWhereKept ? StockOrder::WhereKept : StockOrder::Picker);
  if (json) {
    std::vector<Json> rows;
    rows.reserve(list.items.size());
    for (const ReportItem& item : list.items) {
      Json j = ItemJson(item);
      j["on_hand"] = item.onHand;
      // Null keeps a minimum that was not given apart from a minimum of 0.
      j["minimum"] = item.levels.minimum ? Json(*item.levels.minimum) : Json(nullptr);
      j["where_kept"] = item.levels.whereKept.empty()
                            ? Json(nullptr)
                            : Json(codepage::cp437ToUtf8(item.levels.whereKept));
      j["date_added"] = codepage::cp437ToUtf8(item.dateAdded);
      j["date_added_iso"] = IsoDate(item.dateAdded);
      rows.push_back(std::move(j));
    }
    Json head;
    head["report"] = "stock";
    head["order"] = byWhereKept ? "where kept" : "picker";
    Json tail;
    tail["items"] = list.items.size();
    tail["total_on_hand"] = list.totalOnHand;
    WriteJson(out, head, "rows", rows, tail);
    return ExitDone;
  }
  out.write("item,description,on_hand,minimum,where_kept,date_added,date_added_iso,log_name\r\n");
  for (const ReportItem& item : list.items) {
    // The buffer may still hold earlier rows, so a line is only ever appended to it. wrote() then
    // lets the buffer drain if it has grown large enough.
    std::string& line = out.buffer();
    Number(line, item.number);
    Field(line, item.description);
    Number(line, item.onHand);
    // A missing minimum adds no digits, but the comma still goes in so that the later columns stay
    // under their headings.
    if (item.levels.minimum) line += std::to_string(*item.levels.minimum);
    line += ',';
    Field(line, item.levels.whereKept);
    Field(line, item.dateAdded);
    line += IsoDate(item.dateAdded);
    line += ',';
    AppendCsvField(line, codepage::cp437ToUtf8(item.logName));
    line += CsvLineEnd;
    out.wrote();
  }
  return ExitDone;
}

// Serves both the rows and the totals, so the two carry the same keys.
Json FiguresJson(const MovementFigures& f) {
  Json j;
  j["opening"] = f.opening;
  j["in"] = f.in;
  j["out"] = f.out;
  j["closing"] = f.closing;
  j["movements"] = f.movements;
  return j;
}

int MovementsReportOut(const MovementsReport& report, bool json, Output& out) {
  // Said before any row is written, and the answer is kept for the exit code at the end.
  const bool complete = SaySkipped(report.skipped);
  if (json) {
    std::vector<Json> rows;
    rows.reserve(report.rows.size());
    for (const MovementRow& row : report.rows) {
      Json j = ItemJson(row.item);
      // update() adds the figures after the item's own keys, giving one flat object a row.
      j.update(FiguresJson(row.figures));
      rows.push_back(std::move(j));
    }
    Json head;
    head["report"] = "movements";
    head.update(PeriodJson(report.period));
    Json tail;
    tail["totals"] = FiguresJson(report.totals);
    tail["skipped"] = SkippedJson(report.skipped);
    WriteJson(out, head, "rows", rows, tail);
  } else {
    out.write("item,description,log_name,opening,in,out,closing,movements\r\n");
    for (const MovementRow& row : report.rows) {
      std::string& line = out.buffer();
      Number(line, row.item.number);
      Field(line, row.item.description);
      Field(line, row.item.logName);
      const MovementFigures& f = row.figures;
      Number(line, f.opening);
      Number(line, f.in);
      Number(line, f.out);
      Number(line, f.closing);
      // The count of movements ends the row. Totals and skipped counts appear in the JSON form
      // only.
      Number(line, static_cast<std::int64_t>(f.movements), true);
      out.wrote();
    }
  }
  return complete ? ExitDone : ExitProblems;
}

int ConsumptionReportOut(const ConsumptionReport& report, bool json, Output& out) {
  const bool complete = SaySkipped(report.skipped);
  if (json) {
    std::vector<Json> rows;
    rows.reserve(report.rows.size());
    for (const ConsumptionRow& row : report.rows) {
      Json j = ItemJson(row.item);
      // Made an object at once, so that a report without months would give {} and not null.
      Json months = Json::object();
      // byMonth runs parallel to report.months: entry m of one belongs to entry m of the other.
      for (std::size_t m = 0; m < report.months.size(); ++m)
        months[MonthText(report.months[m])] = row.byMonth[m];
      j["months"] = std::move(months);
      j["total"] = row.total;
      j["average"] = row.average;
      rows.push_back(std::move(j));
    }
    Json head;
    head["report"] = "consumption";
    head.update(PeriodJson(report.period));
    Json months = Json::array();
    for (const ReportMonth& m : report.months) months.push_back(MonthText(m));
    head["months"] = std::move(months);
    Json totals = Json::object();
    for (std::size_t m = 0; m < report.months.size(); ++m)
      totals[MonthText(report.months[m])] = report.totals[m];
    Json tail;
    // A braced list of pairs that each begin with a string becomes a JSON object, not an array.
    tail["totals"] = {{"months", totals}, {"total", report.total}, {"average", report.average}};
    tail["skipped"] = SkippedJson(report.skipped);
    WriteJson(out, head, "rows", rows, tail);
  } else {
    // The header grows with the period: January to March 2024 puts 2024-01, 2024-02 and 2024-03
    // between log_name and total.
    std::string header = "item,description,log_name";
    for (const ReportMonth& m : report.months) header += "," + MonthText(m);
    header += ",total,average\r\n";
    out.write(header);
    for (const ConsumptionRow& row : report.rows) {
      std::string& line = out.buffer();
      Number(line, row.item.number);
      Field(line, row.item.description);
      Field(line, row.item.logName);
      // One value for each month column of the header; a different number would shift total and
      // average.
      for (const std::int64_t value : row.byMonth) Number(line, value);
      Number(line, row.total);
      line += DecimalText(row.average, 2);
      line += CsvLineEnd;
      out.wrote();
    }
  }
  return complete ? ExitDone : ExitProblems;
}

}  // namespace

int ReportCommand(const ToolOptions& o, Output& out) {
  using Report = ToolOptions::Report;
  // Declared outside the block so that the items outlive the session, which ends at the closing
  // brace.
  std::optional<std::vector<ReportItem>> items;
  {
    const RegisterSession session(LockMode::Shared, RegisterSession::Missing::Refuse);
    if (!session) return ExitCannot;
    items = ListReportItems();
    if (!items) return ExitCannot;
  }
  // The logs are read with the lock given up, as export reads them.
  if (o.report == Report::Stock) return StockReport(std::move(*items), o.byWhereKept, o.json, out);
  const ReportDate today = ReportDateOf(os().localDate());
  // An empty `from` stands for both dates missing: the option reader refuses a consumption report
  // with just one date and a movements report without both. The default is therefore met by
  // consumption alone.
  const ReportPeriod period =
      o.from.empty() ? LastTwelveMonths(today) : ReportPeriod{OptionDate(o.from), OptionDate(o.to)};
  if (o.report == Report::Movements) {
    const std::optional<MovementsReport> report = MakeMovementsReport(period, std::move(*items));
    return report ? MovementsReportOut(*report, o.json, out) : ExitCannot;
  }
  const std::optional<ConsumptionReport> report = MakeConsumptionReport(period, std::move(*items));
  return report ? ConsumptionReportOut(*report, o.json, out) : ExitCannot;
}

}  // namespace qb
