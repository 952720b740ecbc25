#!/usr/bin/env python3
"""Draws the program's own artwork: data/art (icons, splash, speed window)."""
import os

from glyphs import glyph
from svg import svg, write

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "data", "art")


def pc_card(label=""):
    """The card itself, 160 x 108 at the origin: body, contacts edge, RUIM chip and print."""
    text = (f'<text x="88" y="88" font-family="Noto Sans CJK SC" font-size="12" font-weight="700" '
            f'fill="#1450b3">{label}</text>') if label else ""
    return f"""
  <rect x="0" y="0" width="160" height="108" rx="12" fill="url(#card)"/>
  <path d="M0 78 h160 v18 a12 12 0 0 1 -12 12 h-136 a12 12 0 0 1 -12 -12 z" fill="#b8cbe6"/>
  <rect x="20" y="18" width="50" height="38" rx="6" fill="#f3b53b"/>
  <path d="M20 37 h50 M45 18 v38" stroke="#c98d16" stroke-width="3"/>
  <rect x="88" y="22" width="52" height="7" rx="3.5" fill="#8aa6cf"/>
  <rect x="88" y="38" width="36" height="7" rx="3.5" fill="#8aa6cf"/>
  {text}"""


def app_icon():
    return svg(256, 256, f"""
<defs>
  <linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#3b93f5"/><stop offset="1" stop-color="#1450b3"/>
  </linearGradient>
  <linearGradient id="card" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#dfe9f7"/>
  </linearGradient>
</defs>
<rect x="12" y="12" width="232" height="232" rx="52" fill="url(#bg)"/>
<path d="M12 110 C80 80 170 150 244 100 V64 A52 52 0 0 0 192 12 H64 A52 52 0 0 0 12 64 Z" fill="#ffffff" opacity="0.10"/>
<g transform="rotate(-12 128 150) translate(52 104) scale(0.95)">{pc_card()}</g>
<g fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round">
  <path d="M170 74 a30 30 0 0 1 30 30" opacity="0.95"/>
  <path d="M170 44 a60 60 0 0 1 60 60" opacity="0.6"/>
</g>
<circle cx="170" cy="104" r="10" fill="#ffffff"/>
""")


def app_icon_small():
    """The same picture for 16 to 32 pixels: fewer, bolder shapes on a 16 grid."""
    return svg(16, 16, """
<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#3b93f5"/><stop offset="1" stop-color="#1450b3"/></linearGradient></defs>
<rect x="0.5" y="0.5" width="15" height="15" rx="3.5" fill="url(#bg)"/>
<rect x="2" y="7" width="9.5" height="6.5" rx="1.2" fill="#ffffff"/>
<rect x="3.2" y="8.3" width="3.4" height="2.6" rx="0.5" fill="#f3b53b"/>
<path d="M10.2 2.6 a3.6 3.6 0 0 1 3.4 3.4" fill="none" stroke="#ffffff" stroke-width="1.5" stroke-linecap="round"/>
<circle cx="10.4" cy="5.8" r="1.1" fill="#ffffff"/>
""")


def splash():
    return svg(500, 300, f"""
<defs>
  <linearGradient id="bg" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#1b6fe0"/><stop offset="0.6" stop-color="#0f3f95"/><stop offset="1" stop-color="#0a2a66"/>
  </linearGradient>
  <radialGradient id="glow" cx="0.78" cy="0.3" r="0.55">
    <stop offset="0" stop-color="#7cc4ff" stop-opacity="0.55"/><stop offset="1" stop-color="#7cc4ff" stop-opacity="0"/>
  </radialGradient>
  <linearGradient id="card" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#d7e4f6"/>
  </linearGradient>
</defs>
<rect width="500" height="300" fill="url(#bg)"/>
<rect width="500" height="300" fill="url(#glow)"/>
<g fill="none" stroke="#ffffff" stroke-opacity="0.08" stroke-width="2">
  <circle cx="392" cy="92" r="60"/><circle cx="392" cy="92" r="100"/><circle cx="392" cy="92" r="140"/><circle cx="392" cy="92" r="180"/>
</g>
<g transform="translate(318 78) rotate(-10 80 42)">
  <rect x="0" y="0" width="160" height="108" rx="12" fill="#0a2a66" opacity="0.35" transform="translate(6 8)"/>
  {pc_card("NB-3150")}
</g>
<text x="40" y="118" font-family="Noto Sans CJK SC" font-size="40" font-weight="700" fill="#ffffff" letter-spacing="1">LUMO</text>
<text x="40" y="156" font-family="Noto Sans CJK SC" font-size="26" font-weight="300" fill="#ffffff">NB-3150</text>
<rect x="40" y="174" width="54" height="4" rx="2" fill="#f3b53b"/>
<text x="40" y="206" font-family="Noto Sans CJK SC" font-size="15" fill="#d6e6ff">CDMA2000 1X 无线数据卡管理程序</text>
<rect x="0" y="262" width="500" height="38" fill="#061c47" opacity="0.55"/>
<rect x="0" y="262" width="500" height="1" fill="#ffffff" opacity="0.15"/>
""")


