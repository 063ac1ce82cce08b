// What a file dialog is to show, as data: the windows turn it into the platform's dialog.
#pragma once

#include <string>

namespace quillon {

struct FileDialogSetup {
  std::string title;              // "Load XV-5080 Single Patch File", ...
  std::string filter;             // "Patch Bank (*.xbt)|*.xbt|": caption|pattern| pairs
  std::string defaultExtension;   // "xbt"
  std::string fileName;           // proposed file (its folder is the initial folder); may be empty
  bool mustExist = false;         // open dialogs: the chosen file must exist
  bool confirmOverwrite = false;  // save dialogs: an existing file is replaced only if confirmed
};

}  // namespace quillon
