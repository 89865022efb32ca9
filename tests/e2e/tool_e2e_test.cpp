// The companion command over real folders: a clean register, one with every problem that check
// names, the repair, a CSV round trip through export and import, the JSON read back, the lock it
// shares with the program, and a program running beside it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "booking/booking_note.h"
#include "e2e/program_folder.h"
#include "e2e/program_test.h"
#include "e2e/run_command.h"
#include "logs/log_writer.h"
#include "logs/movement_entry.h"
#include "stock/log_name.h"
#include "stock/removal_note.h"
#include "stock/stock_file.h"
#include "stock/stock_record.h"
#include "support/file_bytes.h"
#include "support/record_builder.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"
#include "tool/csv.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using qb::StockRecord;
using qb::test::MakeRecord;
using qb::test::RecordAt;
using qb::test::RegisterBytes;

struct Movement {
  std::string date, remark;
  std::int16_t quantity, balance;
  qb::Direction direction;
};

// A log as the program writes it: its header, then a line for each movement.
std::string Log(const std::string& description, const std::vector<Movement>& movements) {
  std::string log = qb::LogHeader(description);
  for (const Movement& m : movements) {
    qb::MovementEntry = {m.quantity, m.remark, m.date, m.balance};
    log += qb::FormatLogLine(qb::MovementEntry, m.direction) + "\r\n";
  }
  return log;
}

