#pragma once

#include <string>

#include "analysis_output.h"

// A ranking as a chart: a horizontal bar for each ranked place, in the
// ranking's order, each labelled with its rank, its place and its value.
std::string rankingChartSvg(const Ranking& ranking, const RankedQuestion& question);

// The state totals of a ranking as a tile map of the states, each square
// coloured by the class of its value.
std::string stateMapSvg(const Ranking& ranking, const RankedQuestion& question);
