# Built by the title compiler (see tools/tessaline-tool/TitleCompiler.h).