std::string Iso(const std::string& ddmmyyyy) {
  return ddmmyyyy.substr(6, 4) + "-" + ddmmyyyy.substr(3, 2) + "-" + ddmmyyyy.substr(0, 2);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

std::vector<std::vector<std::string>> Csv(const std::string& text) {
  std::vector<qb::CsvRecord> records;
  qb::CsvError error;
  EXPECT_TRUE(qb::ParseCsv(text, records, error)) << error.line << ": " << error.reason;
  std::vector<std::vector<std::string>> rows;
  for (auto& r : records) rows.push_back(r.fields);
  return rows;
}

class ToolE2E : public ::testing::Test {
 protected:
  // Runs the companion on `folder` with `args`.
  static CommandResult Tool(const qb::test::TempFolder& folder, std::vector<std::string> args,
                            const fs::path& input = "/dev/null") {
    std::vector<std::string> argv = {QB_TOOL, "--dir", folder.path().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, folder.path(), {}, input);
  }
  CommandResult tool(std::vector<std::string> args, const fs::path& input = "/dev/null") {
    return Tool(folder_, std::move(args), input);
  }
  // Three items whose logs agree with them: the folder the tool finds nothing wrong with.
  void MakeClean() {
    folder_.write(
        "QUELBX.DAT",
        RegisterBytes({MakeRecord("AAAAAAA1.LOG", "Pencils HB", 7, "05/03/2024"),
                       MakeRecord("AAAAAAA2.LOG", "Paper, A4 \"white\"", 500),
                       MakeRecord("AAAAAAA3.LOG", "Caf\x82 cr\x8Ame", -2, "06/03/2024")}));
    folder_.write("AAAAAAA1.LOG",
                  Log("Pencils HB", {{"05/03/2024", "Pencils HB", 10, 10, qb::Direction::In},
                                     {"07/03/2024", "To the office", 3, 7, qb::Direction::Out}}));
    folder_.write("AAAAAAA2.LOG", Log("Paper, A4 \"white\"", {{"05/03/2024", "Paper, A4 \"white\"",
                                                               500, 500, qb::Direction::In}}));
    folder_.write("AAAAAAA3.LOG", Log("Caf\x82 cr\x8Ame",
                                      {{"06/03/2024", "Caf\x82 cr\x8Ame", 0, 0, qb::Direction::In},
                                       {"06/03/2024", "", 2, -2, qb::Direction::Out}}));
    folder_.write("QUELBX.PAL", std::string(127, '\x1E'));
  }

  qb::test::TempFolder folder_{"quelbrix-tool-e2e"};
};

TEST_F(ToolE2E, ACleanFolderIsCheckedListedAndExported) {
  MakeClean();
  const CommandResult check = tool({"check"});
  EXPECT_EQ(check.exitCode, 0) << check.err;
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err, "");

  // The picker's lines: description padded to 54, 4 blanks, the quantity in 7, 4 blanks, the
  // number; sorted by their bytes, so "Café" (C) comes before "Paper" and "Pencils".
  const CommandResult list = tool({"list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  auto line = [](std::string description, std::size_t shown, const std::string& qty, int n) {
    return description + std::string(54 - shown, ' ') + "    " + std::string(7 - qty.size(), ' ') +
           qty + "    " + std::to_string(n) + "\n";
  };
  EXPECT_EQ(list.out, line("Café crème", 10, "-2", 3) + line("Paper, A4 \"white\"", 17, "500", 2) +
                          line("Pencils HB", 10, "7", 1));

  const CommandResult items = tool({"export"});
  EXPECT_EQ(items.exitCode, 0) << items.err;
  EXPECT_EQ(items.out,
            "item,description,quantity,date_added,date_added_iso,log_name,minimum,order_up_to,"
            "where_kept,last_counted\r\n"
            "1,Pencils HB,7,05/03/2024,2024-03-05,AAAAAAA1.LOG,,,,\r\n"
            "2,\"Paper, A4 \"\"white\"\"\",500,05/03/2024,2024-03-05,AAAAAAA2.LOG,,,,\r\n"
            "3,Café crème,-2,06/03/2024,2024-03-06,AAAAAAA3.LOG,,,,\r\n");

  const CommandResult movements = tool({"export", "--movements"});
  EXPECT_EQ(movements.exitCode, 0) << movements.err;
  EXPECT_EQ(
      movements.out,
      "item,description,date,date_iso,remark,in,out,balance\r\n"
      "1,Pencils HB,05/03/2024,2024-03-05,Pencils HB,10,,10\r\n"
      "1,Pencils HB,07/03/2024,2024-03-07,To the office,,3,7\r\n"
      "2,\"Paper, A4 \"\"white\"\"\",05/03/2024,2024-03-05,\"Paper, A4 \"\"white\"\"\",500,,500\r\n"
      "3,Café crème,06/03/2024,2024-03-06,Café crème,0,,0\r\n"
      "3,Café crème,06/03/2024,2024-03-06,,,2,-2\r\n");
  EXPECT_EQ(movements.err, "");
}

TEST_F(ToolE2E, TheReorderListInCsvAndJson) {
  MakeClean();
  // Pencils at its minimum, Café below it without an order-up-to, Paper above its minimum.
  folder_.write("QUELBX.ITM",
                "log name\tminimum\torder up to\twhere kept\r\n"
                "AAAAAAA1.LOG\t7\t20\tShelf \x82, \"top\"\r\n"
                "AAAAAAA2.LOG\t100\t600\t\r\n"
                "AAAAAAA3.LOG\t0\t\t\r\n");
  const CommandResult csv = tool({"reorder"});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  EXPECT_EQ(csv.out,
            "description,log name,on hand,minimum,order up to,to order,where kept\r\n"
            "Café crème,AAAAAAA3.LOG,-2,0,,,\r\n"
            "Pencils HB,AAAAAAA1.LOG,7,7,20,13,\"Shelf é, \"\"top\"\"\"\r\n");
  EXPECT_EQ(csv.err, "");
  const CommandResult json = tool({"reorder", "--json"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(json.out,
            "[\n"
            "  {\"description\":\"Café crème\",\"log_name\":\"AAAAAAA3.LOG\",\"on_hand\":-2,"
            "\"minimum\":0,\"order_up_to\":null,\"to_order\":null,\"where_kept\":null},\n"
            "  {\"description\":\"Pencils HB\",\"log_name\":\"AAAAAAA1.LOG\",\"on_hand\":7,"
            "\"minimum\":7,\"order_up_to\":20,\"to_order\":13,\"where_kept\":\"Shelf é, "
            "\\\"top\\\"\"}\n"
            "]\n");
  // Nothing low: the header alone, and an empty array.
  folder_.write("QUELBX.ITM", "log name\tminimum\torder up to\twhere kept\r\n");
  EXPECT_EQ(tool({"reorder"}).out,
            "description,log name,on hand,minimum,order up to,to order,where kept\r\n");
  EXPECT_EQ(tool({"reorder", "--json"}).out, "[]\n");
}

TEST_F(ToolE2E, CheckNamesSideFileLinesThatNoItemHasRepeatOrCannotBeReadAndRepairDropsTwo) {
  MakeClean();
  // A column of a newer version ("colour"), an orphan, a line that cannot be read, a repeat.
  const std::string itm =
      "log name\tminimum\torder up to\twhere kept\tcolour\r\n"
      "AAAAAAA1.LOG\t7\t20\t\tred\r\n"
      "ZZZZZZZ9.LOG\t1\t2\t\tblue\r\n"
      "AAAAAAA2.LOG\tmany\t\t\t\r\n"
      "AAAAAAA1.LOG\t1\t\t\t\r\n"
      "AAAAAAA3.LOG\t0\t\tBox \x82\tgreen\r\n";
  folder_.write("QUELBX.ITM", itm);
  // The stocktake's progress, keyed by log name too: a line of an item removed since.
  const std::string stkHeader = "log name\tbegan\tcounted\r\n";
  const std::string counted =
      "AAAAAAA2.LOG\t2026-12-25T10:00:00+01:00\t2026-12-25T10:05:00+01:00\r\n";
  const std::string stk = stkHeader +
                          "ZZZZZZZ8.LOG\t2026-12-25T10:00:00+01:00\t2026-12-25T10:01:00+01:00\r\n" +
                          counted;
  folder_.write("QUELBX.STK", stk);
  const std::string at = folder_.file("QUELBX.ITM") + ", line ";
  const std::string unreadable = at + "4: the line cannot be read\n";
  const std::string repeat = at + "5: AAAAAAA1.LOG is on line 2 already\n";
  const std::string orphan = at + "3: ZZZZZZZ9.LOG belongs to no item\n";
  const std::string stkOrphan =
      folder_.file("QUELBX.STK") + ", line 2: ZZZZZZZ8.LOG belongs to no item\n";
  const CommandResult check = tool({"check"});
  EXPECT_EQ(check.exitCode, 1) << check.err;
  EXPECT_EQ(check.out, unreadable + repeat + orphan + stkOrphan);
  EXPECT_EQ(check.err, "");
  EXPECT_EQ(folder_.read("QUELBX.ITM"), itm) << "check changes nothing";
  EXPECT_EQ(folder_.read("QUELBX.STK"), stk) << "check changes nothing";

  const CommandResult repair = tool({"check", "--repair"});
  EXPECT_EQ(repair.exitCode, 1) << repair.err;
  const std::vector<std::string> lines = Lines(repair.out);
  ASSERT_EQ(lines.size(), 5u) << repair.out;
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[0], m, std::regex("backup: (.*/backup-[0-9]{8}-[0-9]{6}/)")))
      << lines[0];
  EXPECT_EQ(lines[1] + "\n",
            "repaired: " + repeat.substr(0, repeat.size() - 1) + " (line dropped)\n");
  EXPECT_EQ(lines[2] + "\n",
            "repaired: " + orphan.substr(0, orphan.size() - 1) + " (line dropped)\n");
  EXPECT_EQ(lines[3] + "\n",
            "repaired: " + stkOrphan.substr(0, stkOrphan.size() - 1) + " (line dropped)\n");
  // What is left is named where it is now, in the file as the repair wrote it.
  const std::string left = "left: " + at + "3: the line cannot be read\n";
  EXPECT_EQ(lines[4] + "\n", left);
  EXPECT_EQ(repair.err, "");
  // The unknown column and the unreadable line kept, byte for byte; the backup as it was.
  EXPECT_EQ(folder_.read("QUELBX.ITM"),
            "log name\tminimum\torder up to\twhere kept\tcolour\r\n"
            "AAAAAAA1.LOG\t7\t20\t\tred\r\n"
            "AAAAAAA2.LOG\tmany\t\t\t\r\n"
            "AAAAAAA3.LOG\t0\t\tBox \x82\tgreen\r\n");
  EXPECT_EQ(folder_.read("QUELBX.STK"), stkHeader + counted);
  EXPECT_EQ(qb::test::ReadBytes(m[1].str() + "QUELBX.ITM"), itm);
  EXPECT_EQ(qb::test::ReadBytes(m[1].str() + "QUELBX.STK"), stk);
  EXPECT_EQ(qb::test::ReadBytes(m[1].str() + "QUELBX.DAT"), folder_.read("QUELBX.DAT"));

  // Again: only the line for a person is left, and no second backup is made.
  const CommandResult again = tool({"check", "--repair"});
  EXPECT_EQ(again.exitCode, 1) << again.err;
  EXPECT_EQ(again.out, left);
}

TEST_F(ToolE2E, CheckNamesJournalLinesThatCannotBeReadAndRepairLeavesThem) {
  MakeClean();
  const std::string header =
      "Time\tLogin\tHost\tOperation\tItem\tDescription\tBefore\tAfter\tRemark\r\n";
  const std::string good =
      "2026-12-25T13:05:09+01:00\tanna\tdesk3\tIn\tAAAAAAA1.LOG\tPencils HB\t2\t7\t\r\n";
  // A line edited by hand, a Remove of an item long gone (history, no orphan), and a last line
  // cut short by a power cut.
  const std::string journal =
      header + good + "2026-12-25T13:06:00+01:00\tanna\tdesk3\tIn\r\n" +
      "2026-12-25T13:07:00+01:00\tbob\tdesk1\tRemove\tGONEGONE.LOG\tRuler\t3\t\t\r\n" +
      "2026-12-25T13:08:00+01:00\tbob\tdesk1\tOu";
  folder_.write("QUELBX.JNL", journal);
  const std::string at = folder_.file("QUELBX.JNL") + ", line ";
  const std::string expected = at + "3: the line cannot be read\n" + at +
                               "5: the last line has no line end (cut short while it was "
                               "written)\n";
  const CommandResult check = tool({"check"});
  EXPECT_EQ(check.exitCode, 1) << check.err;
  EXPECT_EQ(check.out, expected);
  EXPECT_EQ(check.err, "");
  const CommandResult repair = tool({"check", "--repair"});
  EXPECT_EQ(repair.exitCode, 1) << repair.err;
  EXPECT_EQ(repair.out, "left: " + at + "3: the line cannot be read\nleft: " + at +
                            "5: the last line has no line end (cut short while it was written)\n")
      << "nothing to mend, so no backup either";
  EXPECT_EQ(folder_.read("QUELBX.JNL"), journal) << "the journal is history: kept as it is";
  // A clean journal is no problem.
  folder_.write("QUELBX.JNL", header + good);
  EXPECT_EQ(tool({"check"}).exitCode, 0);
  // One that is no regular file is named, and the rest checked all the same.
  fs::remove(folder_.file("QUELBX.JNL"));
  fs::create_directory(folder_.file("QUELBX.JNL"));
  const CommandResult folder = tool({"check"});
  EXPECT_EQ(folder.exitCode, 1) << folder.err;
  EXPECT_EQ(folder.out, folder_.file("QUELBX.JNL") + ": cannot be read\n");
}

TEST_F(ToolE2E, ARegisterThatCanOnlyBeReadIsCheckedListedAndExported) {
  MakeClean();
  const CommandResult writable = tool({"export"});
  ASSERT_EQ(writable.exitCode, 0) << writable.err;
  // Root, whom permission bits do not stop, gets the folder as a read-only disk: a bind mount
  // remounted read-only in a mount namespace of the command's own. Another user gets a
  // register without write permission.
  const std::string dir = folder_.path().string();
  if (geteuid() != 0) fs::permissions(folder_.file("QUELBX.DAT"), fs::perms::owner_read);
  auto readOnly = [&](const std::string& args) {
    const std::string command = std::string(QB_TOOL) + " --dir " + dir + " " + args;
    const std::string line = geteuid() != 0
                                 ? command
                                 : "unshare --mount --propagation private sh -c \"mount --bind " +
                                       dir + " " + dir + " && mount -o remount,bind,ro " + dir +
                                       " && exec " + command + "\"";
    return RunCommand({"/bin/sh", "-c", line}, folder_.path());
  };
  const CommandResult check = readOnly("check");
  EXPECT_EQ(check.exitCode, 0) << check.err;
  EXPECT_EQ(Lines(readOnly("list").out).size(), 3u);
  const CommandResult items = readOnly("export");
  EXPECT_EQ(items.exitCode, 0) << items.err;
  EXPECT_EQ(items.out, writable.out);
  // A change still needs to write.
  folder_.write("one.csv", "description,quantity\nOne,1\n");
  EXPECT_EQ(readOnly("import one.csv").exitCode, 3);
  fs::permissions(folder_.file("QUELBX.DAT"), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(ToolE2E, TheJsonExportsParseBack) {
  MakeClean();
  const CommandResult items = tool({"export", "--json"});
  ASSERT_EQ(items.exitCode, 0) << items.err;
  const nlohmann::json parsed = nlohmann::json::parse(items.out);
  ASSERT_TRUE(parsed.is_array());
  ASSERT_EQ(parsed.size(), 3u);
  EXPECT_EQ(parsed[1]["item"], 2);
  EXPECT_EQ(parsed[1]["description"], "Paper, A4 \"white\"");
  EXPECT_EQ(parsed[2]["description"], "Café crème");
  EXPECT_EQ(parsed[2]["quantity"], -2);
  EXPECT_EQ(parsed[0]["date_added"], "05/03/2024");
  EXPECT_EQ(parsed[0]["date_added_iso"], "2024-03-05");
  EXPECT_EQ(parsed[0]["log_name"], "AAAAAAA1.LOG");

  const CommandResult movements = tool({"export", "--movements", "--json"});
  ASSERT_EQ(movements.exitCode, 0) << movements.err;
  const nlohmann::json m = nlohmann::json::parse(movements.out);
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[1]["remark"], "To the office");
  EXPECT_TRUE(m[1]["in"].is_null());
  EXPECT_EQ(m[1]["out"], 3);
  EXPECT_EQ(m[1]["balance"], 7);
  EXPECT_EQ(m[4]["description"], "Café crème");
  EXPECT_EQ(m[4]["remark"], "");
  EXPECT_EQ(m[4]["balance"], -2);

  // An empty register is an empty array.
  qb::test::TempFolder empty("quelbrix-tool-e2e");
  empty.write("QUELBX.DAT", "");
  EXPECT_EQ(nlohmann::json::parse(Tool(empty, {"export", "--json"}).out), nlohmann::json::array());
}

// A register with every problem check names, each on an item of its own.
class ProblemFolder : public ToolE2E {
 protected:
  void SetUp() override {
    const StockRecord missing = MakeRecord("MISSING1.LOG", "Missing log", 1);
    records_ = {
        MakeRecord("AAAAAAA1.LOG", "Pencils", 7),
        MakeRecord("AAAAAAA1.LOG", "Shares the log of item 1", 7),
        MakeRecord("bad.log", "Bad log name", 1),
        missing,
        MakeRecord("LOWER001.LOG", "Copied from a FAT disk", 5),
        MakeRecord("DIFFERS1.LOG", "Quantity differs", 9),
        MakeRecord("NOLINES1.LOG", "Header only", 0),
        missing,  // the last record moved into item 4 by a removal that was cut short
    };
    folder_.write("QUELBX.DAT", RegisterBytes(records_, std::string(100, 'x')));
    folder_.write("AAAAAAA1.LOG",
                  Log("Pencils", {{"05/03/2024", "Pencils", 7, 7, qb::Direction::In}}));
    folder_.write("lower001.log",
                  Log("Copied", {{"05/03/2024", "Copied", 5, 5, qb::Direction::In}}));
    folder_.write("DIFFERS1.LOG", Log("Differs", {{"05/03/2024", "x", 4, 4, qb::Direction::In}}));
    folder_.write("NOLINES1.LOG", Log("Header only", {}));
    folder_.write("ORPHAN01.LOG",
                  Log("Removed long ago", {{"01/01/2020", "x", 1, 1, qb::Direction::In}}));
    before_ = folder_.read("QUELBX.DAT");
  }
  std::vector<StockRecord> records_;
  std::string before_;
};

const std::vector<std::string> EveryProblem = {
    "QUELBX.DAT: ends in a partial record of 100 bytes",
    "item 2: log AAAAAAA1.LOG is also the log of item 1",
    "item 3: \"bad.log\" is not a log name (eight characters 0-9 or A-Z and .LOG)",
    "item 4: log MISSING1.LOG is missing",
    "item 5: log LOWER001.LOG is there only as lower001.log",
    "item 6: quantity 9 differs from the last balance 4 in log DIFFERS1.LOG",
    "item 7: log NOLINES1.LOG holds no movement line",
    "item 8: a copy of item 4 left by a removal that was interrupted",
    "log ORPHAN01.LOG belongs to no item",
};

TEST_F(ProblemFolder, CheckNamesEachProblemOnALineOfItsOwnAndChangesNothing) {
  const CommandResult check = tool({"check"});
  EXPECT_EQ(check.exitCode, 1) << check.err;
  EXPECT_EQ(Lines(check.out), EveryProblem);
  EXPECT_EQ(check.err, "");
  EXPECT_EQ(folder_.read("QUELBX.DAT"), before_);
  EXPECT_TRUE(folder_.exists("lower001.log"));
}

TEST_F(ProblemFolder, RepairBacksUpMendsWhatIsSafeAndListsTheRest) {
  const std::vector<std::string> logsBefore = {"AAAAAAA1.LOG", "DIFFERS1.LOG", "NOLINES1.LOG",
                                               "ORPHAN01.LOG", "lower001.log"};
  ASSERT_EQ(folder_.filesEndingIn(".LOG").size() + folder_.filesEndingIn(".log").size(), 5u);
  const std::string lowerBytes = folder_.read("lower001.log");

  const CommandResult repair = tool({"check", "--repair"});
  EXPECT_EQ(repair.exitCode, 1) << repair.err;
  std::vector<std::string> lines = Lines(repair.out);
  ASSERT_FALSE(lines.empty());
  std::smatch m;
  const std::string first = lines.front();
  ASSERT_TRUE(std::regex_match(first, m, std::regex("backup: (.*/(backup-[0-9]{8}-[0-9]{6})/)")))
      << first;
  const fs::path backup = m[1].str();
  EXPECT_EQ(backup.parent_path().parent_path(), folder_.path());
  lines.erase(lines.begin());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "repaired: " + EveryProblem[0],
                       "repaired: " + EveryProblem[4],
                       "repaired: " + EveryProblem[7],
                       "left: " + EveryProblem[1],
                       "left: " + EveryProblem[2],
                       "left: " + EveryProblem[3],
                       "left: " + EveryProblem[5],
                       "left: " + EveryProblem[6],
                       "left: " + EveryProblem[8],
                   }));
  // The backup holds the register and the log it renamed, as they were.
  EXPECT_EQ(qb::test::ReadBytes((backup / "QUELBX.DAT").string()), before_);
  EXPECT_EQ(qb::test::ReadBytes((backup / "lower001.log").string()), lowerBytes);
  // The partial record and the leftover copy are gone, everything else is as it was.
  EXPECT_EQ(folder_.read("QUELBX.DAT"),
            RegisterBytes(std::vector<StockRecord>(records_.begin(), records_.end() - 1)));
  // The log is renamed, never deleted: the same logs, one under its proper name.
  EXPECT_EQ(folder_.read("LOWER001.LOG"), lowerBytes);
  EXPECT_FALSE(folder_.exists("lower001.log"));
  EXPECT_EQ(folder_.filesEndingIn(".LOG"),
            (std::vector<std::string>{"AAAAAAA1.LOG", "DIFFERS1.LOG", "LOWER001.LOG",
                                      "NOLINES1.LOG", "ORPHAN01.LOG"}));

  // What is left stays for a person: a second repair mends nothing and backs nothing up.
  const CommandResult again = tool({"check", "--repair"});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_EQ(Lines(again.out).size(), 6u);
  EXPECT_EQ(again.out.find("backup:"), std::string::npos) << again.out;
  int backups = 0;
  for (const auto& e : fs::directory_iterator(folder_.path()))
    backups += e.path().filename().string().rfind("backup-", 0) == 0;
  EXPECT_EQ(backups, 1);
}

