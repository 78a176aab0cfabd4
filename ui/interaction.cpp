/*
 * Keeps the single UiContext behind accessors; Services falls back to a default-built
 * ProgramServices while none is set.
 */
#include "ui/interaction.h"

namespace ui {

UiContext& UiState() {
  static UiContext context;
  return context;
}

Interaction& Ui() { return UiState().interaction; }

void ResetInteraction(const InteractionProfile& profile) {
  // The reset also drops the services pointer, so SetServices must follow it.
  UiState() = UiContext{};
  Ui().profile = profile;
}

ProgramServices& Services() {
  static ProgramServices nothing;
  ProgramServices* services = UiState().services;
  return services != nullptr ? *services : nothing;
}

void SetServices(ProgramServices* services) { UiState().services = services; }

}  // namespace ui
