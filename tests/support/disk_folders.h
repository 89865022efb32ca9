#pragma once
// The file dialog's folder listing for the framework's own tests: the folders on disk, read
// through the OS layer's listing as the program reads them.

#include "tui/views/file_dialog.h"

namespace qb::test {

tui::FolderLister DiskFolders();

}  // namespace qb::test
