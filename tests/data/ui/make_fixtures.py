#!/usr/bin/env python3
"""Writes the small pictures the UI tests read. Run from anywhere; output lands beside this file."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from pngfile import png  # noqa: E402


def write(name, width, height, rgba):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png(width, height, lambda x, y: rgba))


write("btn_normal.png", 100, 50, (200, 200, 200, 255))
write("btn_pressed.png", 96, 48, (100, 100, 100, 255))
write("btn_other.png", 90, 40, (10, 10, 10, 255))
write("btn_disabled.png", 92, 46, (50, 50, 50, 255))
write("toggle.png", 60, 30, (0, 255, 0, 255))
write("image.png", 20, 10, (255, 0, 0, 255))
write("panel.png", 30, 30, (0, 0, 255, 255))
write("digits.png", 100, 14, (255, 255, 255, 255))
os.makedirs(os.path.join(HERE, "LayerCommon"), exist_ok=True)
write("LayerCommon/edit_zero.png", 40, 20, (255, 255, 255, 255))


def write_in(name, width, height, rgba):
    os.makedirs(os.path.dirname(os.path.join(HERE, name)), exist_ok=True)
    write(name, width, height, rgba)


# Alerts and the waiting lock: box, title, buttons, their overlays, veil picture and spinner sheet.
for name, width, height in [
    ("SetScene/popBox.png", 600, 400),
    ("common/systemAlert.png", 200, 40),
    ("NewSetPersonInf/VIP_Bt_normal.png", 120, 50),
    ("NewSetPersonInf/VIP_Bt_light.png", 120, 50),
    ("common/cancelBt_N.png", 120, 50),
    ("common/cancelBt_S.png", 120, 50),
    ("DiaLog/exit.png", 120, 50),
    ("DiaLog/exit-1.png", 120, 50),
    ("DiaLog/again.png", 120, 50),
    ("DiaLog/again-1.png", 120, 50),
    ("DiaLog/account.png", 140, 50),
    ("DiaLog/account-1.png", 140, 50),
    ("DiaLog/cancelItem.png", 140, 50),
    ("common/cancelItem.png", 140, 50),
    ("common/cancelItem-1.png", 140, 50),
    ("DiaLog/visitorLogin.png", 140, 50),
    ("DiaLog/visitorLogin-1.png", 140, 50),
    ("LayerCommon/bt_alert0.png", 100, 40),
    ("common/sure.png", 60, 30),
    ("common/cancel.png", 60, 30),
    ("LayerCommon/im_lockbg.png", 300, 200),
    ("common/buff.png", 40, 30),
    ("LayerUserInfo/im_headtime.png", 80, 80),
]:
    write_in(name, width, height, (255, 255, 255, 255))
