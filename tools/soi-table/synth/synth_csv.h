#pragma once

#include <cstddef>
#include <vector>

#include "synth/synth_columns.h"
#include "synth/synth_places.h"
#include "synth/synth_value_model.h"
#include "output/whole_file.h"

// The stand-in CSV in the published layout, written whole or not at all.
struct CsvWriter {
    WholeFileWriter file;
    std::vector<char> buffer = std::vector<char>(std::size_t(1) << 22);
    std::size_t used = 0;
    bool failed = false;
};

bool beginCsv(CsvWriter& out, const char* path);
void putHeader(CsvWriter& out, const YearPlan& plan);
void putRow(CsvWriter& out, const SynthState& state, const Cell& cell);
// False after a message on stderr when any write failed.
bool finishCsv(CsvWriter& out);
