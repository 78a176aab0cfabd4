// Parsmith, the part library editor.
#include "parsmith/library_editor_start.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  static shell::ProgramProfile profile = shell::kParsmithProfile;
  profile.editor_setup = parsmith::SetUpLibraryEditor;
  profile.editor_begin = parsmith::BeginLibraryEditor;
  // The library is read (or asked for) first; reading redraws the screen.
  profile.redraws_at_start = false;
  shell::RunProgram(profile, argc, argv);
}
