// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Twips on a printer: the page layouts are worked out in twips and drawn in the device's own
// units, through the device's logical resolution.

namespace tessaline {

struct DeviceScale {
    double dpiX = 1440.0;
    double dpiY = 1440.0;

    double X(double twips) const { return twips * dpiX / 1440.0; }
    double Y(double twips) const { return twips * dpiY / 1440.0; }
    double TwipsX(double device) const { return device * 1440.0 / dpiX; }
    double TwipsY(double device) const { return device * 1440.0 / dpiY; }
};

} // namespace tessaline
