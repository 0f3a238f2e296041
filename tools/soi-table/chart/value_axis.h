#pragma once

#include <vector>

// A value axis that runs from `low` to `high` at a round step, with zero on
// it, drawn over `length` pixels.
struct ValueAxis {
    double low;    // a multiple of step, never above zero
    double high;   // a multiple of step, never below zero
    double step;
    double length;

    double pixelsPerUnit() const { return length / (high - low); }
    // How far a value lies from the axis' low end, in pixels.
    double offset(double value) const { return (value - low) * pixelsPerUnit(); }
};

// The step of about `intervals` gridlines over a span: 1, 2, 2.5 or 5 times a
// power of ten, never finer than the values' last decimal.
double roundStep(double span, int intervals, int decimals);

// The bars an axis must hold: their values' range, and the room that the
// values written beyond their ends take, in pixels along the axis, on the
// side of zero where each points (a zero bar's value is written above it).
struct BarExtent {
    double lowest = 0;
    double highest = 0;
    double roomAbove = 0;
    double roomBelow = 0;

    void include(double value, double labelLength);
};

// The axis for the bars over `length` pixels. Zero is always on it; bars
// that are all zero still get a step above it.
ValueAxis valueAxis(BarExtent bars, double length, int decimals);

// The gridline values from low to high.
std::vector<double> axisTicks(const ValueAxis& axis);
