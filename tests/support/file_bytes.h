// Whole files as bytes: what tests compare byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testing_support
