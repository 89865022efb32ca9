/*
 * Lets the user pick a file by typing a name or pattern, or by walking through folders in a list.
 * setFolder is the one place that changes the folder; it refreshes the list, the name line and the
 * folder line together. The list reports focus and selection by broadcasts, which handleEvent
 * turns into name line text, a folder change or a posted cmOK. valid then decides whether the
 * typed text is a file to accept or a place to go. Names are shown and typed in code page 437 but
 * kept in UTF-8 for the file system, so the two forms must not be mixed.
 */
#include "tui/views/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "codepage/cp437.h"
#include "tui/views/application.h"
#include "tui/views/button.h"
#include "tui/views/history_button.h"
#include "tui/views/input_line.h"
#include "tui/views/label.h"
#include "tui/views/message_box.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/static_text.h"

namespace tui {

namespace fs = std::filesystem;

namespace {

constexpr int kNameLength = 255;

std::string withSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Works on the text alone, without asking the disk: "/a/b/../" becomes "/a/".
std::string normal(const std::string& path) {
  return fs::path(path).lexically_normal().string();
}

std::string trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool hasWildcard(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

bool isFolderEntry(const std::string& entry) {
  return !entry.empty() && entry.back() == '/';
}

}  // namespace

// With "ab.pal" and "*.pal" the star first takes nothing, then 'a', then "ab", after which ".pal"
// matches to the end. Case is ignored.
bool MatchesWildcard(std::string_view name, std::string_view wildcard) {
  // Iterative match with one backtrack point for the last "*" seen.
  std::size_t n = 0;
  std::size_t w = 0;
  std::size_t starW = std::string_view::npos;
  std::size_t starN = 0;
  auto same = [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (w < wildcard.size() && (wildcard[w] == '?' || same(wildcard[w], name[n]))) {
      ++n, ++w;
    } else if (w < wildcard.size() && wildcard[w] == '*') {
      starW = w++, starN = n;
    } else if (starW != std::string_view::npos) {
      // Lets the last star take one more character and starts again just after it.
      w = starW + 1, n = ++starN;
    } else {
      return false;
    }
  }
  while (w < wildcard.size() && wildcard[w] == '*') ++w;
  return w == wildcard.size();
}

// ---- FileList ---------------------------------------------------------------------------

FileList::FileList(const Rect& bounds, ScrollBar* vbar, FolderLister lister)
    : ListBox(bounds, 1, vbar), lister_(std::move(lister)) {
  options |= ofSelectable;
}

// Fills names_ and entries_ in step: the same index holds the UTF-8 name and its code page 437
// form, which nameOf relies on. The order is files, then "../" except in the root, then folders,
// whose trailing slash marks them as such. The result is the lister's own; the list is rebuilt
// even when it is false.
bool FileList::readFolder(const std::string& folder, const std::string& wildcard) {
  std::vector<std::string> files;
  std::vector<std::string> folders;
  std::vector<FolderEntry> listed;
  const bool readable = lister_(folder, listed);
  for (const FolderEntry& e : listed) {
    // Drops hidden names along with "." and ".."; the parent entry is added separately below.
    if (e.name.empty() || e.name[0] == '.') continue;
    if (e.kind == FolderEntry::Kind::Folder)
      folders.push_back(e.name + "/");
    else if (e.kind == FolderEntry::Kind::File &&
             MatchesWildcard(codepage::utf8ToCp437(e.name), wildcard))
      files.push_back(e.name);
  }
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  names_ = std::move(files);
  if (normal(folder) != "/") names_.emplace_back("../");
  names_.insert(names_.end(), folders.begin(), folders.end());
  entries_.clear();
  for (const std::string& name : names_) entries_.push_back(codepage::utf8ToCp437(name));
  setList(&entries_);
  return readable;
}

void FileList::setState(std::uint16_t flags, bool enable) {
  // Read before the base call changes it, so that only a real gain of focus is broadcast and
  // setting the flag again stays silent.
  const bool wasFocused = focused();
  ListBox::setState(flags, enable);
  if ((flags & sfFocused) && enable && !wasFocused && owner_) {
    Event b = broadcast(cmListItemFocused, this);
    owner_->handleEvent(b);
  }
}

std::string FileList::focusedEntry() const {
  int i = focusedItem();
  return i >= 0 && i < static_cast<int>(entries_.size()) ? entries_[i] : std::string();
}

// Leads from the shown text back to the file system's name. When two names look the same in code
// page 437, the first is returned.
std::optional<std::string> FileList::nameOf(std::string_view shown) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i] == shown) return names_[i];
  return std::nullopt;
}

