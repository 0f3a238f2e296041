"""The benchmarks' child processes. One that fails ends the run with one line:
what was started, its exit status and the last lines it wrote."""

import subprocess


class ChildFailed(Exception):
    pass


def last_lines(text, count=3):
    lines = [line.strip() for line in text.splitlines() if line.strip()]
    return " | ".join(lines[-count:]) or "nothing"


def failure(command, status, output):
    return ChildFailed(f"{' '.join(command)} ended with exit status {status}; its last lines: {last_lines(output)}")


def run(command, **options):
    """subprocess.run with the output captured as text."""
    done = subprocess.run(command, capture_output=True, text=True, **options)
    if done.returncode != 0:
        raise failure(command, done.returncode, done.stderr or done.stdout)
    return done
