"""Line glyphs of the program's icon set, drawn on a 24 x 24 grid.

Each glyph is a list of SVG elements whose strokes and fills say
`currentColor`; `glyph` paints them in the colour asked for, so one drawing
serves every skin and size.
"""
import math


def _gear_path(cx=12.0, cy=12.0, outer=9.0, inner=7.0, teeth=8):
    points = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        for da, r in ((-0.30, inner), (-0.17, outer), (0.17, outer), (0.30, inner)):
            points.append((cx + r * math.cos(a + da * step * 1.6), cy + r * math.sin(a + da * step * 1.6)))
    d = "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in points) + " Z"
    return d


HANDSET = ("M6.6 3.2 h2.6 a1 1 0 0 1 .95 .68 l1.3 3.9 a1 1 0 0 1 -.3 1.07 l-1.9 1.6 "
           "a12.5 12.5 0 0 0 5.2 5.2 l1.6 -1.9 a1 1 0 0 1 1.07 -.3 l3.9 1.3 a1 1 0 0 1 .68 .95 "
           "v2.6 a2 2 0 0 1 -2.1 2 A17 17 0 0 1 4.6 5.3 a2 2 0 0 1 2 -2.1 z")

GLYPHS = {
    "envelope": [
        '<rect x="3" y="5.5" width="18" height="13" rx="2.2" fill="none" stroke="currentColor"/>',
        '<path d="M3.8 7 L12 13 L20.2 7" fill="none" stroke="currentColor"/>',
    ],
    "sms_send": [
        '<path d="M20.5 3.5 L3.5 10.2 L10.2 13.8 L13.8 20.5 Z" fill="none" stroke="currentColor"/>',
        '<path d="M20.5 3.5 L10.2 13.8" fill="none" stroke="currentColor"/>',
    ],
    "sms_read": [
        '<path d="M5 4.5 h14 a2 2 0 0 1 2 2 v9 a2 2 0 0 1 -2 2 h-7.5 l-4.5 3.5 v-3.5 h-2 '
        'a2 2 0 0 1 -2 -2 v-9 a2 2 0 0 1 2 -2 z" fill="none" stroke="currentColor"/>',
        '<path d="M7.5 9 h9 M7.5 13 h6" fill="none" stroke="currentColor"/>',
    ],
    "call": [f'<path d="{HANDSET}" fill="none" stroke="currentColor"/>'],
    "ringing": [
        f'<path d="{HANDSET}" fill="none" stroke="currentColor"/>',
        '<path d="M14.5 3.2 a6.5 6.5 0 0 1 6.3 6.3 M14.5 6.8 a3 3 0 0 1 2.7 2.7" fill="none" stroke="currentColor"/>',
    ],
    "answer": [f'<path d="{HANDSET}" fill="currentColor" stroke="currentColor" stroke-width="0.6"/>'],
    "hangup": [f'<path d="{HANDSET}" fill="currentColor" stroke="currentColor" stroke-width="0.6" '
               'transform="rotate(135 12 12) translate(0 1.2)"/>'],
    "net": [
        '<circle cx="12" cy="12" r="9" fill="none" stroke="currentColor"/>',
        '<ellipse cx="12" cy="12" rx="3.8" ry="9" fill="none" stroke="currentColor"/>',
        '<path d="M3.2 12 h17.6 M4.8 7.5 h14.4 M4.8 16.5 h14.4" fill="none" stroke="currentColor"/>',
    ],
    "book": [
        '<rect x="5.5" y="3" width="14" height="18" rx="2" fill="none" stroke="currentColor"/>',
        '<circle cx="12.5" cy="10" r="2.6" fill="none" stroke="currentColor"/>',
        '<path d="M8.6 17 a3.9 3.9 0 0 1 7.8 0" fill="none" stroke="currentColor"/>',
        '<path d="M3.5 7 h3.2 M3.5 12 h3.2 M3.5 17 h3.2" fill="none" stroke="currentColor"/>',
    ],
    "history": [
        '<path d="M4.2 12 a8 8 0 1 0 2.4 -5.7" fill="none" stroke="currentColor"/>',
        '<path d="M4 3.8 v3.6 h3.6" fill="none" stroke="currentColor"/>',
        '<path d="M12 7.8 V12 l2.9 2" fill="none" stroke="currentColor"/>',
    ],
    "settings": [
        f'<path d="{_gear_path()}" fill="none" stroke="currentColor" stroke-linejoin="round"/>',
        '<circle cx="12" cy="12" r="3" fill="none" stroke="currentColor"/>',
    ],
    "help": [
        '<circle cx="12" cy="12" r="9" fill="none" stroke="currentColor"/>',
        '<path d="M9.4 9.4 a2.7 2.7 0 1 1 3.9 2.4 c-.8 .4 -1.3 1 -1.3 1.9 v.6" fill="none" stroke="currentColor"/>',
        '<circle cx="12" cy="17" r="1.1" fill="currentColor" stroke="none"/>',
    ],
    "vol_up": [
        '<path d="M4 9.5 h3.2 l4.6 -4 v13 l-4.6 -4 h-3.2 z" fill="none" stroke="currentColor"/>',
        '<path d="M15.5 12 h5.5 M18.25 9.25 v5.5" fill="none" stroke="currentColor"/>',
    ],
    "vol_down": [
        '<path d="M4 9.5 h3.2 l4.6 -4 v13 l-4.6 -4 h-3.2 z" fill="none" stroke="currentColor"/>',
        '<path d="M15.5 12 h5.5" fill="none" stroke="currentColor"/>',
    ],
    "home": [
        '<path d="M3.5 11.2 L12 4 L20.5 11.2" fill="none" stroke="currentColor"/>',
        '<path d="M6 9.4 V20 h4.4 v-5.2 h3.2 V20 H18 V9.4" fill="none" stroke="currentColor"/>',
    ],
    "back": [
        '<path d="M8.5 5.5 L3.8 10.2 L8.5 14.9" fill="none" stroke="currentColor"/>',
        '<path d="M4.2 10.2 h10.3 a5 5 0 0 1 0 10 H10" fill="none" stroke="currentColor"/>',
    ],
    "minimise": ['<path d="M6 12.5 h12" fill="none" stroke="currentColor"/>'],
    "close": ['<path d="M7 7 L17 17 M17 7 L7 17" fill="none" stroke="currentColor"/>'],
    "antenna": [
        '<path d="M12 9 V21" fill="none" stroke="currentColor"/>',
        '<path d="M5.5 3 L12 9.5 L18.5 3 Z" fill="none" stroke="currentColor" stroke-linejoin="round"/>',
    ],
    "connect": [
        '<path d="M8 20 V4.5 M4.5 8 L8 4.5 L11.5 8" fill="none" stroke="currentColor"/>',
        '<path d="M16 4 V19.5 M12.5 16 L16 19.5 L19.5 16" fill="none" stroke="currentColor"/>',
    ],
    "card": [
        '<path d="M7 2.8 h7.4 l4.1 4.1 v13.3 a1 1 0 0 1 -1 1 H7 a1.2 1.2 0 0 1 -1.2 -1.2 V4 '
        'a1.2 1.2 0 0 1 1.2 -1.2 z" fill="none" stroke="currentColor"/>',
        '<rect x="8.8" y="10.5" width="6.4" height="7" rx="1.2" fill="none" stroke="currentColor"/>',
        '<path d="M8.8 14 h6.4 M12 10.5 v7" fill="none" stroke="currentColor" stroke-width="1"/>',
    ],
    "check": ['<path d="M4.5 12.5 L9.5 17.5 L19.5 6.5" fill="none" stroke="currentColor"/>'],
    "exit": [
        '<path d="M14 4 H6.5 a1.5 1.5 0 0 0 -1.5 1.5 v13 a1.5 1.5 0 0 0 1.5 1.5 H14" fill="none" stroke="currentColor"/>',
        '<path d="M10 12 h10.5 M17 8.5 L20.5 12 L17 15.5" fill="none" stroke="currentColor"/>',
    ],
}


def glyph(name, color, size=24, stroke=1.8, x=0.0, y=0.0):
    """The glyph as a <g> placed at (x, y) and scaled to `size`."""
    scale = size / 24.0
    body = "".join(GLYPHS[name]).replace("currentColor", color)
    return (f'<g transform="translate({x:.2f} {y:.2f}) scale({scale:.4f})" '
            f'stroke-width="{stroke}" stroke-linecap="round" stroke-linejoin="round">{body}</g>')
