"""Ending a program the tests started: politely first, then for sure."""

import subprocess


def end_process(process, seconds=10):
    if process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