TEST_F(ProblemFolder, RepairNeverFollowsALinkAndKeepsTheRegisterAndPaletteTheUserLinked) {
  // The lower-case log is a link to a file outside the folder; the register and the palette are
  // links the user made to files kept elsewhere.
  const qb::test::TempFolder outside("quelbrix-tool-outside");
  outside.write("secret.txt", "not a log\r\n");
  fs::remove(folder_.file("lower001.log"));
  fs::create_symlink(outside.file("secret.txt"), folder_.file("lower001.log"));
  outside.write("QUELBX.DAT", before_);
  outside.write("QUELBX.PAL", std::string(127, '\x1E'));
  fs::remove(folder_.file("QUELBX.DAT"));
  fs::create_symlink(outside.file("QUELBX.DAT"), folder_.file("QUELBX.DAT"));
  fs::create_symlink(outside.file("QUELBX.PAL"), folder_.file("QUELBX.PAL"));

  const CommandResult repair = tool({"check", "--repair"});
  EXPECT_EQ(repair.exitCode, 1) << repair.err;
  const std::vector<std::string> lines = Lines(repair.out);
  ASSERT_GE(lines.size(), 3u);
  const std::string left =
      "left: item 5: log LOWER001.LOG is there only as lower001.log, a "
      "symbolic link or no plain file, which is left for a person";
  EXPECT_NE(std::find(lines.begin(), lines.end(), left), lines.end()) << repair.out;
  EXPECT_EQ(repair.out.find("Too many levels"), std::string::npos) << repair.out;
  // Nothing outside came into the backup; the link is where it was, as it was.
  for (const auto& e : fs::recursive_directory_iterator(folder_.path())) {
    if (e.is_regular_file() && !e.is_symlink()) {
      EXPECT_NE(qb::test::ReadBytes(e.path().string()), "not a log\r\n") << e.path();
    }
  }
  EXPECT_TRUE(fs::is_symlink(folder_.file("lower001.log")));
  EXPECT_EQ(fs::read_symlink(folder_.file("lower001.log")), outside.file("secret.txt"));
  EXPECT_FALSE(folder_.exists("LOWER001.LOG"));
  // The register was mended through its link, which stays: it is usable as before.
  EXPECT_TRUE(fs::is_symlink(folder_.file("QUELBX.DAT")));
  EXPECT_TRUE(fs::is_symlink(folder_.file("QUELBX.PAL")));
  EXPECT_EQ(outside.read("QUELBX.DAT"),
            RegisterBytes(std::vector<StockRecord>(records_.begin(), records_.end() - 1)));
  EXPECT_EQ(Lines(tool({"list"}).out).size(), 7u);
}

