#include "framework/Surface.h"