def speed_back():
    grid = "".join(f'<path d="M20 {y} H102" stroke="#1f4e7a" stroke-width="1"/>' for y in (7, 16, 25, 34, 76, 85, 94, 103))
    return svg(110, 110, f"""
<rect width="110" height="110" rx="0" fill="#0b1a2b"/>
<rect x="1" y="1" width="108" height="108" fill="none" stroke="#2a5a8a" stroke-width="1"/>
<rect x="18" y="5" width="86" height="40" fill="#0f2438"/>
<rect x="18" y="65" width="86" height="40" fill="#0f2438"/>
{grid}
<rect x="6" y="45" width="98" height="20" rx="2" fill="#9fc8e8"/>
<rect x="6" y="45" width="98" height="20" rx="2" fill="none" stroke="#5d8fb8"/>
{glyph("connect", "#7fd3ff", 12, 2.2, 3, 8)}
<path d="M6 30 l5 -6 l5 6" fill="none" stroke="#4cd07d" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M6 80 l5 6 l5 -6" fill="none" stroke="#ffb547" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>
""")


def speed_bar(top, bottom):
    return svg(2, 36, f"""
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>
<rect width="2" height="36" fill="url(#g)"/>
""")


# Seven segments on a 10 x 21 cell: a top, b upper right, c lower right,
# d bottom, e lower left, f upper left, g middle.
SEGMENTS = {
    "a": "M2.4 1 H7.6 L6.6 2.6 H3.4 Z",
    "b": "M8.2 1.6 V9.4 L7.2 8.6 V2.8 Z",
    "c": "M8.2 11.6 V19.4 L7.2 18.2 V12.4 Z",
    "d": "M2.4 20 H7.6 L6.6 18.4 H3.4 Z",
    "e": "M1.8 11.6 V19.4 L2.8 18.2 V12.4 Z",
    "f": "M1.8 1.6 V9.4 L2.8 8.6 V2.8 Z",
    "g": "M2.4 10.5 L3.4 9.7 H6.6 L7.6 10.5 L6.6 11.3 H3.4 Z",
}
DIGITS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd",
          "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def lcd(segments_on):
    # Unlit segments show faintly, as on a real display.
    paths = "".join(f'<path d="{d}" fill="#003366" opacity="{1.0 if s in segments_on else 0.1}"/>'
                    for s, d in SEGMENTS.items())
    return svg(10, 21, paths)


def lcd_colon():
    return svg(10, 21, '<rect x="4" y="5.5" width="2" height="2" fill="#003366"/>'
                       '<rect x="4" y="13.5" width="2" height="2" fill="#003366"/>')


def menu_icon(name):
    return svg(16, 16, glyph(name, "#000000", 16, 2.1))


def dial_prompt():
    return svg(32, 32, """
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#3b93f5"/><stop offset="1" stop-color="#1450b3"/></linearGradient></defs>
<circle cx="16" cy="16" r="15" fill="url(#g)"/>""" + glyph("net", "#ffffff", 20, 1.9, 6, 6))


def main():
    files = {
        "nb3150.svg": app_icon(),
        "nb3150_small.svg": app_icon_small(),
        "splash.svg": splash(),
        "speed_back.svg": speed_back(),
        "speed_receive.svg": speed_bar("#8ff0b0", "#1f9d55"),
        "speed_send.svg": speed_bar("#ffd28a", "#e07b00"),
        "lcd_colon.svg": lcd_colon(),
        "dial_prompt.svg": dial_prompt(),
        "menu_exit.svg": menu_icon("exit"),
        "menu_sms_send.svg": menu_icon("sms_send"),
        "menu_net.svg": menu_icon("net"),
        "menu_call.svg": menu_icon("call"),
        "menu_history.svg": menu_icon("history"),
        "menu_book.svg": menu_icon("book"),
        "menu_check.svg": menu_icon("check"),
    }
    for digit, segments in DIGITS.items():
        files[f"lcd_{digit}.svg"] = lcd(segments)
    for name, text in files.items():
        write(os.path.join(ART, name), text)
    listing = "".join(f"    {name}\n" for name in sorted(files))
    write(os.path.join(ART, "art_files.cmake"),
          "# The program's own art, compiled into it (drawn by tools/skinpreview/make_art.py).\n"
          f"set(NB_ART_FILES\n{listing})\n")


if __name__ == "__main__":
    main()
