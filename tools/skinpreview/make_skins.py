#!/usr/bin/env python3
"""Draws the two skins of the program (data/skin/经典, data/skin/夜色) and the
plain form the renderer falls back to (src/gui/skin/plain_skin.json).

Each skin is a form description ("main.000"), style sheets for the pages and
the other windows, its images and its description. The previews
("OutLine.bmp") are rendered from the finished skins by skinpreview.
"""
import json
import os

from glyphs import glyph
from styles import DARK, LIGHT, page_style, window_style
from svg import svg, write

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SKINS = os.path.join(ROOT, "data", "skin")
CJK = ["Noto Sans CJK SC", "Source Han Sans SC", "WenQuanYi Micro Hei"]


def font(size, bold=False, weight=None, spacing=None):
    f = {"family": CJK, "size": size}
    if bold:
        f["bold"] = True
    if weight:
        f["weight"] = weight
    if spacing is not None:
        f["spacing"] = spacing
    return f


def obj(name, kind, rect, look=None, parent=None, visible=True, tooltip=None, hover=None, pressed=None):
    o = {"name": name, "kind": kind, "rect": list(rect)}
    if parent:
        o["parent"] = parent
    if not visible:
        o["visible"] = False
    if tooltip:
        o["tooltip"] = tooltip
    if look:
        o["look"] = look
    if hover:
        o["hover"] = hover
    if pressed:
        o["pressed"] = pressed
    return o


def icon_svg(name, color, size, stroke, bg=None):
    """A glyph on an optional backdrop, as a file of its own."""
    back = bg(size) if bg else ""
    pad = size * 0.22 if bg else 0
    return svg(size, size, back + glyph(name, color, size - 2 * pad, stroke, pad, pad))


# The home screen's commands: (object name, glyph, caption, tooltip).
HOME = [
    ("SMS_SEND", "sms_send", "写短信", "编写并发送短消息"),
    ("SMS_GET_READ", "sms_read", "收短信", "读取卡上的短消息"),
    ("PHONE_CALL", "call", "打电话", "拨打语音电话"),
    ("NET", "net", "上网", "拨号连接无线数据网络"),
    ("BOOK", "book", "通讯录", "打开通信地址簿"),
    ("SETUP", "history", "历史记录", "查看短信、通话和上网记录"),
    ("option", "settings", "设置", "铃声、皮肤和拨号设置"),
    ("help", "help", "帮助", "打开帮助"),
]
# Bottom controls: (object name, glyph, caption, tooltip).
CONTROLS = [
    ("v_down", "vol_down", "音量-", "减小音量"),
    ("M_CLOSE", "back", "返回", "关闭当前页面"),
    ("M_OPEN", "home", "主页", "回到主页"),
    ("v_up", "vol_up", "音量+", "增大音量"),
]


def signal_objects(origin, bar_step, bar_width, heights, bottom, bar_look, frame_rect, frame_look):
    objs = [obj("signal", "indicator", frame_rect, frame_look, tooltip="信号强度")]
    for k in range(1, 9):
        h = heights[k - 1]
        x = origin + bar_step * (k - 1)
        objs.append(obj(f"s{k}", "indicator", (x, bottom - h, bar_width, h), bar_look, parent="signal"))
    return objs


# ---------------------------------------------------------------- classic