// ---- FileDialog -------------------------------------------------------------------------

FileDialog::FileDialog(std::string wildcard, std::string_view title, std::string inputLabel,
                       std::uint16_t buttons, int historyId, FolderLister lister)
    : Dialog(Rect{0, 0, 49, 20}, title),
      lister_(std::move(lister)),
      wildcard_(std::move(wildcard)),
      historyId_(historyId) {
  options |= ofCentered;
  // The name line with its history button, both clear of the buttons from column 35.
  name_ = insert(std::make_unique<InputLine>(Rect{3, 3, 31, 4}, kNameLength));
  // Needs name_, so the input line has to be inserted before it.
  insert(std::make_unique<HistoryButton>(Rect{31, 3, 34, 4}, name_, historyId_));
  auto bar = std::make_unique<ScrollBar>(Rect{31, 6, 32, 17});
  ScrollBar* vbar = bar.get();
  // The list gets its own copy of the lister, because fileName still uses the dialog's. The bar's
  // address is taken beforehand, as inserting the bar gives up the pointer.
  list_ = insert(std::make_unique<FileList>(Rect{3, 6, 31, 17}, vbar, lister_));
  insert(std::move(bar));
  int y = 3;
  // Buttons stack from row 3 in steps of 3: with both flags Open is at row 3, OK at 6 and Cancel
  // at 9. OK is the default only when there is no Open.
  if (buttons & fdOpenButton) {
    insert(std::make_unique<Button>(Rect{35, y, 46, y + 2}, "~O~pen", cmFileOpen, bfDefault));
    y += 3;
  }
  if (buttons & fdOKButton) {
    insert(std::make_unique<Button>(Rect{35, y, 46, y + 2}, "O~K~", cmOK,
                                    (buttons & fdOpenButton) ? bfNormal : bfDefault));
    y += 3;
  }
  insert(std::make_unique<Button>(Rect{35, y, 46, y + 2}, "Cancel", cmCancel, bfNormal));
  // The width is computed before the label text is taken: std::move is only a cast here, and the
  // string is consumed inside make_unique.
  insert(std::make_unique<Label>(Rect{2, 2, 3 + hotTextWidth(inputLabel), 3}, std::move(inputLabel),
                                 name_));
  insert(std::make_unique<Label>(Rect{2, 5, 10, 6}, "~F~iles", list_));
  info_ = insert(std::make_unique<StaticText>(Rect{3, 18, 46, 19}, "", true));
  name_->select();

  std::error_code ec;
  std::string cwd = fs::current_path(ec).string();
  // Has to follow the inserts, since setFolder writes to list_, name_ and info_. The root stands
  // in when the current folder cannot be read or entered.
  if (ec || !setFolder(cwd)) setFolder("/");
}

// A relative folder is joined to folder_, which ends in a slash: "../" in "/a/b/" gives "/a/". If
// the target is no directory, nothing has been changed yet. The list is read with wildcard_, so a
// caller with a new pattern must set it first.
bool FileDialog::setFolder(const std::string& folder) {
  std::string target = withSlash(normal(folder.starts_with("/") ? folder : folder_ + folder));
  std::error_code ec;
  if (!fs::is_directory(target, ec)) return false;
  folder_ = target;
  list_->readFolder(folder_, wildcard_);
  name_->setData(wildcard_);
  showFolderLine();
  return true;
}

void FileDialog::showFolderLine() {
  // The end of a long path is the part that tells where one is.
  std::string line = codepage::utf8ToCp437(folder_) + wildcard_;
  int room = info_->width();
  // In the 43 columns of this line, a text of 50 bytes becomes "..." and its last 40.
  if (static_cast<int>(line.size()) > room) line = "..." + line.substr(line.size() - (room - 3));
  info_->setText(line);
}

