// Helpers shared by the part library tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "partlib/part_library.h"

namespace partlib_test {

std::vector<std::uint8_t> ReadHostFile(const std::filesystem::path& path);
void WriteHostFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> GoldenFile(const std::string& name);

// Boots the emulated memory with the program holding 16 paragraphs, so the
// schematic editor's loader has the rest.
void BootSmallProgram();

// The bytes of an empty library, spelled out field by field.
std::vector<std::uint8_t> EmptyLibraryBytes();

}  // namespace partlib_test