class Classic:
    name = "经典"
    size = (420, 560)
    accent = "#1e6fd9"
    text = "#1f2937"
    muted = "#6b7280"

    def __init__(self, plain=False):
        self.plain = plain
        self.images = {}

    def image(self, file, content):
        if self.plain:
            return None
        self.images[file] = content
        return "img/" + file

    def look(self, **kw):
        """A look; in the plain form every image is left out."""
        return {k: v for k, v in kw.items() if v is not None and not (self.plain and k in ("image", "imageRect"))}

    def background(self):
        w, h = self.size
        if self.plain:
            return {"fill": "#e9e9e9"}
        body = f"""
<defs>
  <linearGradient id="body" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#f5f7fa"/><stop offset="1" stop-color="#e4e9f0"/></linearGradient>
  <linearGradient id="head" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#3089ee"/><stop offset="1" stop-color="#1452b5"/></linearGradient>
</defs>
<rect width="{w}" height="{h}" fill="url(#body)"/>
<rect width="{w}" height="96" fill="url(#head)"/>
<path d="M0 70 C120 40 260 110 {w} 52 V0 H0 Z" fill="#ffffff" opacity="0.07"/>
<path d="M0 96 C140 84 300 100 {w} 88 V96 Z" fill="#ffffff" opacity="0.05"/>
<rect x="0" y="95" width="{w}" height="1" fill="#0e3f8f" opacity="0.5"/>
<rect x="16" y="106" width="388" height="292" rx="14" fill="#1f2937" opacity="0.05"/>
<rect x="16" y="104" width="388" height="292" rx="14" fill="#ffffff"/>
<rect x="16.5" y="104.5" width="387" height="291" rx="13.5" fill="none" stroke="#d5dce6"/>
<rect x="0" y="{h - 1}" width="{w}" height="1" fill="#c4ccd8"/>
<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="#0e3f8f" stroke-opacity="0.35"/>
"""
        return {"image": self.image("background.svg", svg(w, h, body))}

    def tile_backdrop(self, color_top, color_bottom):
        def back(size):
            r = size * 0.26
            return (f'<defs><linearGradient id="t" x1="0" y1="0" x2="0" y2="1">'
                    f'<stop offset="0" stop-color="{color_top}"/><stop offset="1" stop-color="{color_bottom}"/>'
                    f'</linearGradient></defs>'
                    f'<rect x="0" y="1" width="{size}" height="{size - 1}" rx="{r}" fill="#000000" opacity="0.10"/>'
                    f'<rect x="0" y="0" width="{size}" height="{size - 1}" rx="{r}" fill="url(#t)"/>'
                    f'<path d="M{r} 0 H{size - r} A{r} {r} 0 0 1 {size} {r} V{size * 0.42} '
                    f'C{size * 0.66} {size * 0.52} {size * 0.3} {size * 0.3} 0 {size * 0.46} V{r} A{r} {r} 0 0 1 {r} 0 Z" '
                    f'fill="#ffffff" opacity="0.14"/>')
        return back

    TILE_COLOURS = {
        "SMS_SEND": ("#4da3ff", "#1f6fd9"), "SMS_GET_READ": ("#3ccf91", "#159a63"),
        "PHONE_CALL": ("#5fd36a", "#2a9e3a"), "NET": ("#36c2e0", "#1388b3"),
        "BOOK": ("#ffb547", "#e58a00"), "SETUP": ("#9b8cff", "#6453d9"),
        "option": ("#8a9bb0", "#566579"), "help": ("#ff7f7f", "#e04848"),
    }

    def cover_card(self, name, tooltip, g, file, gradient, plain_fill, border, icon_colours):
        """An indicator laid over the home screen's display card."""
        return obj(name, "indicator", (28, 114, 364, 64), self.look(
            gradient=gradient if not self.plain else None, fill=plain_fill if self.plain else None,
            radius=10, border=border,
            image=self.image(file, icon_svg(g, "#ffffff", 44, 1.8, self.tile_backdrop(*icon_colours))),
            imageRect=[12, 10, 44, 44]), parent="MENU_MAIN", visible=False, tooltip=tooltip)

    def objects(self):
        w, h = self.size
        o = []
        o.append(obj("BACK", "area", (0, 0, w, h)))
        o.append(obj("LOGO", "area", (14, 9, 22, 22), self.look(image=self.image(
            "logo.svg", svg(22, 22, '<rect x="1" y="1" width="20" height="20" rx="5" fill="#ffffff" opacity="0.95"/>'
                        + glyph("antenna", "#1e6fd9", 16, 2.2, 3, 3))))))
        o.append(obj("TITLE", "label", (42, 8, 220, 24), {
            "text": "LUMO NB-3150", "font": font(14, bold=True), "color": "#ffffff" if not self.plain else self.text,
            "align": "left"}))
        for name, g, tip, hover_fill, pressed_fill in (
                ("WIN_MIN", "minimise", "最小化到通知区域", "#ffffff2e", "#ffffff40"),
                ("WIN_EXIT", "close", "退出程序", "#e5484d", "#c5353a")):
            x = 352 if name == "WIN_MIN" else 384
            icon = self.image(f"{g}.svg", icon_svg(g, "#ffffff", 16, 2.0))
            base = self.look(image=icon, imageRect=[6, 4, 16, 16], radius=5,
                             text="—" if g == "minimise" else "×", font=font(13))
            if not self.plain:
                base.pop("text")
                base.pop("font")
            o.append(obj(name, "button", (x, 8, 28, 24), base, tooltip=tip,
                         hover={"fill": hover_fill}, pressed={"fill": pressed_fill}))
        # Signal meter: an antenna and eight rising bars, unlit slots behind them.
        heights = [8 + 4 * i for i in range(8)]
        slots = "".join(f'<rect x="{30 + 12 * i}" y="{40 - heights[i]}" width="8" height="{heights[i]}" rx="2" '
                        f'fill="#ffffff" opacity="0.22"/>' for i in range(8))
        frame = self.look(image=self.image("signal.svg", svg(130, 44, glyph("antenna", "#ffffff", 24, 2.0, 0, 12) + slots)))
        if self.plain:
            frame = {"fill": "#d0d0d0"}
        bar = {"fill": "#ffffff" if not self.plain else "#2f6fd0", "radius": 2}
        o += signal_objects(16 + 30, 12, 8, heights, 42 + 40, bar, (16, 42, 130, 44), frame)
        o.append(obj("NET_TYPE", "label", (150, 64, 30, 18), {
            "text": "1X", "font": font(12, bold=True), "color": "#ffffffcc" if not self.plain else self.muted,
            "align": "left"}))
        o.append(obj("CONNECT", "indicator", (276, 48, 66, 32), self.look(
            fill="#ffffff24" if not self.plain else "#b6e3c0", radius=16,
            image=self.image("connect.svg", icon_svg("connect", "#ffffff", 18, 2.2)), imageRect=[10, 7, 18, 18],
            text="在线", textRect=[30, 0, 30, 32], font=font(12, bold=True), color="#ffffff" if not self.plain else self.text,
            align="left"), visible=False, tooltip="数据连接已建立"))
        envelope = svg(24, 24, glyph("envelope", "#ffffff", 22, 2.0, 1, 2)
                       + '<circle cx="20" cy="5" r="4.2" fill="#ff4d4f" stroke="#1a5fc8" stroke-width="1.4"/>')
        o.append(obj("SMS_GET", "button", (350, 48, 54, 32), self.look(
            fill="#ffffff24" if not self.plain else "#ffe08a", radius=16,
            image=self.image("new_sms.svg", envelope), imageRect=[15, 4, 24, 24],
            text=None if not self.plain else "新短信", font=font(12)),
            visible=False, tooltip="有新短消息，点击阅读",
            hover={"fill": "#ffffff40"}, pressed={"fill": "#ffffff60"}))

        # Home screen: the display card on top and eight commands below.
        o.append(obj("MENU_MAIN", "group", (16, 104, 388, 292)))
        screen = self.look(
            gradient=["#eef5fe", "#dce9f9"] if not self.plain else None, fill="#dddddd" if self.plain else None,
            radius=10, border="#c9daf1" if not self.plain else "#a0a0a0")
        o.append(obj("SCREEN", "area", (28, 114, 364, 64), screen, parent="MENU_MAIN"))
        o.append(obj("SCREEN_ICON", "area", (40, 124, 44, 44), self.look(image=self.image(
            "screen_card.svg", icon_svg("card", "#ffffff", 44, 1.7, self.tile_backdrop("#4da3ff", "#1f6fd9")))),
            parent="MENU_MAIN"))
        o.append(obj("WELCOME", "label", (96, 120, 290, 28), {
            "text": "CDMA2000 1X 无线数据卡", "font": font(16, bold=True), "color": "#17427e", "align": "left"},
            parent="MENU_MAIN"))
        o.append(obj("WELCOME_SUB", "label", (96, 146, 290, 22), {
            "text": "语音通话 · 短消息 · 无线上网", "font": font(12), "color": "#5b6b82", "align": "left"},
            parent="MENU_MAIN"))
        tile_hover = {"fill": "#f0f6ff", "border": "#c7dbf6", "radius": 12}
        tile_pressed = {"fill": "#dde9fa", "border": "#a9c6ee"}
        for i, (name, g, caption, tip) in enumerate(HOME):
            x = 28 + 92 * (i % 4)
            y = 186 + 104 * (i // 4)
            icon = self.image(f"tile_{g}.svg", icon_svg(g, "#ffffff", 52, 1.9, self.tile_backdrop(*self.TILE_COLOURS[name])))
            look = self.look(image=icon, imageRect=[17, 10, 52, 52], text=caption, textRect=[0, 66, 86, 26],
                             font=font(13), color=self.text)
            if self.plain:
                look.update(fill="#f4f4f4", border="#a0a0a0", radius=4)
            o.append(obj(name, "button", (x, y, 86, 98), look, parent="MENU_MAIN", tooltip=tip,
                         hover=tile_hover, pressed=tile_pressed))
        # A ringing or missed call covers the display card; so does an unusable card, with the reason.
        o.append(self.cover_card("PHONE", "来电", "ringing", "ringing.svg", ["#ecfaf1", "#d6f3e2"], "#cdeccd",
                                 "#9ed8b5", ("#5fd36a", "#2a9e3a")))
        o.append(obj("NAME", "label", (96, 118, 286, 28), {
            "font": font(17, bold=True), "color": "#14532d", "align": "left"}, parent="PHONE"))
        o.append(obj("NUM", "label", (96, 146, 286, 24), {
            "font": font(15, spacing=0.5), "color": "#1f2937", "align": "left"}, parent="PHONE"))
        o.append(self.cover_card("RUIM", "RUIM卡不可用", "card", "no_card.svg", ["#fff5f4", "#fde4e1"], "#f4d0d0",
                                 "#f3b1aa", ("#ff7f7f", "#e04848")))
        o.append(obj("INFOR", "label", (96, 116, 286, 60), {
            "font": font(14, bold=True), "color": "#a21b1b", "align": "left", "wrap": True}, parent="RUIM"))

        # The page frame, behind the page that is shown.
        o.append(obj("back3_s", "frame", (40, 110, 340, 280), {"fill": "#ffffff"}, visible=False))

        # Calls, volume and navigation.
        for name, g, caption, tip, top, bottom, x in (
                ("PHONE_RECEPT", "answer", "接听", "接听来电", "#3fd068", "#20a347", 24),
                ("PHONE_HANGUP", "hangup", "挂断", "挂断或拒接", "#ff6159", "#de3a30", 214)):
            look = self.look(gradient=[top, bottom] if not self.plain else None,
                             fill="#e8e8e8" if self.plain else None, radius=23,
                             border="#00000022" if not self.plain else "#a0a0a0",
                             image=self.image(f"{g}.svg", icon_svg(g, "#ffffff", 24, 1.6)), imageRect=[52, 11, 24, 24],
                             text=caption, textRect=[82, 0, 60, 46] if not self.plain else None,
                             font=font(16, bold=True), color="#ffffff" if not self.plain else self.text,
                             align="left" if not self.plain else None)
            o.append(obj(name, "button", (x, 406, 182, 46), look, tooltip=tip,
                         hover={"gradient": [lighten(top), lighten(bottom)]} if not self.plain else {"fill": "#f4f4f4"},
                         pressed={"gradient": [bottom, bottom]} if not self.plain else {"fill": "#d0d0d0"}))
        for i, (name, g, caption, tip) in enumerate(CONTROLS):
            x = 24 + 96 * i
            look = self.look(fill="#ffffff" if not self.plain else "#f4f4f4", radius=12,
                             border="#d5dce6" if not self.plain else "#a0a0a0",
                             image=self.image(f"ctl_{g}.svg", icon_svg(g, self.accent, 24, 1.9)), imageRect=[30, 8, 24, 24],
                             text=caption, textRect=[0, 34, 84, 20] if not self.plain else None,
                             font=font(12), color="#4b5563")
            o.append(obj(name, "button", (x, 466, 84, 58), look, tooltip=tip,
                         hover={"fill": "#f3f8ff", "border": "#9fc2ef"}, pressed={"fill": "#e1ecfb", "border": "#7eaae6"}))
        o.append(obj("FOOTER", "label", (0, 532, w, 22), {
            "text": "LUMO NB-3150  ·  CDMA2000 1X", "font": font(11, spacing=0.6), "color": "#9aa3af"}))
        return o

    def form(self):
        return {"name": "CDMA_MAIN", "size": list(self.size), "background": self.background(), "objects": self.objects()}

    palette = LIGHT

    tip = ("经典：明亮的银白机身配以湛蓝色标题栏，八个彩色图标一目了然，"
           "接听与挂断按键醒目易按，适合日常办公使用。")


def lighten(color, amount=0.12):
    c = color.lstrip("#")
    rgb = [int(c[i:i + 2], 16) for i in (0, 2, 4)]
    rgb = [min(255, int(v + (255 - v) * amount)) for v in rgb]
    return "#" + "".join(f"{v:02x}" for v in rgb)


# ---------------------------------------------------------------- dark

class Dark(Classic):
    name = "夜色"
    size = (400, 612)
    accent = "#2ed3c6"
    text = "#e6edf3"
    muted = "#8b96a5"
    surface = "#1b2029"

    def background(self):
        w, h = self.size
        body = f"""
<defs>
  <linearGradient id="body" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#171b22"/><stop offset="1" stop-color="#0e1116"/></linearGradient>
  <radialGradient id="glow" cx="0.5" cy="0.0" r="0.7">
    <stop offset="0" stop-color="#2ed3c6" stop-opacity="0.16"/><stop offset="1" stop-color="#2ed3c6" stop-opacity="0"/></radialGradient>
  <linearGradient id="dock" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#1d232d"/><stop offset="1" stop-color="#161a21"/></linearGradient>
</defs>
<rect width="{w}" height="{h}" fill="url(#body)"/>
<rect width="{w}" height="240" fill="url(#glow)"/>
<rect x="20" y="474" width="360" height="124" rx="22" fill="url(#dock)"/>
<rect x="20.5" y="474.5" width="359" height="123" rx="21.5" fill="none" stroke="#2a3240"/>
<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="#2a3240"/>
<path d="M20 44 H380" stroke="#252c38" stroke-width="1"/>
"""
        return {"image": self.image("background.svg", svg(w, h, body))}

    def circle_backdrop(self, fill, ring):
        def back(size):
            r = size / 2
            return (f'<circle cx="{r}" cy="{r}" r="{r - 0.5}" fill="{fill}"/>'
                    f'<circle cx="{r}" cy="{r}" r="{r - 1}" fill="none" stroke="{ring}" stroke-width="1"/>')
        return back

    def glow_backdrop(self, top, bottom):
        def back(size):
            r = size / 2
            return (f'<defs><radialGradient id="g" cx="0.5" cy="0.35" r="0.65">'
                    f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></radialGradient></defs>'
                    f'<circle cx="{r}" cy="{r}" r="{r}" fill="{bottom}" opacity="0.25"/>'
                    f'<circle cx="{r}" cy="{r}" r="{r - 5}" fill="url(#g)"/>'
                    f'<ellipse cx="{r}" cy="{r * 0.62}" rx="{r * 0.5}" ry="{r * 0.22}" fill="#ffffff" opacity="0.12"/>')
        return back

    def objects(self):
        w, h = self.size
        a = self.accent
        o = [obj("BACK", "area", (0, 0, w, h))]
        o.append(obj("LOGO", "area", (20, 13, 18, 18), {"image": self.image(
            "logo.svg", svg(18, 18, f'<circle cx="9" cy="9" r="8" fill="none" stroke="{a}" stroke-width="2"/>'
                        f'<circle cx="9" cy="9" r="3.2" fill="{a}"/>'))}))
        o.append(obj("TITLE", "label", (46, 10, 200, 24), {
            "text": "NB-3150", "font": font(15, bold=True, spacing=1.5), "color": self.text, "align": "left"}))
        for name, g, tip, x, hover_fill, pressed_fill in (
                ("WIN_MIN", "minimise", "最小化到通知区域", 322, "#262e3a", "#2f3948"),
                ("WIN_EXIT", "close", "退出程序", 358, "#c9363c", "#a82c31")):
            o.append(obj(name, "button", (x, 10, 30, 26), {
                "image": self.image(f"{g}.svg", icon_svg(g, "#c3ccd8", 16, 2.0)), "imageRect": [7, 5, 16, 16], "radius": 6},
                tooltip=tip, hover={"fill": hover_fill}, pressed={"fill": pressed_fill}))
        # Indicators on the left, the signal meter on the right.
        o.append(obj("CONNECT", "indicator", (20, 54, 74, 30), {
            "fill": "#2ed3c61f", "border": "#2ed3c666", "radius": 15,
            "image": self.image("connect.svg", icon_svg("connect", a, 16, 2.2)), "imageRect": [10, 7, 16, 16],
            "text": "在线", "textRect": [30, 0, 40, 30], "font": font(12, bold=True), "color": a, "align": "left"},
            visible=False, tooltip="数据连接已建立"))
        envelope = svg(22, 22, glyph("envelope", "#ffcf5c", 20, 2.0, 1, 2)
                       + '<circle cx="18.5" cy="5" r="3.8" fill="#ff5d5d" stroke="#171b22" stroke-width="1.4"/>')
        o.append(obj("SMS_GET", "button", (100, 54, 58, 30), {
            "fill": "#ffcf5c1f", "border": "#ffcf5c66", "radius": 15,
            "image": self.image("new_sms.svg", envelope), "imageRect": [18, 4, 22, 22]},
            visible=False, tooltip="有新短消息，点击阅读", hover={"fill": "#ffcf5c33"}, pressed={"fill": "#ffcf5c4d"}))
        heights = [6 + 4 * i for i in range(8)]
        slots = "".join(f'<rect x="{4 + 11 * i}" y="{34 - heights[i]}" width="7" height="{heights[i]}" rx="1.5" '
                        f'fill="#3a4453"/>' for i in range(8))
        frame = {"image": self.image("signal.svg", svg(124, 36, slots + glyph("antenna", self.muted, 20, 2.0, 100, 10)))}
        bar = {"gradient": ["#6ff5e9", "#1fb3a7"], "radius": 1.5}
        o += signal_objects(256 + 4, 11, 7, heights, 50 + 34, bar, (256, 50, 124, 36), frame)
        o.append(obj("NET_TYPE", "label", (226, 66, 28, 18), {
            "text": "1X", "font": font(11, bold=True), "color": self.muted, "align": "left"}))

        # Home screen: a large display and two columns of commands.
        o.append(obj("MENU_MAIN", "group", (20, 100, 360, 364)))
        o.append(obj("SCREEN", "area", (20, 100, 360, 96), {
            "gradient": ["#1e2631", "#171c24"], "border": "#2a3342", "radius": 16}, parent="MENU_MAIN"))
        o.append(obj("WELCOME", "label", (40, 112, 320, 42), {
            "text": "CDMA2000 1X", "font": font(28, weight=300, spacing=1.5), "color": a, "align": "left"},
            parent="MENU_MAIN"))
        o.append(obj("WELCOME_SUB", "label", (40, 154, 320, 26), {
            "text": "无线数据卡已就绪  ·  语音 · 短信 · 上网", "font": font(12), "color": self.muted, "align": "left"},
            parent="MENU_MAIN"))
        for i, (name, g, caption, tip) in enumerate(HOME):
            x = 20 + 186 * (i % 2)
            y = 208 + 64 * (i // 2)
            icon = self.image(f"tile_{g}.svg", icon_svg(g, a, 36, 1.8, self.circle_backdrop("#22303a", "#2ed3c640")))
            o.append(obj(name, "button", (x, y, 174, 56), {
                "fill": self.surface, "border": "#263040", "radius": 14,
                "image": icon, "imageRect": [12, 10, 36, 36],
                "text": caption, "textRect": [58, 0, 110, 56], "font": font(15), "color": self.text, "align": "left"},
                parent="MENU_MAIN", tooltip=tip,
                hover={"fill": "#202733", "border": "#2ed3c6aa"}, pressed={"fill": "#263040", "border": a}))
        o.append(obj("PHONE", "indicator", (20, 100, 360, 96), {
            "gradient": ["#14352f", "#112520"], "border": "#2ed3a0aa", "radius": 16,
            "image": self.image("ringing.svg", icon_svg("ringing", "#ffffff", 60, 1.8,
                                                        self.glow_backdrop("#4fe08a", "#1f9d55"))),
            "imageRect": [18, 18, 60, 60]}, parent="MENU_MAIN", visible=False, tooltip="来电"))
        o.append(obj("NAME", "label", (112, 114, 256, 34), {
            "font": font(20, bold=True), "color": "#e9fff5", "align": "left"}, parent="PHONE"))
        o.append(obj("NUM", "label", (112, 150, 256, 28), {
            "font": font(16, spacing=1.0), "color": "#8ee8bd", "align": "left"}, parent="PHONE"))
        o.append(obj("RUIM", "indicator", (20, 100, 360, 96), {
            "gradient": ["#3a1b1f", "#2a1417"], "border": "#ff6b6b99", "radius": 16,
            "image": self.image("no_card.svg", icon_svg("card", "#ffffff", 60, 1.8,
                                                        self.glow_backdrop("#ff8a8a", "#d23b3b"))),
            "imageRect": [18, 18, 60, 60]}, parent="MENU_MAIN", visible=False, tooltip="RUIM卡不可用"))
        o.append(obj("INFOR", "label", (112, 110, 256, 76), {
            "font": font(15, bold=True), "color": "#ffd6d6", "align": "left", "wrap": True}, parent="RUIM"))

        o.append(obj("back3_s", "frame", (30, 104, 340, 280), {
            "fill": self.surface, "border": "#2a3342", "radius": 12}, visible=False))

        # The dock: answer and hang up at its ends, volume and navigation between.
        for name, g, caption, tip, x, top, bottom in (
                ("PHONE_RECEPT", "answer", "接听", "接听来电", 34, "#4fe08a", "#1f9d55"),
                ("PHONE_HANGUP", "hangup", "挂断", "挂断或拒接", 294, "#ff7a72", "#d23b3b")):
            circle = icon_svg(g, "#ffffff", 64, 1.6, self.glow_backdrop(top, bottom))
            o.append(obj(name, "button", (x, 484, 72, 100), {
                "image": self.image(f"{g}.svg", circle), "imageRect": [4, 2, 64, 64],
                "text": caption, "textRect": [0, 70, 72, 24], "font": font(13, bold=True), "color": self.text},
                tooltip=tip, hover={"color": "#ffffff", "fill": "#ffffff0d", "radius": 16},
                pressed={"fill": "#ffffff1a"}))
        for i, (name, g, caption, tip) in enumerate(CONTROLS):
            col, row = i % 2, i // 2
            x = 124 + 80 * col
            y = 488 + 50 * row
            o.append(obj(name, "button", (x, y, 72, 42), {
                "fill": "#222934", "border": "#2c3543", "radius": 12,
                "image": self.image(f"ctl_{g}.svg", icon_svg(g, "#c3ccd8", 18, 2.0)), "imageRect": [8, 12, 18, 18],
                "text": caption, "textRect": [28, 0, 42, 42], "font": font(12), "color": "#c3ccd8", "align": "left"},
                tooltip=tip, hover={"border": "#2ed3c6aa", "color": self.text},
                pressed={"fill": "#2a3442", "border": a}))
        # Below the dock (474..598), clear of its border.
        o.append(obj("FOOTER", "label", (0, 598, w, 14), {
            "text": "LUMO · CDMA2000 1X", "font": font(10, spacing=1.2), "color": "#4b5563"}))
        return o

    palette = DARK

    tip = ("夜色：深邃的炭黑机身点缀青绿色光晕，来电与挂断以发光圆键呈现，"
           "双列大按钮便于点按，夜间使用柔和护眼。")


def spin_arrow(up, colour):
    points = "1,6 5,2 9,6" if up else "1,2 5,6 9,2"
    return svg(10, 8, f'<polyline points="{points}" fill="none" stroke="{colour}" stroke-width="1.8" '
                      'stroke-linecap="round" stroke-linejoin="round"/>')


def write_skin(skin):
    folder = os.path.join(SKINS, skin.name)
    form = skin.form()
    doc = {"format": 1, "pageStyle": page_style(skin.palette), "forms": [form]}
    write(os.path.join(folder, "main.000"), json.dumps(doc, ensure_ascii=False, indent=1) + "\n")
    write(os.path.join(folder, "sub.000"), window_style(skin.palette))
    write(os.path.join(folder, "tip.txt"), skin.tip + "\n")
    images = dict(skin.images)
    # The number fields' step arrows, in the colour of the lists' headings.
    images["spin_up.svg"] = spin_arrow(True, skin.palette["header_text"])
    images["spin_down.svg"] = spin_arrow(False, skin.palette["header_text"])
    for file, content in images.items():
        write(os.path.join(folder, "img", file), content)


def write_plain():
    plain = Classic(plain=True)
    doc = {"format": 1, "forms": [plain.form()]}
    write(os.path.join(ROOT, "src", "gui", "skin", "plain_skin.json"), json.dumps(doc, ensure_ascii=False, indent=1) + "\n")


def main():
    write_skin(Classic())
    write_skin(Dark())
    write_plain()


if __name__ == "__main__":
    main()
