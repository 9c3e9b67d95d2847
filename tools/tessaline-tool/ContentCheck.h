#pragma once
// The content rules for the shipped checklist, job pages and help topics.
