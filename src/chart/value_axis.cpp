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
    const bool gainsLead = high >= -low;
    // A label cannot take more than a third of the axis at either end, or a
    // very long one would leave the bars no room at all. The lesser side's
    // labels need no room beyond its end, but room from zero on the other.
    const double fromZero = std::min(gainsLead ? bars.roomBelow : bars.roomAbove, length / 3);
    const double roomAbove = gainsLead ? std::min(bars.roomAbove, length / 3) : 0;
    const double roomBelow = gainsLead ? 0 : std::min(bars.roomBelow, length / 3);
    const double step = roundStep((high - low) * length / (length - roomAbove - roomBelow), gridIntervals, decimals);
    const double endStep = std::max(step / 10, std::pow(10.0, -decimals));
    // The leading side ends on a gridline, the other a round step past its
    // bars.
    const double stepAbove = gainsLead ? step : endStep;
    const double stepBelow = gainsLead ? endStep : step;
    ValueAxis axis{std::floor(low / stepBelow + stepSlack) * stepBelow,
                   std::ceil(high / stepAbove - stepSlack) * stepAbove, step, endStep, length, gainsLead};
    // Each step added at one end shrinks the scale, so the ends are widened
    // until the longest bars leave their labels the room they need.
    const auto shortAbove = [&] {
        return (axis.high - high) * axis.pixelsPerUnit() < roomAbove ||
               (gainsLead && axis.high * axis.pixelsPerUnit() < fromZero);
    };
    const auto shortBelow = [&] {
        return (low - axis.low) * axis.pixelsPerUnit() < roomBelow ||
               (!gainsLead && -axis.low * axis.pixelsPerUnit() < fromZero);
    };
    while (shortAbove() || shortBelow()) {
        if (shortAbove()) axis.high += stepAbove;
        if (shortBelow()) axis.low -= stepBelow;
    }
    return axis;
}

std::vector<double> axisTicks(const ValueAxis& axis) {
    std::vector<double> ticks;
    const long first = long(std::ceil(axis.low / axis.step - stepSlack));
    const long last = long(std::floor(axis.high / axis.step + stepSlack));
    for (long k = first; k <= last; ++k) ticks.push_back(double(k) * axis.step);
    return ticks;
}
