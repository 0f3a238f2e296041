#pragma once

#include <vector>

// A value axis that runs from `low` to `high` with gridlines at a round
// step, zero among them, drawn over `length` pixels. The end of the side of
// zero that the bars reach further on is a gridline; the other end is round
// on a finer step, so that a small loss beside large gains does not stretch
// the axis a whole gridline step or more below zero.
struct ValueAxis {
    double low;    // a multiple of endStep (of step where losses lead), never above zero
    double high;   // a multiple of step (of endStep where losses lead), never below zero
    double step;
    double endStep;   // a tenth of step, no finer than the values' last decimal
    double length;
    bool gainsLead;   // the bars reach at least as far above zero as below it

    // The values of the side of zero that the bars reach less far on are
    // written from zero into the other side, where there is room, rather
    // than beyond their short bars' ends, which would stretch the axis far
    // past them: a loss of $5 M beside gains of $137 M.
    bool writtenFromZero(double value) const { return gainsLead ? value < 0 : value >= 0; }

    double pixelsPerUnit() const { return length / (high - low); }
    // How far a value lies from the axis' low end, in pixels.
    double offset(double value) const { return (value - low) * pixelsPerUnit(); }
};

// The step of about `intervals` gridlines over a span: 1, 2, 2.5 or 5 times a
// power of ten, never finer than the values' last decimal.
double roundStep(double span, int intervals, int decimals);

// The bars an axis must hold: their values' range, and the room that the
// values written beside them take, in pixels along the axis, on the side of
// zero where each points (a zero bar's value is written above it).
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

// The gridline values from low to high: the multiples of step between them.
std::vector<double> axisTicks(const ValueAxis& axis);
