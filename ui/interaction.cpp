#include "ui/interaction.h"

#include "ui/key_input.h"

namespace ui {

Interaction& Ui() {
  static Interaction interaction;
  return interaction;
}

void ResetInteraction(Program program) {
  Ui() = Interaction{};
  Ui().program = program;
  ForgetInputState();
  SetMacroPlayer(nullptr);
}

}  // namespace ui