TEST_F(ProblemFolder, RepairOnAReadOnlyDiskSaysItCannotWriteThere) {
  const std::string dir = folder_.path().string();
  const std::string command = std::string(QB_TOOL) + " --dir " + dir + " check --repair";
  const std::string line = geteuid() != 0
                               ? command
                               : "unshare --mount --propagation private sh -c \"mount --bind " +
                                     dir + " " + dir + " && mount -o remount,bind,ro " + dir +
                                     " && exec " + command + "\"";
  if (geteuid() != 0)
    fs::permissions(folder_.path(), fs::perms::owner_read | fs::perms::owner_exec);
  const CommandResult r = RunCommand({"/bin/sh", "-c", line}, folder_.path());
  if (geteuid() != 0) fs::permissions(folder_.path(), fs::perms::owner_all);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "quelbrix-tool: Cannot write in " + dir + "/: " +
                       (geteuid() != 0 ? "Permission denied" : "Read-only file system") + "\n");
  EXPECT_EQ(folder_.read("QUELBX.DAT"), before_);
}

// A booking that a stop left part way, its record written but not its log line: check names its
// note and changes nothing (the next change or start finishes the booking, with its lines).
TEST_F(ToolE2E, CheckNamesABookingItsNoteRecordsAsInterrupted) {
  const StockRecord pencil = MakeRecord("AAAAAAA1.LOG", "Pencils", 12);
  folder_.write("AAAAAAA1.LOG", Log("Pencils", {{"05/03/2024", "x", 7, 7, qb::Direction::In}}));
  folder_.write("QUELBX.DAT", RegisterBytes({pencil}));
  const std::string note = qb::BookingNoteText(
      {1, "AAAAAAA1.LOG", 7, 12, 300, 300, std::nullopt, 61, "05/03/2024 ...", "2024-03-05..."});
  folder_.write(std::string(qb::BookingNoteName), note);
  const CommandResult check = tool({"check"});
  const std::vector<std::string> lines = Lines(check.out);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "QUELBX.BKG: the booking on item 1 (log AAAAAAA1.LOG) was interrupted; the "
                      "next change finishes it"),
            lines.end())
      << check.out << check.err;
  EXPECT_EQ(folder_.read(std::string(qb::BookingNoteName)), note) << "check changes nothing";
  EXPECT_EQ(folder_.read("QUELBX.DAT"), RegisterBytes({pencil}));
}

