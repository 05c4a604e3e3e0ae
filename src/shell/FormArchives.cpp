// Start-up loading of the two picture archives. Paths are relative to the
// working directory, which is the game folder.
#include "shell/MForm.h"

namespace selvira {

void TMForm::LoadArchives() {
  MDXImageList1.LoadArchive("Data/Res/Res1.dxg");
  MDXImageList2.LoadArchive("Data/Res/Res2.dxg");
}

}  // namespace selvira
