// DOS file names on a host file system.
//
// A program names files the DOS way ("RACOD\AMP.SCH", "C:\LIB\DEVICE.LIB").
// The host maps such a name onto a path: "\" becomes "/", a drive prefix is
// dropped, letters are upper-cased as DOS does, and every component is matched
// case-insensitively against what exists, so a file created by a user as
// "amp.sch" is found as "AMP.SCH". Components that do not exist keep the
// upper-cased spelling, which is the name new files get.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Upper-cases a to z in place, leaving every other byte as it is.
void UpperCaseDosName(std::string& name);

// Turns a DOS name into a host path below `base_directory` (the working
// directory when empty). A name starting with "\" stays relative to the base:
// the host's root is never reached through a DOS name.
std::string MapDosName(std::string_view dos_name, const std::string& base_directory = {});

}  // namespace host