// Removals that a power cut stopped: one by a copy that keeps no note, whose shortening left the
// moved item's record torn (zeroed from its start), and one that its note records, stopped
// before the shortening. check names them; --repair finishes each as the next start would.
TEST_F(ToolE2E, CheckNamesRemovalsCutShortAndRepairFinishesThem) {
  const StockRecord pencil = MakeRecord("AAAAAAA1.LOG", "Pencils", 7);
  const StockRecord paper = MakeRecord("AAAAAAA2.LOG", "Paper", 3);
  const StockRecord pen = MakeRecord("AAAAAAA3.LOG", "Pens", 5);
  auto makeLogs = [&] {
    folder_.write("AAAAAAA1.LOG", Log("Pencils", {{"05/03/2024", "x", 7, 7, qb::Direction::In}}));
    folder_.write("AAAAAAA3.LOG", Log("Pens", {{"05/03/2024", "x", 5, 5, qb::Direction::In}}));
  };
  std::string torn = qb::test::RecordBytes(pen);
  std::fill_n(torn.begin(), 300, '\0');
  makeLogs();
  folder_.write("QUELBX.DAT", RegisterBytes({pencil, pen}) + torn);
  CommandResult check = tool({"check"});
  EXPECT_EQ(Lines(check.out),
            (std::vector<std::string>{"item 3: a torn copy of item 2 left by a removal that was "
                                      "interrupted"}))
      << check.err;
  CommandResult repair = tool({"check", "--repair"});
  EXPECT_EQ(repair.exitCode, 0) << repair.out << repair.err;
  EXPECT_EQ(folder_.read("QUELBX.DAT"), RegisterBytes({pencil, pen}));

  // The noted one: Paper's removal had moved Pens into its place.
  makeLogs();
  folder_.write("AAAAAAA2.LOG", Log("Paper", {{"05/03/2024", "x", 3, 3, qb::Direction::In}}));
  folder_.write("QUELBX.DAT", RegisterBytes({pencil, pen, pen}));
  // Its desk had made its journal line ready, in a journal that was not there yet.
  const std::string removeLine =
      "2024-03-05T09:30:00+01:00\tanna\tdesk3\tRemove\tAAAAAAA2.LOG\tPaper\t3\t\t";
  folder_.write(std::string(qb::RemovalNoteName),
                qb::RemovalNoteText({4, 2, paper, pen, qb::RemovalJournal{0, removeLine}}));
  const std::string note = folder_.read(std::string(qb::RemovalNoteName));
  check = tool({"check"});
  const std::string noted =
      "QUELBX.RMV: the removal of item 2 (log AAAAAAA2.LOG) was interrupted; the next change "
      "finishes it";
  EXPECT_EQ(Lines(check.out),
            (std::vector<std::string>{noted,
                                      "item 3: a copy of item 2 left by a removal that was "
                                      "interrupted",
                                      "log AAAAAAA2.LOG belongs to no item"}))
      << check.err;
  EXPECT_EQ(folder_.read("QUELBX.DAT"), RegisterBytes({pencil, pen, pen}))
      << "check changes nothing";
  repair = tool({"check", "--repair"});
  EXPECT_EQ(repair.exitCode, 0) << repair.out << repair.err;
  std::vector<std::string> lines = Lines(repair.out);
  ASSERT_EQ(lines.size(), 2u) << repair.out;
  EXPECT_EQ(lines[1], "repaired: " + noted);
  EXPECT_EQ(folder_.read("QUELBX.DAT"), RegisterBytes({pencil, pen}));
  EXPECT_FALSE(folder_.exists("AAAAAAA2.LOG"));
  EXPECT_FALSE(folder_.exists(std::string(qb::RemovalNoteName)));
  // The journal has the removal's line as its desk made it, once.
  EXPECT_EQ(folder_.read("QUELBX.JNL"),
            "Time\tLogin\tHost\tOperation\tItem\tDescription\tBefore\tAfter\tRemark\r\n" +
                removeLine + "\r\n");
  // The backup holds the note and the log that finishing the removal erased.
  const fs::path backup = lines[0].substr(std::string("backup: ").size());
  EXPECT_EQ(qb::test::ReadBytes((backup / "QUELBX.RMV").string()), note);
  EXPECT_EQ(qb::test::ReadBytes((backup / "AAAAAAA2.LOG").string()),
            Log("Paper", {{"05/03/2024", "x", 3, 3, qb::Direction::In}}));
  EXPECT_EQ(qb::test::ReadBytes((backup / "QUELBX.DAT").string()),
            RegisterBytes({pencil, pen, pen}));
}

TEST_F(ToolE2E, CheckNamesARegisterBeyondTheLastItemNumber) {
  // 65,536 items (a sparse file of zero records): one item more than numbers reach.
  const std::string dat = folder_.file("QUELBX.DAT");
  folder_.write("QUELBX.DAT", "");
  ASSERT_EQ(truncate(dat.c_str(), 65537 * 770), 0);
  const CommandResult check = tool({"check"});
  EXPECT_EQ(check.exitCode, 1);
  const std::vector<std::string> lines = Lines(check.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "QUELBX.DAT: holds 65536 items, more than the 65535 that item numbers reach");
  EXPECT_EQ(lines.size(), 1u + 65536u) << "and every zero record's empty log name";
}

