#pragma once

// How common each published item is and how large it runs, from the lowest
// AGI band to the highest. Values between are interpolated: shares linearly
// (a share that falls below zero means nobody in that band has the item, as
// with the earned income credit above its income limit), dollar averages
// geometrically, so that amounts per return grow from band to band.

struct ItemShape {
    const char* suffix;   // the five digits after "N" and "A"
    double shareLowest;   // fraction of returns with the item, band 1
    double shareHighest;  // the same, band 6
    double meanLowest;    // dollars per return with the item, band 1
    double meanHighest;   // the same, band 6
    bool netOfLosses;     // the amount may be negative (a net loss)
};

inline constexpr ItemShape itemShapes[] = {
    {"00200", 0.64, 0.82, 13000, 270000, false},
    {"00300", 0.12, 0.85, 300, 25000, false},
    {"00400", 0.01, 0.35, 2000, 60000, false},
    {"00600", 0.08, 0.70, 1500, 40000, false},
    {"00650", 0.07, 0.68, 1000, 30000, false},
    {"00700", 0.005, 0.25, 500, 6000, false},
    {"00900", 0.15, 0.25, 6000, 90000, true},
    {"01000", 0.08, 0.70, 1000, 140000, true},
    {"01400", 0.05, 0.20, 8000, 90000, false},
    {"01700", 0.12, 0.28, 12000, 60000, false},
    {"02300", 0.02, 0.01, 4000, 12000, false},
    {"02500", 0.10, 0.20, 6000, 40000, false},
    {"26270", 0.01, 0.35, 4000, 200000, true},
    {"25870", 0.03, 0.22, 3000, 60000, true},
    {"02900", 0.10, 0.45, 1500, 20000, false},
    {"03220", 0.005, 0.03, 150, 500, false},
    {"03300", 0.001, 0.10, 4000, 40000, false},
    {"03270", 0.01, 0.10, 3000, 14000, false},
    {"03150", 0.005, 0.06, 2500, 7000, false},
    {"03210", 0.05, 0.01, 600, 1500, false},
    {"04450", 0.98, 0.35, 12000, 30000, false},
    {"04100", 0.97, 0.34, 11500, 28000, false},
    {"04200", 0.15, 0.08, 1500, 3500, false},
    {"04470", 0.02, 0.65, 22000, 120000, false},
    {"17000", 0.01, 0.01, 9000, 40000, false},
    {"18425", 0.01, 0.55, 1200, 50000, false},
    {"18450", 0.005, 0.08, 700, 5000, false},
    {"18500", 0.015, 0.60, 3500, 18000, false},
    {"18800", 0.003, 0.10, 250, 1500, false},
    {"18460", 0.02, 0.64, 4000, 9900, false},
    {"18300", 0.02, 0.65, 4300, 10000, false},
    {"19300", 0.01, 0.40, 6000, 20000, false},
    {"19500", 0.0003, 0.002, 5000, 20000, false},
    {"19530", 0.0005, 0.01, 1500, 5000, false},
    {"19570", 0.0005, 0.08, 2000, 60000, false},
    {"19700", 0.015, 0.58, 2500, 60000, false},
    {"20950", 0.001, 0.02, 5000, 60000, false},
    {"04475", 0.04, 0.40, 800, 40000, false},
    {"04800", 0.45, 0.999, 0, 0, false},
    {"05800", 0.45, 0.999, 600, 140000, false},
    {"09600", 0.0001, 0.03, 2000, 25000, false},
    {"05780", 0.03, 0.005, 800, 3000, false},
    {"07100", 0.10, 0.25, 900, 8000, false},
    {"07300", 0.005, 0.55, 50, 6000, false},
    {"07180", 0.005, 0.03, 300, 900, false},
    {"07230", 0.005, 0.01, 600, 2000, false},
    {"07240", 0.05, -0.02, 150, 900, false},
    {"07225", 0.03, 0.05, 1000, 2500, false},
    {"07260", 0.001, 0.03, 1500, 6000, false},
    {"07262", 0.001, 0.03, 2000, 8000, false},
    {"07265", 0.001, 0.02, 500, 1300, false},
    {"09400", 0.14, 0.22, 1500, 20000, false},
    {"85770", 0.04, 0.005, 3000, 8000, false},
    {"85775", 0.04, 0.005, 3000, 8000, false},
    {"10600", 0.90, 0.999, 1800, 170000, false},
    {"59660", 0.30, -0.30, 2500, 5000, false},
    {"59661", 0.10, -0.10, 400, 800, false},
    {"59662", 0.09, -0.10, 2500, 5000, false},
    {"59663", 0.07, -0.10, 4500, 9000, false},
    {"59664", 0.04, -0.10, 5500, 11000, false},
    {"59720", 0.27, -0.30, 2300, 4600, false},
    {"11070", 0.15, -0.20, 1500, 3000, false},
    {"10960", 0.02, 0.005, 800, 1500, false},
    {"11560", 0.03, 0.003, 3000, 7000, false},
    {"06500", 0.40, 0.998, 600, 130000, false},
    {"10300", 0.50, 0.999, 900, 150000, false},
    {"85530", 0.0, 0.45, 300, 6000, false},
    {"85300", 0.0, 0.35, 1000, 40000, false},
    {"11901", 0.15, 0.50, 900, 70000, false},
    {"11900", 0.85, 0.45, 2000, 25000, false},
    {"11902", 0.84, 0.40, 2000, 15000, false},
    {"12000", 0.005, 0.08, 1500, 40000, false},
};
// Taxable income follows AGI rather than a mean of its own (its shape's
// dollar figures are unused): the share of AGI left after deductions.
inline constexpr double taxableShareLowest = 0.30;
inline constexpr double taxableShareHighest = 0.85;

inline constexpr int itemShapeCount = int(sizeof itemShapes / sizeof itemShapes[0]);

// Counts that are a share of the returns and carry no amount of their own.
struct CountShape {
    const char* code;
    double shareLowest;
    double shareHighest;
};

inline constexpr CountShape countShapes[] = {
    {"ELF", 0.88, 0.95},     {"CPREP", 0.03, 0.01},    {"PREP", 0.45, 0.70},
    {"DIR_DEP", 0.70, 0.40}, {"VRTCRIND", 0.015, 0.05}, {"TOTAL_VITA", 0.03, -0.01},
    {"VITA_EIC", 0.012, -0.01}, {"RAC", 0.04, 0.005},   {"ELDERLY", 0.28, 0.30},
    {"SCHF", 0.012, 0.02},
};
inline constexpr int countShapeCount = int(sizeof countShapes / sizeof countShapes[0]);
