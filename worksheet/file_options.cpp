/*
 * The worksheet file options live in one function-local static, made on first use.
 */
#include "worksheet/file_options.h"

namespace worksheet {

FileOptions& WorksheetFileOptions() {
  static FileOptions options;
  return options;
}

}  // namespace worksheet
