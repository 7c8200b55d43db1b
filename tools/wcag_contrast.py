#!/usr/bin/env python3
"""WCAG 2 contrast ratios of the crowd labels against the default floor (colours as in
src/crowd/crowd_feedback.h and the renderer's ground). Pills are composited over the floor."""


def linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
    return (hi + 0.05) / (lo + 0.05)


def over(rgb, alpha, under):
    return tuple(alpha * c + (1 - alpha) * u for c, u in zip(rgb, under))


FLOOR = (0.93, 0.94, 0.90)
rows = [
    ("power text on the floor", (0.07, 0.08, 0.12), FLOOR),
    ("power text on its pill", (0.07, 0.08, 0.12), over((1, 1, 1), 0.92, FLOOR)),
    ("gain text on its pill", (0.05, 0.45, 0.15), over((0.9, 1, 0.9), 0.9, FLOOR)),
    ("name tag text on its pill", (1, 1, 1), over((0.08, 0.1, 0.16), 0.72, FLOOR)),
    ("old white power text on the floor", (1, 1, 1), FLOOR),
]
for name, text, back in rows:
    print(f"{name}: {ratio(text, back):.2f}")
