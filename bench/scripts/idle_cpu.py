#!/usr/bin/env python3
"""CPU of the game at rest on the main screen in a real window under Xvfb, over 30 s, beside a bare
SDL loop (clear and present, vsync asked for) in the same run, each as a share of one core.

    bench/scripts/idle_cpu.py [build-release/tapmarch] [--seconds=30]
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

import benchlib

BARE_LOOP = r"""
import ctypes, ctypes.util, sys, time
sdl = ctypes.CDLL(ctypes.util.find_library("SDL2") or "libSDL2-2.0.so.0")
sdl.SDL_CreateWindow.restype = ctypes.c_void_p
sdl.SDL_CreateRenderer.restype = ctypes.c_void_p
sdl.SDL_CreateRenderer.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_uint32]
for name in ("SDL_RenderClear", "SDL_RenderPresent"):
    getattr(sdl, name).argtypes = [ctypes.c_void_p]
sdl.SDL_SetRenderDrawColor.argtypes = [ctypes.c_void_p] + [ctypes.c_uint8] * 4
sdl.SDL_Init(0x20 | 0x4000)  # video, events
window = sdl.SDL_CreateWindow(b"bare", 0, 0, 648, 1152, 0x20)
renderer = sdl.SDL_CreateRenderer(window, -1, 0x2 | 0x4)  # accelerated, vsync
event = ctypes.create_string_buffer(64)
end = time.monotonic() + float(sys.argv[1])
while time.monotonic() < end:
    while sdl.SDL_PollEvent(event):
        pass
    sdl.SDL_SetRenderDrawColor(renderer, 24, 28, 38, 255)
    sdl.SDL_RenderClear(renderer)
    sdl.SDL_RenderPresent(renderer)
"""


def share_of_core(proc, seconds):
    start_cpu, start = benchlib.cpu_seconds(proc.pid), time.monotonic()
    time.sleep(seconds)
    return (benchlib.cpu_seconds(proc.pid) - start_cpu) / (time.monotonic() - start)


def main():
    seconds = 30.0
    for a in sys.argv:
        if a.startswith("--seconds="):
            seconds = float(a.split("=")[1])
    path = benchlib.binary([a for a in sys.argv if not a.startswith("--")])
    xvfb, display = benchlib.xvfb_display(None)
    env = dict(os.environ, DISPLAY=display, **benchlib.NO_NETWORK)
    try:
        game = subprocess.Popen([path, "--data-dir", benchlib.temp_dir()], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        time.sleep(8)  # start-up, the main screen and its opening moves
        game_share = share_of_core(game, seconds)
        game.terminate()
        game.wait(timeout=30)
        bare = subprocess.Popen([sys.executable, "-c", BARE_LOOP, str(seconds + 3)], env=env)
        time.sleep(2)
        bare_share = share_of_core(bare, seconds)
        bare.wait(timeout=30)
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)
    print("over %.0f s under Xvfb:" % seconds)
    print("game at rest on the main screen   %5.1f %% of a core   (goal <= 5 %%)" % (100 * game_share))
    print("bare SDL loop (clear, present)    %5.1f %% of a core" % (100 * bare_share))
    print("ratio                             %5.2f" % benchlib.ratio(game_share, bare_share))


if __name__ == "__main__":
    main()
