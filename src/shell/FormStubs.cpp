// Temporary empty definitions of form members that other parts of the program
// implement. Each owner deletes its lines here when the real one lands.
#include "shell/MForm.h"

namespace selvira {



}  // namespace selvira