TEST_F(ToolE2E, CsvRoundTripThroughImportAndExport) {
  struct Item {
    std::string utf8, cp437, quantityText;
    std::int16_t quantity;
  } items[] = {
      {"Paper, A4 \"white\"", "Paper, A4 \"white\"", "500", 500},
      {"Café crème ½ ░ ß", "Caf\x82 cr\x8Ame \xAB \xB0 \xE1", "-3", -3},
      {"Ω resistors, \"10 pack\"", "\xEA resistors, \"10 pack\"", "0", 0},
      {"  Leading blanks", "  Leading blanks", "$1F", 31},
      {"Plain", "Plain", "9999", 9999},
  };
  std::string csv = "Description,Quantity\r\n";
  for (const Item& i : items) {
    qb::AppendCsvField(csv, i.utf8);
    csv += "," + i.quantityText + "\r\n";
  }
  folder_.write("items.csv", csv);
  folder_.write("QUELBX.DAT", "");
  const CommandResult import = tool({"import", "items.csv"});
  ASSERT_EQ(import.exitCode, 0) << import.err;
  EXPECT_EQ(import.out, "imported 5 items: numbers 1 to 5\n");

  // Stored as Add stores them: code page 437 descriptions, today's date, a log each with its
  // header and the first line (the quantity in and as the balance).
  const std::string dat = folder_.read("QUELBX.DAT");
  ASSERT_EQ(dat.size(), 6u * 770);
  for (std::size_t n = 1; n <= 5; ++n) {
    const StockRecord r = RecordAt(dat, n);
    const Item& i = items[n - 1];
    EXPECT_EQ(r.Description.get(), i.cp437) << n;
    EXPECT_EQ(r.Quantity.get(), i.quantity) << n;
    EXPECT_EQ(r.DateAdded.get(), Today()) << n;
    ASSERT_TRUE(qb::IsLogName(r.LogName.view())) << r.LogName.get();
    EXPECT_EQ(folder_.read(r.LogName.get()),
              Log(i.cp437, {{Today(), i.cp437, i.quantity, i.quantity, qb::Direction::In}}))
        << n;
  }

  // Exported, the descriptions come back as they were typed into the spreadsheet.
  const CommandResult exported = tool({"export"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const auto rows = Csv(exported.out);
  ASSERT_EQ(rows.size(), 6u);
  for (std::size_t n = 1; n <= 5; ++n) {
    EXPECT_EQ(rows[n][0], std::to_string(n));
    EXPECT_EQ(rows[n][1], items[n - 1].utf8);
    EXPECT_EQ(rows[n][2], std::to_string(items[n - 1].quantity));
    EXPECT_EQ(rows[n][4], Iso(Today()));
  }

  // And the export imports into another register as the same items.
  qb::test::TempFolder second("quelbrix-tool-e2e");
  second.write("export.csv", exported.out);
  ASSERT_EQ(Tool(second, {"import", "export.csv"}).exitCode, 0);
  const auto again = Csv(Tool(second, {"export"}).out);
  ASSERT_EQ(again.size(), rows.size());
  for (std::size_t n = 0; n < rows.size(); ++n) {
    EXPECT_EQ(again[n][0], rows[n][0]);
    EXPECT_EQ(again[n][1], rows[n][1]);
    EXPECT_EQ(again[n][2], rows[n][2]);
  }
}

TEST_F(ToolE2E, AnExportImportsBackWithEveryQuantityTheRegisterHolds) {
  // Quantities that In and Out reach but the item dialog cannot type (more than 4 characters).
  folder_.write("QUELBX.DAT", RegisterBytes({MakeRecord("AAAAAAA1.LOG", "Toner, \"black\"", 19998),
                                             MakeRecord("AAAAAAA2.LOG", "Caf\x82 cr\x8Ame", -32768),
                                             MakeRecord("AAAAAAA3.LOG", "Staples", 32767)}));
  const CommandResult exported = tool({"export"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  qb::test::TempFolder second("quelbrix-tool-e2e");
  second.write("export.csv", exported.out);
  const CommandResult imported = Tool(second, {"import", "export.csv"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.out, "imported 3 items: numbers 1 to 3\n");
  const auto before = Csv(exported.out);
  const auto after = Csv(Tool(second, {"export"}).out);
  ASSERT_EQ(after.size(), 4u);
  for (std::size_t n = 0; n < after.size(); ++n)
    for (std::size_t column : {0, 1, 2}) EXPECT_EQ(after[n][column], before[n][column]) << n;
  EXPECT_EQ(after[1][2], "19998");
  EXPECT_EQ(after[2][2], "-32768");
  EXPECT_EQ(Tool(second, {"check"}).exitCode, 0);
}

TEST_F(ToolE2E, ImportChecksEveryRowFirstAndAddsNothingWhenOneIsBad) {
  MakeClean();
  const std::string before = folder_.read("QUELBX.DAT");
  folder_.write("items.csv",
                "description,quantity\n"
                "Good,1\n"
                "Bad number,x1\n"
                "Euro \xE2\x82\xAC,2\n"
                "Too,many,fields\n"
                "Also good,3\n");
  const CommandResult import = tool({"import", "items.csv"});
  EXPECT_EQ(import.exitCode, 1);
  EXPECT_EQ(import.out, "");
  EXPECT_EQ(import.err,
            "quelbrix-tool: items.csv: row 3: the quantity \"x1\" is not a number\n"
            "quelbrix-tool: items.csv: row 4: the description holds \"€\" (U+20AC), which code "
            "page 437 cannot store\n"
            "quelbrix-tool: items.csv: row 5: it has 3 fields, the header 2\n"
            "quelbrix-tool: items.csv: nothing was imported\n");
  EXPECT_EQ(folder_.read("QUELBX.DAT"), before);
  EXPECT_EQ(folder_.filesEndingIn(".LOG").size(), 3u);

  const CommandResult missing = tool({"import", "nothere.csv"});
  EXPECT_EQ(missing.exitCode, 3);
  EXPECT_EQ(missing.err, "quelbrix-tool: Could not open nothere.csv: No such file or directory\n");
}

// Every file of a folder and its bytes.
std::map<std::string, std::string> FilesOf(const qb::test::TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder.path()))
    if (e.is_regular_file())
      files[e.path().filename().string()] = folder.read(e.path().filename().string());
  return files;
}

// The balance of a log's last line: its last 8 characters.
int LastBalance(const std::string& log) {
  const std::string last = Lines(log).back();
  return std::stoi(last.substr(last.size() - 9, 8));  // before its CR
}

TEST_F(ToolE2E, CountChecksEveryRowFirstAndBooksNothingWhenOneIsBad) {
  MakeClean();
  ASSERT_EQ(tool({"count", "/dev/null"}).exitCode, 1);  // no header row: nothing at all
  folder_.write("count.csv",
                "log_name,description,counted,remark\n"
                "AAAAAAA1.LOG,,9,shelf 2\n"
                ",No such thing,1,\n"
                "AAAAAAA2.LOG,,40000,\n"
                ",Pencils HB,8,\n"
                "ZZZZZZZZ.LOG,,1,\n");
  const auto before = FilesOf(folder_);
  const CommandResult r = tool({"count", "count.csv"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "quelbrix-tool: count.csv: row 3: no item is described as \"No such thing\"\n"
            "quelbrix-tool: count.csv: row 4: the counted quantity 40000 lies outside -32768 to "
            "32767\n"
            "quelbrix-tool: count.csv: row 5: the item \"Pencils HB\" is named in row 2 already\n"
            "quelbrix-tool: count.csv: row 6: no item has the log name ZZZZZZZZ.LOG\n"
            "quelbrix-tool: count.csv: nothing was booked\n");
  // The register, the logs and the journal as they were, byte for byte (the lock file that the
  // check took the lock through aside).
  auto after = FilesOf(folder_);
  after.erase("QUELBX.LCK");
  EXPECT_EQ(after, before);
}

TEST_F(ToolE2E, CountBooksEachRowAsTheProgramsCountWithAJournalLineEach) {
  MakeClean();  // Pencils HB 7, Paper 500, Café crème -2
  folder_.write("count.csv",
                "Description,Counted,Remark,Log Name\r\n"
                "Pencils HB,9,\"shelf 2, top\",\r\n"
                ",500,,aaaaaaa2\r\n"
                "Café crème,-5,,AAAAAAA3.LOG\r\n");
  const CommandResult r = tool({"count", "count.csv"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "counted 3 items\n");
  EXPECT_EQ(r.err, "");
  // Each log's last line books the difference (a count that finds the book right books 0 In),
  // and its balance is the quantity counted, as the register's is.
  struct Item {
    const char* log;
    std::string description;
    int before, counted;
    std::int16_t moved;
    qb::Direction direction;
    const char* remark;
  } items[] = {
      {"AAAAAAA1.LOG", "Pencils HB", 7, 9, 2, qb::Direction::In, "Count 9 shelf 2, top"},
      {"AAAAAAA2.LOG", "Paper, A4 \"white\"", 500, 500, 0, qb::Direction::In, "Count 500"},
      {"AAAAAAA3.LOG", "Caf\x82 cr\x8Ame", -2, -5, 3, qb::Direction::Out, "Count -5"},
  };
  const std::string dat = folder_.read("QUELBX.DAT");
  const std::vector<std::string> journal = Lines(folder_.read("QUELBX.JNL"));
  ASSERT_EQ(journal.size(), 1u + 3) << "the header and a line per count";
  for (std::size_t i = 0; i < 3; ++i) {
    const Item& item = items[i];
    EXPECT_EQ(RecordAt(dat, i + 1).Quantity.get(), item.counted) << item.log;
    const std::string log = folder_.read(item.log);
    EXPECT_EQ(LastBalance(log), item.counted) << item.log;
    qb::MovementEntry = {item.moved, item.remark, Today(), static_cast<std::int16_t>(item.counted)};
    EXPECT_TRUE(log.ends_with(qb::FormatLogLine(qb::MovementEntry, item.direction) + "\r\n"))
        << log;
    // Time, login, host, then what the count did.
    std::vector<std::string> fields;
    std::stringstream line(journal[1 + i]);
    for (std::string f; std::getline(line, f, '\t');) fields.push_back(f);
    ASSERT_EQ(fields.size(), 9u) << journal[1 + i];
    EXPECT_EQ(fields[3], "Count");
    EXPECT_EQ(fields[4], item.log);
    EXPECT_EQ(fields[5], item.description);
    EXPECT_EQ(fields[6], std::to_string(item.before));
    EXPECT_EQ(fields[7], std::to_string(item.counted));
    EXPECT_EQ(fields[8], std::string(item.remark) + "\r");
  }
  EXPECT_EQ(tool({"check"}).exitCode, 0) << "every quantity is its log's last balance";

  // The export tells when each was counted; the same file again books counts that find the
  // book right, from standard input too.
  const auto rows = Csv(tool({"export"}).out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1][9], journal[1].substr(0, journal[1].find('\t')));
  const CommandResult again = RunCommand({QB_TOOL, "--dir", folder_.path().string(), "count", "-"},
                                         folder_.path(), {}, folder_.file("count.csv"));
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(folder_.read("QUELBX.DAT"), dat);
  EXPECT_EQ(Lines(folder_.read("QUELBX.JNL")).size(), 1u + 6);
}

TEST_F(ToolE2E, AnExportReadBackByImportKeepsTheLevels) {
  folder_.write("items.csv",
                "description,quantity,minimum,order up to,where kept\n"
                "Pencils HB,7,3,12,\"Shelf B, top\"\n"
                "Paper,500,,,\n"
                "Café,-2,0,,Réserve\n");
  ASSERT_EQ(tool({"import", "items.csv"}).exitCode, 0);
  // Each item's levels under its new log name, and a journal line for them.
  const auto first = Csv(tool({"export"}).out);
  ASSERT_EQ(first.size(), 4u);
  const std::vector<std::string> levels = {"3", "12", "Shelf B, top", "", "", "",
                                           "0", "",   "Réserve"};
  for (std::size_t n = 1; n <= 3; ++n)
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_EQ(first[n][6 + c], levels[(n - 1) * 3 + c]) << n << " " << c;
  EXPECT_EQ(folder_.read("QUELBX.ITM"), "log name\tminimum\torder up to\twhere kept\r\n" +
                                            first[1][5] + "\t3\t12\tShelf B, top\r\n" +
                                            first[3][5] + "\t0\t\tR\x82serve\r\n");
  const std::string journal = folder_.read("QUELBX.JNL");
  EXPECT_NE(journal.find("\tLevels\t" + first[1][5] +
                         "\tPencils HB\t7\t7\tminimum 3, order up to 12, kept Shelf B, top (was "
                         "no levels)\r\n"),
            std::string::npos)
      << journal;
  EXPECT_EQ(journal.find("\tLevels\t" + first[2][5]), std::string::npos) << "Paper has none";

  // Read back into another register, the levels come back as they were.
  qb::test::TempFolder second("quelbrix-tool-e2e");
  second.write("export.csv", tool({"export"}).out);
  const CommandResult imported = Tool(second, {"import", "export.csv"});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const auto again = Csv(Tool(second, {"export"}).out);
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t n = 0; n < again.size(); ++n)
    for (std::size_t c : {1, 2, 6, 7, 8}) EXPECT_EQ(again[n][c], first[n][c]) << n << " " << c;
  EXPECT_EQ(Tool(second, {"check"}).exitCode, 0);
}

TEST_F(ToolE2E, ImportRefusesToPassTheLastItemNumber) {
  const std::string dat = folder_.file("QUELBX.DAT");
  folder_.write("QUELBX.DAT", "");
  ASSERT_EQ(truncate(dat.c_str(), 65535 * 770), 0);  // 65,534 items
  folder_.write("two.csv", "description,quantity\nOne,1\nTwo,2\n");
  const CommandResult refused = tool({"import", "two.csv"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err,
            "quelbrix-tool: two.csv: 2 items would make 65536, more than the 65535 that item "
            "numbers reach; nothing was imported\n");
  EXPECT_EQ(fs::file_size(dat), 65535u * 770);

  folder_.write("one.csv", "description,quantity\nOne,1\n");
  const CommandResult taken = tool({"import", "one.csv"});
  EXPECT_EQ(taken.exitCode, 0) << taken.err;
  EXPECT_EQ(taken.out, "imported 1 item: number 65535\n");
  EXPECT_EQ(fs::file_size(dat), 65536u * 770);
}

TEST_F(ToolE2E, ImportFromStandardInputMakesTheRegister) {
  folder_.write("in.csv", "description,quantity\nPens,4\n");
  const CommandResult r = RunCommand({QB_TOOL, "--dir", folder_.path().string(), "import", "-"},
                                     folder_.path(), {}, folder_.file("in.csv"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "imported 1 item: number 1\n");
  EXPECT_EQ(RecordAt(folder_.read("QUELBX.DAT"), 1).Description.get(), "Pens");
}

TEST_F(ToolE2E, ExportNamesWhatItCouldNotReadAndGoesOn) {
  MakeClean();
  std::filesystem::remove(folder_.file("AAAAAAA2.LOG"));
  folder_.write("AAAAAAA3.LOG", folder_.read("AAAAAAA3.LOG") + "scribbled by hand\r\n");
  const CommandResult r = tool({"export", "--movements"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err,
            "quelbrix-tool: item 2: log AAAAAAA2.LOG cannot be read: No such file or directory\n"
            "quelbrix-tool: item 3: log AAAAAAA3.LOG: 1 line that is not a movement line was "
            "skipped (line 7)\n");
  EXPECT_EQ(Lines(r.out).size(), 1u + 2 + 2);
}

TEST_F(ToolE2E, CommandsWaitForTheLockAndGiveUpWithAClearMessage) {
  MakeClean();
  const int lock = open(folder_.file("QUELBX.LCK").c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_GE(lock, 0);
  // Another desk reading: the readers go on, a change waits and then gives up.
  ASSERT_EQ(flock(lock, LOCK_SH), 0);
  EXPECT_EQ(tool({"list"}).exitCode, 0);
  folder_.write("one.csv", "description,quantity\nOne,1\n");
  const std::string before = folder_.read("QUELBX.DAT");
  const CommandResult import = tool({"import", "one.csv"});
  EXPECT_EQ(import.exitCode, 3);
  EXPECT_EQ(import.err, "quelbrix-tool: The register is in use at another desk. Try again.\n");
  EXPECT_EQ(folder_.read("QUELBX.DAT"), before);
  EXPECT_EQ(folder_.filesEndingIn(".LOG").size(), 3u) << "the log made for the item is erased";
  // Another desk changing the register: nobody reads it meanwhile.
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  const CommandResult check = tool({"check"});
  EXPECT_EQ(check.exitCode, 3);
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.err, "quelbrix-tool: The register is in use at another desk. Try again.\n");
  close(lock);
  EXPECT_EQ(tool({"check"}).exitCode, 0);
}

TEST_F(ToolE2E, LongWorkShowsHowFarItHasComeOnATerminalUnlessQuiet) {
  std::string csv = "description,quantity\n";
  for (int i = 1; i <= 2000; ++i)
    csv += "Item " + std::to_string(i) + "," + std::to_string(i) + "\n";
  folder_.write("items.csv", csv);
  // Counts of 500 items by their log names (the imports below add items of the same names).
  ASSERT_EQ(tool({"import", "items.csv"}).exitCode, 0);
  const auto exported = Csv(tool({"export"}).out);
  std::string counts = "log_name,counted\n";
  for (std::size_t n = 1; n <= 500; ++n) counts += exported[n][5] + ",7\n";
  folder_.write("count.csv", counts);
  // `script` runs the command on a terminal of its own and passes on what it writes there.
  auto onTerminal = [&](const std::string& args) {
    return RunCommand({"/usr/bin/script", "-qec",
                       std::string(QB_TOOL) + " --dir " + folder_.path().string() + " " + args,
                       "/dev/null"},
                      folder_.path())
        .out;
  };
  const std::string erase = "\r\x1b[K";
  struct Case {
    std::string args, shows, then;
  } cases[] = {
      {"import items.csv",
       "quelbrix-tool: Making the logs: ", "imported 2000 items: numbers 2001 to 4000\r\n"},
      {"check", "quelbrix-tool: Checking the logs: ", ""},
      {"count count.csv", "quelbrix-tool: Booking the counts: ", "counted 500 items\r\n"},
      {"export --movements", "quelbrix-tool: Exporting the movements: ",
       "item,description,date,date_iso,remark,in,out,balance"},
  };
  for (const Case& c : cases) {
    const std::string shown = onTerminal(c.args);
    EXPECT_NE(shown.find(erase + c.shows), std::string::npos)
        << c.args << ": " << shown.substr(0, 300);
    EXPECT_NE(shown.find("%"), std::string::npos) << c.args;
    // The line is erased before anything else is written, and at the end.
    const std::size_t last = shown.rfind(erase);
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(shown.substr(last + erase.size(), c.then.size()), c.then) << c.args;
    EXPECT_EQ(onTerminal("--quiet " + c.args).find("quelbrix-tool:"), std::string::npos) << c.args;
  }
  // Not on a terminal: nothing but the output.
  const CommandResult piped = tool({"check"});
  EXPECT_EQ(piped.err, "");
}

TEST_F(ToolE2E, MessagesNameAFolderInUtf8AsTheUserNamedIt) {
  // A folder "Büro" whose lock file cannot be made: a folder of that name is in its way.
  const qb::test::TempFolder buero{"B\xC3\xBCro"};
  buero.write("QUELBX.DAT", RegisterBytes({MakeRecord("AAAAAAA1.LOG", "Pencils", 7)}));
  fs::create_directory(buero.path() / "QUELBX.LCK");
  const CommandResult list = Tool(buero, {"list"});
  EXPECT_EQ(list.exitCode, 3);
  EXPECT_EQ(list.err, "quelbrix-tool: Could not lock " + buero.file("QUELBX.LCK") + "\n");
}

TEST_F(ToolE2E, WorksBesideARunningProgram) {
  ProgramFolder folder;
  folder.copyShippedPalette();
  TmuxSession tmux(folder.path(), "./quelbrix");
  ASSERT_TRUE(tmux.waitForText("Stationery")) << tmux.screen();
  folder.write("in.csv", "description,quantity\nImported beside the program,12\n");
  const CommandResult import = Tool(folder, {"import", "in.csv"});
  EXPECT_EQ(import.exitCode, 0) << import.err;
  // The program sees the item at its next command.
  tmux.keys("F9");
  ASSERT_TRUE(tmux.waitForText("Imported beside the program")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.waitForGone("Imported beside the program")) << tmux.screen();
  tmux.keys("M-x");
  EXPECT_EQ(tmux.waitExit(), 0);
  EXPECT_EQ(Tool(folder, {"check"}).exitCode, 0);
}

TEST_F(ToolE2E, UsageVersionHelpAndAFolderWithoutARegister) {
  const CommandResult version = RunCommand({QB_TOOL, "--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "quelbrix-tool 1.20\n");

  const CommandResult wrong = RunCommand({QB_TOOL, "remove"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(wrong.err.rfind("quelbrix-tool: unknown command 'remove'\nUsage: quelbrix-tool", 0), 0u)
      << wrong.err;

  const CommandResult none = tool({"list"});
  EXPECT_EQ(none.exitCode, 3);
  EXPECT_EQ(none.err, "quelbrix-tool: No register in " + folder_.path().string() +
                          "/ (QUELBX.DAT is missing)\n");
  EXPECT_FALSE(folder_.exists("QUELBX.DAT")) << "only import makes a register";

  // Without --dir, a copy beside its register finds it as the program would.
  fs::copy_file(QB_TOOL, folder_.path() / "quelbrix-tool");
  MakeClean();
  const CommandResult help = RunCommand({(folder_.path() / "quelbrix-tool").string(), "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("This copy uses " + folder_.path().string() + "/\n"), std::string::npos)
      << help.out;
  const CommandResult list = RunCommand({(folder_.path() / "quelbrix-tool").string(), "list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(Lines(list.out).size(), 3u);
}

}  // namespace
}  // namespace e2e
