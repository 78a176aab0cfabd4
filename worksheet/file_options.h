// The Set option that worksheet writing reads.
#pragma once

namespace worksheet {

struct FileOptions {
  bool BackupFile = true;  // "Make Backup (.BAK) file?"
};

FileOptions& WorksheetFileOptions();

}  // namespace worksheet
