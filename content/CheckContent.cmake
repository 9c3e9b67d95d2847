# Run by the content check (see tools/tessaline-tool/ContentCheck.h).
