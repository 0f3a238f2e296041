#include "chart/value_axis.h"

#include <algorithm>
#include <cmath>

static constexpr int gridIntervals = 5;
// Rounding noise in a quotient of two steps, far below any step's size.
static constexpr double stepSlack = 1e-9;

double roundStep(double span, int intervals, int decimals) {
    const double finest = std::pow(10.0, -decimals);
    const double wanted = span / intervals;
    if (!(wanted > finest)) return finest;
    const int exponent = int(std::floor(std::log10(wanted)));
    const double power = std::pow(10.0, exponent);
    for (const double multiple : {1.0, 2.0, 2.5, 5.0}) {
        // 2.5 times 10^-decimals would write a digit the values do not have.
        if (multiple == 2.5 && exponent < 1 - decimals) continue;
        if (multiple * power >= wanted * (1 - stepSlack)) return multiple * power;
    }
    return 10 * power;
}

void BarExtent::include(double value, double labelLength) {
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    double& room = value < 0 ? roomBelow : roomAbove;
    room = std::max(room, labelLength);
}

ValueAxis valueAxis(BarExtent bars, double length, int decimals) {
    const double low = bars.lowest;
    const double high = bars.highest != low ? bars.highest : std::pow(10.0, -decimals);
    // A label cannot take more than a third of the axis at either end, or a
    // very long one would leave the bars no room at all.
    const double roomAbove = std::min(bars.roomAbove, length / 3);
    const double roomBelow = std::min(bars.roomBelow, length / 3);
    const double step = roundStep((high - low) * length / (length - roomAbove - roomBelow), gridIntervals, decimals);
    ValueAxis axis{std::floor(low / step + stepSlack) * step, std::ceil(high / step - stepSlack) * step, step, length};
    // Each step added at one end shrinks the scale, so the ends are widened
    // until the longest bars leave their labels the room they need.
    const auto shortAbove = [&] { return (axis.high - high) * axis.pixelsPerUnit() < roomAbove; };
    const auto shortBelow = [&] { return (low - axis.low) * axis.pixelsPerUnit() < roomBelow; };
    while (shortAbove() || shortBelow()) {
        if (shortAbove()) axis.high += step;
        if (shortBelow()) axis.low -= step;
    }
    return axis;
}

std::vector<double> axisTicks(const ValueAxis& axis) {
    std::vector<double> ticks;
    const long first = std::lround(axis.low / axis.step);
    const long last = std::lround(axis.high / axis.step);
    for (long k = first; k <= last; ++k) ticks.push_back(double(k) * axis.step);
    return ticks;
}
