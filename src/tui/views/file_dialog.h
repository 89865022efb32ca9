#pragma once
// The file dialog: a name line with its input history, a list of the files in the folder
// shown that match a wildcard (with the sub-folders and "../" for the parent, each with a
// trailing "/"), and the buttons the options ask for beside Cancel. Choosing a folder, or
// typing a folder or a wildcard and pressing Open, moves there instead of ending the dialog.
// The dialog reads folders through a listing the program gives it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tui/views/dialog.h"
#include "tui/views/list_box.h"

namespace tui {

class InputLine;
class StaticText;

enum FileDialogOption : std::uint16_t {
  fdOKButton = 1,    // an "O~K~" button giving cmOK
  fdOpenButton = 2,  // an "~O~pen" button giving cmFileOpen (the default button)
};

// An entry of a folder and what it is, links followed: a folder, a regular file, or anything
// else (also an entry that could not be looked at).
struct FolderEntry {
  enum class Kind { Folder, File, Other };
  std::string name;
  Kind kind = Kind::Other;
};

// Lists the entries of `folder` but "." and "..", in any order. False when the folder cannot be
// read or its listing fails part way (`entries` then holds what was read).
using FolderLister =
    std::function<bool(const std::string& folder, std::vector<FolderEntry>& entries)>;

// The files and folders of the folder shown, as the file dialog lists them.
class FileList : public ListBox {
 public:
  // Reads folders through `lister`.
  FileList(const Rect& bounds, ScrollBar* vbar, FolderLister lister);

  // Reads `folder` (ending in "/"): the regular files whose names match `wildcard` (case
  // ignored), sorted, then "../" (except at "/") and the sub-folders with a trailing "/".
  // Names starting with "." are left out. False when the folder cannot be read (the list is
  // then empty but for "../").
  bool readFolder(const std::string& folder, const std::string& wildcard);
  // The entries as the list shows them: the names in code page 437 ("?" for what it cannot
  // show), as the user reads and types them.
  const std::vector<std::string>& entries() const { return entries_; }
  // The focused entry as shown, or "" when none.
  std::string focusedEntry() const;
  // The file system's name of the entry shown as `shown`; nothing when no entry shows so.
  std::optional<std::string> nameOf(std::string_view shown) const;

  // Taking the focus counts as a move onto the focused entry: cmListItemFocused is broadcast
  // to the owner, so the dialog's name line follows the list as soon as the list has the focus.
  void setState(std::uint16_t flags, bool enable) override;

 private:
  FolderLister lister_;
  std::vector<std::string> entries_;
  // The same entries as the file system names them (UTF-8), in the same order.
  std::vector<std::string> names_;
};

// Whether `name` matches `wildcard` ("*" any run of characters, "?" any one), case ignored.
bool MatchesWildcard(std::string_view name, std::string_view wildcard);

class FileDialog : public Dialog {
 public:
  // A dialog of 49 x 20, centred, its folder the current working directory. `inputLabel`
  // names the name line; `buttons` holds the fd*Button bits; `historyId` picks the
  // application's history list for it; `lister` reads the folders it shows.
  FileDialog(std::string wildcard, std::string_view title, std::string inputLabel,
             std::uint16_t buttons, int historyId, FolderLister lister);

  // The folder shown, with a trailing "/", as the file system names it.
  const std::string& folder() const { return folder_; }
  const std::string& wildcard() const { return wildcard_; }
  // Shows `folder`, named as the file system names it (relative names are taken from the
  // folder shown); the name line then holds the wildcard. False, with nothing changed, when it
  // is not a readable folder.
  bool setFolder(const std::string& folder);

  // The full path, as the file system names it, that the name typed expands to: taken from the
  // folder shown unless it starts with "/", with "." and ".." resolved. The name line holds
  // code page 437: a name as the list shows it is the entry's own file name; any other is
  // turned into UTF-8. When no file has that exact name but one file in its folder shows it in
  // another case, that file's name is used.
  std::string fileName() const;
  InputLine* nameLine() const { return name_; }
  FileList* fileList() const { return list_; }

  // Open and the list's double click end the dialog (cmFileOpen, cmOK) for the validity
  // query to decide; the list's focus shows the focused entry in the name line.
  void handleEvent(Event& e) override;
  // For Open and OK: a name with a wildcard, or naming a folder, moves there and answers
  // false; an empty name answers false; any other name is kept in the history and answers
  // true. Other commands are answered as a dialog does.
  bool valid(Command c) override;

 private:
  void showFolderLine();

  FolderLister lister_;
  std::string wildcard_;
  std::string folder_;
  int historyId_;
  InputLine* name_ = nullptr;
  FileList* list_ = nullptr;
  StaticText* info_ = nullptr;
};

}  // namespace tui
