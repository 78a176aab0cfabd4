#include "shell/program.h"

namespace shell {

const ProgramProfile kTreskProfile = {
    ProgramKind::kTresk,
    "Tresk Schematic Editor  Version 1.00",
    5684,
    "Racod\\RacodKMW.MAC",
};

const ProgramProfile kParsmithProfile = {
    ProgramKind::kParsmith,
    "Parsmith Part Library Editor  Version 1.00",
    6070,
    "Racod\\RacodLIB.MAC",
};

ShellState& Shell() {
  static ShellState state;
  return state;
}

void ResetShell(const ProgramProfile& profile) {
  Shell() = ShellState{};
  Shell().profile = &profile;
}

}  // namespace shell
