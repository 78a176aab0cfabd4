/*
 * Keeps the hierarchy of worksheet names in a buffer carved from a host arena block, together with
 * one shared state record. StartHierarchy must come first, because until then the segment is 0 and
 * the buffer is empty. PushName writes the next name after the current one and moves
 * CurrentNameOffset onto it. ParentNameOffset walks back over zero bytes to find the level above,
 * and the caller moves the offset there. CurrentName and NameLength read up to the zero byte, and
 * AbsoluteName prefixes the home directory to relative names for the file calls.
 */
#include "sheets/hierarchy.h"

#include <algorithm>
#include <cstring>

#include "host/memory_arena.h"
#include "ui/messages.h"

namespace sheets {
namespace {

HierarchyState g_hierarchy;

// The length of the name starting at `offset`, up to its zero byte.
std::uint32_t NameLength(std::uint32_t offset) {
  const std::span<const std::uint8_t> buffer = HierarchyBuffer();
  std::uint32_t end = offset;
  while (end < buffer.size() && buffer[end] != 0) ++end;
  return end - offset;
}

}  // namespace

HierarchyState& Hierarchy() { return g_hierarchy; }

void StartHierarchy(std::uint16_t segment, std::uint32_t capacity_bytes,
                    std::string_view home_directory) {
  g_hierarchy = HierarchyState{};
  g_hierarchy.segment = segment;
  g_hierarchy.HierarchyCapacity = capacity_bytes;
  g_hierarchy.HomeDirectory = home_directory;
  // A zero first byte makes the root level unnamed.
  if (!HierarchyBuffer().empty()) HierarchyBuffer()[0] = 0;
}

std::span<std::uint8_t> HierarchyBuffer() {
  // Segment 0 means no block was given, and the buffer is empty.
  if (g_hierarchy.segment == 0) return {};
  return host::ArenaBlock(g_hierarchy.segment).first(g_hierarchy.HierarchyCapacity);
}

bool PushName(std::string_view name) {
  const std::uint32_t current = g_hierarchy.CurrentNameOffset;
  const std::uint32_t current_length = NameLength(current);
  // An empty current name is overwritten in place; otherwise the new name goes after the current
  // one's zero byte, e.g. current "TOP" at 0 gives slot 4.
  const std::uint32_t slot = current_length == 0 ? current : current + current_length + 1;
  // The name and its zero byte must end before the last byte of the capacity; a push that fails
  // this changes nothing.
  if (slot + name.size() + 1 >= g_hierarchy.HierarchyCapacity) {
    ui::ShowError(kNestingFullMessage);
    return false;
  }
  const std::span<std::uint8_t> buffer = HierarchyBuffer();
  g_hierarchy.CurrentNameOffset = slot;
  std::copy(name.begin(), name.end(), buffer.begin() + slot);
  buffer[slot + name.size()] = 0;
  return true;
}

std::string CurrentName() {
  const std::uint32_t offset = g_hierarchy.CurrentNameOffset;
  const std::uint32_t length = NameLength(offset);
  if (length == 0) return {};
  return {reinterpret_cast<const char*>(HierarchyBuffer().data()) + offset, length};
}

void ClearCurrentName() {
  if (g_hierarchy.CurrentNameOffset < HierarchyBuffer().size()) {
    HierarchyBuffer()[g_hierarchy.CurrentNameOffset] = 0;
  }
}

std::uint32_t ParentNameOffset() {
  const std::span<const std::uint8_t> buffer = HierarchyBuffer();
  std::uint32_t offset = g_hierarchy.CurrentNameOffset;
  if (offset == 0) return 0;
  // Back over the parent's zero byte, then to the start of its name.
  --offset;
  while (offset > 0 && buffer[offset - 1] != 0) --offset;
  return offset;
}

std::string AbsoluteName(std::string_view name) {
  // A name starting with a backslash, or with a drive letter and colon, is used as given.
  const bool absolute = name.starts_with('\\') || (name.size() >= 2 && name[1] == ':');
  if (absolute || g_hierarchy.HomeDirectory.empty()) return std::string(name);
  return g_hierarchy.HomeDirectory + std::string(name);
}

}  // namespace sheets
