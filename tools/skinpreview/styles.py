"""The style sheets of a skin: one rule set, coloured by the skin's palette.

Pages sit on the main form's page frame, so their own background stays
clear; the other windows paint the skin's window colour.
"""

RULES = """
QWidget {{ background: {window}; color: {text}; font-family: "Noto Sans CJK SC"; font-size: 13px; }}
QLabel {{ background: transparent; }}
QGroupBox {{ background: {panel}; border: 1px solid {border}; border-radius: 8px; margin-top: 12px; padding-top: 8px; }}
QGroupBox::title {{ subcontrol-origin: margin; left: 10px; padding: 0 4px; color: {accent}; background: transparent; }}
QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QComboBox {{
  background: {field}; border: 1px solid {field_border}; border-radius: 6px; padding: 3px 6px; color: {text};
  selection-background-color: {accent}; selection-color: {on_accent}; }}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus {{ border-color: {accent}; }}
QSpinBox::up-button, QSpinBox::down-button {{ subcontrol-origin: border; width: 18px; border: none; background: transparent; }}
QSpinBox::up-button {{ subcontrol-position: top right; }}
QSpinBox::down-button {{ subcontrol-position: bottom right; }}
QSpinBox::up-arrow {{ image: url(img/spin_up.svg); width: 10px; height: 8px; }}
QSpinBox::down-arrow {{ image: url(img/spin_down.svg); width: 10px; height: 8px; }}
QSpinBox::up-arrow:disabled, QSpinBox::down-arrow:disabled {{ image: none; }}
QPushButton {{ background: {button}; border: 1px solid {button_border}; border-radius: 6px; padding: 4px 14px;
  min-height: 20px; color: {text}; }}
QPushButton:hover {{ background: {button_hover}; border-color: {accent}; }}
QPushButton:pressed {{ background: {button_pressed}; }}
QPushButton:default {{ background: {accent}; color: {on_accent}; border-color: {accent_dark}; }}
QPushButton:disabled {{ color: {disabled}; background: {disabled_bg}; border-color: {disabled_border}; }}
QAbstractItemView {{ background: {field}; alternate-background-color: {field_alt}; border: 1px solid {border};
  border-radius: 6px; selection-background-color: {selection}; selection-color: {selection_text}; }}
QHeaderView::section {{ background: {header}; color: {header_text}; border: none; border-right: 1px solid {border};
  border-bottom: 1px solid {border}; padding: 4px 6px; }}
QScrollBar:vertical {{ background: {field}; width: 12px; margin: 0; border: none; }}
QScrollBar:horizontal {{ background: {field}; height: 12px; margin: 0; border: none; }}
QScrollBar::handle {{ background: {disabled}; border-radius: 4px; margin: 2px; }}
QScrollBar::handle:vertical {{ min-height: 24px; }}
QScrollBar::handle:horizontal {{ min-width: 24px; }}
QScrollBar::handle:hover {{ background: {accent}; }}
QScrollBar::add-line, QScrollBar::sub-line {{ width: 0; height: 0; border: none; background: none; }}
QScrollBar::add-page, QScrollBar::sub-page {{ background: none; }}
QTabWidget::pane {{ border: 1px solid {border}; border-radius: 6px; background: {field}; top: -1px; }}
QTabBar::tab {{ background: {header}; color: {header_text}; border: 1px solid {border}; padding: 5px 14px;
  border-top-left-radius: 6px; border-top-right-radius: 6px; margin-right: 2px; }}
QTabBar::tab:selected {{ background: {field}; color: {accent}; }}
"""


def page_style(palette):
    return RULES.format(**dict(palette, window="transparent", panel="transparent")).strip() + "\n"


def window_style(palette):
    return RULES.format(**palette).strip() + "\n"


LIGHT = dict(
    window="#f3f6fa", panel="#ffffff", text="#1f2937", accent="#1e6fd9", accent_dark="#1859b3", on_accent="#ffffff",
    border="#d5dce6", field="#ffffff", field_alt="#f7f9fc", field_border="#c9d3e0",
    button="#f6f8fb", button_border="#c3cfdf", button_hover="#eaf2fd", button_pressed="#d4e4fa",
    disabled="#9aa3af", disabled_bg="#f3f4f6", disabled_border="#e1e5eb",
    selection="#cfe0f7", selection_text="#102a52", header="#eaf0f8", header_text="#30435e")

DARK = dict(
    window="#171b22", panel="#1b2029", text="#e6edf3", accent="#2ed3c6", accent_dark="#1fb3a7", on_accent="#0e1116",
    border="#2c3543", field="#12161c", field_alt="#161b22", field_border="#2c3543",
    button="#242b36", button_border="#323c4b", button_hover="#2a3240", button_pressed="#2c3644",
    disabled="#5b6573", disabled_bg="#1d222b", disabled_border="#262d38",
    selection="#1f4f4b", selection_text="#e6fffb", header="#1f252f", header_text="#9fb0c3")
