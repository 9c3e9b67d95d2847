#pragma once
// Compiles Markdown topics (content/help, content/jobs with the checklist) into titles.
