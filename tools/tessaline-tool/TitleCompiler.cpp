#include "TitleCompiler.h"
