// Start-up loading of the two picture archives, from the data root.
#include "shell/MForm.h"

namespace selvira {

void TMForm::LoadArchives() {
  MDXImageList1.LoadArchive(Paths.Data("Data/Res/Res1.dxg"));
  MDXImageList2.LoadArchive(Paths.Data("Data/Res/Res2.dxg"));
}

}  // namespace selvira
