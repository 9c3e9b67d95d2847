#include "ContentCheck.h"
