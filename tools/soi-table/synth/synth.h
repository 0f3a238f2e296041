#pragma once

// Writes a full-size stand-in for the published ZIP-code CSV of `year`
// (2022 or 2023) to outCsvPath. Returns the process exit status: 0 on
// success, 1 after a message on stderr. The output is the same on every run.
int runSynth(int year, const char* outCsvPath);