std::string FileDialog::fileName() const {
  const std::string typed = trimmed(name_->data());
  // A name as the list shows it is that entry, also where code page 437 could not show all of
  // it; anything else typed is code page 437 text, turned into the file system's UTF-8.
  const std::optional<std::string> listed = list_->nameOf(typed);
  const std::string name = listed ? *listed : codepage::cp437ToUtf8(typed);
  std::string path = normal(name.starts_with("/") ? name : folder_ + name);
  std::error_code ec;
  // These are returned as they stand: an empty name gives the folder itself, a typed pattern stays
  // a pattern, and an exact match on disk goes before the search that ignores case.
  if (name.empty() || (!listed && hasWildcard(path)) || fs::exists(path, ec)) return path;
  // Palette files come from DOS in upper case; a name typed in another case still finds
  // its file when exactly one file of the folder shows it.
  fs::path p(path);
  std::string wanted = upper(codepage::utf8ToCp437(p.filename().string()));
  std::string found;
  int matches = 0;
  std::vector<FolderEntry> entries;
  lister_(p.parent_path().string(), entries);
  for (const FolderEntry& e : entries)
    if (upper(codepage::utf8ToCp437(e.name)) == wanted) found = e.name, ++matches;
  // If only "A.PAL" exists, "a.pal" finds it. With "A.PAL" and "A.pal" both there, or neither, the
  // path stays as typed, which also allows the name of a new file.
  return matches == 1 ? (p.parent_path() / found).string() : path;
}

void FileDialog::handleEvent(Event& e) {
  Dialog::handleEvent(e);
  // Dialog ends the modal run for OK and Cancel but not for cmFileOpen, so that is done here.
  if (e.isCommand(cmFileOpen) && (state_ & sfModal)) {
    endModal(cmFileOpen);
    e.clear();
  } else if (e.type == EventType::Broadcast && e.info == list_) {
    std::string entry = list_->focusedEntry();
    if (e.command == cmListItemFocused && list_->focused() && !entry.empty()) {
      name_->setData(isFolderEntry(entry) ? entry + wildcard_ : entry);
    } else if (e.command == cmListItemSelected && !entry.empty()) {
      if (isFolderEntry(entry)) {
        // The entry is display text; the folder must be opened by its UTF-8 name.
        setFolder(list_->nameOf(entry).value_or(entry));
      } else {
        name_->setData(entry);
        // Posted like a press of the OK button, after the name line has been set, since that line
        // is what valid and fileName read.
        post(cmOK, this);
      }
    }
  }
}

// For Open and OK, true means a file name was accepted. A folder or pattern moves the list there
// instead and returns false, which keeps the dialog open; empty text is refused without a message.
bool FileDialog::valid(Command c) {
  if (c != cmFileOpen && c != cmOK) return Dialog::valid(c);
  std::string typed = trimmed(name_->data());
  if (typed.empty()) return false;
  std::string path = fileName();
  fs::path p(path);
  std::error_code ec;
  // A listed file may have '*' or '?' in its real name; it is then a file, not a pattern.
  const bool pattern = !list_->nameOf(typed) && hasWildcard(p.filename().string());
  if (pattern || fs::is_directory(p, ec)) {
    std::string folder = pattern ? p.parent_path().string() : path;
    std::string before = wildcard_;
    // Set before setFolder, which lists with it, and put back from before if the folder is
    // refused. It is kept in code page 437 because readFolder matches names in that form.
    wildcard_ = pattern ? codepage::utf8ToCp437(p.filename().string()) : wildcard_;
    // Only the last part of the path may hold wildcards.
    if (hasWildcard(folder) || !setFolder(folder)) {
      wildcard_ = before;
      if (Application* a = app())
        messageBox(*a, "Invalid folder " + codepage::utf8ToCp437(folder), MessageKind::Error);
    }
    name_->select();
    return false;
  }
  // Only accepted names enter the history, as typed and without the folder.
  if (Application* a = app()) a->history().add(historyId_, typed);
  return true;
}

}  // namespace tui
