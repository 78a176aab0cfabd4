// Pictures in tests: where two differ, and golden PNG files.
//
// A golden is written only when the test runs with RACOD_UPDATE_GOLDENS=1
// (scripts/update-e2e-goldens.sh runs every test that has goldens that way);
// otherwise a missing or different golden fails the test. After updating,
// look at every changed picture before committing it.
#pragma once

#include <filesystem>
#include <string>

#include "host/video_output.h"

namespace testing_support {

// Where two pictures first differ; empty when they are the same.
std::string FirstDifference(const host::Frame& got, const host::Frame& want);

// Whether this run rewrites goldens instead of comparing with them.
bool UpdatingGoldens();

// Compares a picture with the golden PNG `golden` pixel for pixel, or writes
// the golden when updating (a golden showing the same picture is left as it
// is); returns what is wrong, empty when all is well.
// A picture that differs is also written beside the golden's name in the
// working folder as NAME.actual.png, for a look.
std::string CheckGolden(const host::Frame& got, const std::filesystem::path& golden);
// The same for a picture file a program wrote.
std::string CheckGoldenFile(const std::filesystem::path& picture,
                            const std::filesystem::path& golden);

}  // namespace testing_support
