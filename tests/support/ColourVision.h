// How colours look to a player with a red-green colour-vision deficiency, and how far apart two colours are
// to the eye: the simulation of Machado, Oliveira and Fernandes (2009) at full severity on linear RGB, and
// the CIE 1976 colour difference in L*a*b* (D65). Colours are sRGB, 0..255 per channel.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace colourvision {

enum class Vision { Normal, Protanopia, Deuteranopia };

inline const char* name(Vision v) {
    return v == Vision::Normal ? "normal" : v == Vision::Protanopia ? "protanopia" : "deuteranopia";
}

inline float toLinear(float c255) {
    float c = c255 / 255.f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

inline float toGamma(float linear) {
    float c = std::clamp(linear, 0.f, 1.f);
    return 255.f * (c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f);
}

// The colour as seen with `v`.
inline platform::Vec3 simulate(platform::Vec3 srgb, Vision v) {
    if (v == Vision::Normal) return srgb;
    // Rows of the severity-1.0 matrices.
    static const float protan[3][3] = {{0.152286f, 1.052583f, -0.204868f},
                                       {0.114503f, 0.786281f, 0.099216f},
                                       {-0.003882f, -0.048116f, 1.051998f}};
    static const float deutan[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                       {0.280085f, 0.672501f, 0.047413f},
                                       {-0.011820f, 0.042940f, 0.968881f}};
    const float(&m)[3][3] = v == Vision::Protanopia ? protan : deutan;
    float lin[3] = {toLinear(srgb.x), toLinear(srgb.y), toLinear(srgb.z)};
    platform::Vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = toGamma(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2]);
    return out;
}

inline platform::Vec3 lab(platform::Vec3 srgb) {
    float r = toLinear(srgb.x), g = toLinear(srgb.y), b = toLinear(srgb.z);
    float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// CIE76 delta E between two sRGB colours as seen with `v`.
inline float deltaE(platform::Vec3 a, platform::Vec3 b, Vision v) {
    return glm::length(lab(simulate(a, v)) - lab(simulate(b, v)));
}

}  // namespace colourvision
