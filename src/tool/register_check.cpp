#include "tool/register_check.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "stock/stock_file.h"
#include "stock/stock_record.h"
#include "tool/text_output.h"

namespace qb {

namespace {

std::string Upper(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string ItemText(std::uint64_t n) {
  return "item " + std::to_string(n) + ": ";
}

}  // namespace

bool LooksLikeLogName(std::string_view name) {
  return IsLogName(Upper(name));
}

std::vector<Problem> CheckRegister(const RegisterFacts& facts, const std::vector<std::string>& names,
                                   const LogFactsReader& readLog) {
  std::vector<Problem> problems;
  struct Fields {
    ProblemKind kind;
    std::uint64_t item;
    std::string text;
    bool mendable = false;
    std::string file = {};
    std::string target = {};
  };
  auto add = [&problems](Fields f) {
    Problem p;
    p.kind = f.kind;
    p.item = f.item;
    p.text = std::move(f.text);
    p.mendable = f.mendable;
    p.file = std::move(f.file);
    p.target = std::move(f.target);
    problems.push_back(std::move(p));
  };
  const std::string dat(StockFileName);
  if (const std::uint64_t rest = facts.size % RecordSize; rest != 0)
    add({ProblemKind::PartialRecord, 0,
                        dat + ": ends in a partial record of " + std::to_string(rest) + " bytes",
                        true});
  if (facts.items.size() > MaxItemNumber)
    add({ProblemKind::TooManyItems, 0,
                        dat + ": holds " + std::to_string(facts.items.size()) +
                            " items, more than the " + std::to_string(MaxItemNumber) +
                            " that item numbers reach"});

  // The folder's logs by the upper-case form of their names.
  std::set<std::string> present(names.begin(), names.end());
  std::map<std::string, std::vector<std::string>> byUpper;
  for (const std::string& name : names)
    if (LooksLikeLogName(name)) byUpper[Upper(name)].push_back(name);
  for (auto& [upper, found] : byUpper) std::sort(found.begin(), found.end());

  std::unordered_map<std::string, LogFacts> read;
  auto factsOf = [&](const std::string& file) -> const LogFacts& {
    auto it = read.find(file);
    if (it == read.end()) it = read.emplace(file, readLog(file)).first;
    return it->second;
  };

  std::unordered_map<std::string, std::uint64_t> firstOwner;
  std::set<std::string> claimed;  // folder names that are some item's log
  for (std::uint64_t n = 1; n <= facts.items.size(); ++n) {
    const RegisterFacts::Item& item = facts.items[n - 1];
    const std::string& name = item.logName;
    if (facts.leftoverCopyOf && n == facts.items.size()) {
      add({ProblemKind::LeftoverCopy, n,
                          ItemText(n) + "a copy of item " + std::to_string(*facts.leftoverCopyOf) +
                              " left by a removal that was interrupted",
                          true});
      continue;
    }
    if (!IsLogName(name)) {
      std::string shown;
      AppendCp437AsUtf8(shown, name);
      add({ProblemKind::BadLogName, n,
                          ItemText(n) + "\"" + shown +
                              "\" is not a log name (eight characters 0-9 or A-Z and .LOG)"});
      continue;
    }
    if (const auto [it, first] = firstOwner.emplace(name, n); !first)
      add({ProblemKind::SharedLog, n,
                          ItemText(n) + "log " + name + " is also the log of item " +
                              std::to_string(it->second)});
    std::string file = name;
    if (present.count(name) == 0) {
      const auto variants = byUpper.find(name);
      if (variants == byUpper.end()) {
        add({ProblemKind::MissingLog, n, ItemText(n) + "log " + name + " is missing"});
        continue;
      }
      const std::vector<std::string>& found = variants->second;
      std::string list;
      for (const std::string& f : found) list += (list.empty() ? "" : ", ") + f;
      const bool one = found.size() == 1;
      add({ProblemKind::OtherCaseLog, n,
                          ItemText(n) + "log " + name + " is there only as " + list, one,
                          one ? found.front() : "", name});
      for (const std::string& f : found) claimed.insert(f);
      if (!one) continue;
      file = found.front();
    }
    claimed.insert(file);
    const LogFacts& log = factsOf(file);
    if (log.error != 0) {
      add({ProblemKind::UnreadableLog, n,
                          ItemText(n) + "log " + file + " cannot be read: " + std::strerror(log.error)});
    } else if (!log.lastBalance) {
      add({ProblemKind::NoMovementLine, n, ItemText(n) + "log " + file + " holds no movement line"});
    } else if (*log.lastBalance != item.quantity) {
      add({ProblemKind::QuantityDiffers, n,
                          ItemText(n) + "quantity " + std::to_string(item.quantity) +
                              " differs from the last balance " + std::to_string(*log.lastBalance) +
                              " in log " + file});
    }
  }
  for (const auto& [upper, found] : byUpper)
    for (const std::string& f : found)
      if (claimed.count(f) == 0)
        add({ProblemKind::OrphanLog, 0, "log " + f + " belongs to no item", false, f});
  return problems;
}

}  // namespace qb
