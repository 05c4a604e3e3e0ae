// Temporary empty definitions of form members that other parts of the program
// implement. Each owner deletes its lines here when the real one lands.
#include "shell/MForm.h"

namespace selvira {

// Pictures (H2).
void TMForm::LoadArchives() {}

// Shell (H6).
void TMForm::CreateMenuBackground() {}
void TMForm::ShowMainMenu(int32_t, int32_t, bool) {}
void TMForm::MainMenuFrame(int32_t) {}
void TMForm::OptionsFrame(int32_t) {}
void TMForm::HighScoresFrame(int32_t) {}
void TMForm::HelpFrame(int32_t) {}
void TMForm::DialogFrame(int32_t) {}
void TMForm::DrawOptions() {}
void TMForm::ShowDialog(uint8_t) {}
void TMForm::FormKeyDown(int, uint8_t) {}
void TMForm::FormKeyUp(int, uint8_t) {}
void TMForm::FormKeyPress(char) {}
void TMForm::MDXDrawMouseDown(TMouseButton, uint8_t, int32_t, int32_t) {}
void TMForm::MDXDrawMouseMove(uint8_t, int32_t, int32_t) {}
void TMForm::MDXDrawMouseUp(TMouseButton, uint8_t, int32_t, int32_t) {}
void TMForm::MDXDrawClick() {}


}  // namespace selvira
