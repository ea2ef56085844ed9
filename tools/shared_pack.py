#!/usr/bin/env python3
"""shared_pack.py --lock FILE --stamp FILE --input PATH... [--output FILE...] -- COMMAND...

Runs COMMAND, a generator writing into the checkout's shared asset folder, unless the
stamp says its last run was over the same inputs. Every preset's build calls this, so
the pack is made once per checkout: the stamp holds a hash of the command and of the
inputs' names and bytes (timestamps differ from one build tree to another), and the lock
keeps two builds running at the same time from writing the folder together.
"""
import argparse
import fcntl
import hashlib
import os
import subprocess
import sys


def digest(command, inputs):
    h = hashlib.sha256()
    for arg in command:
        h.update(arg.encode() + b"\0")
    for root in sorted(inputs):
        files = [root] if os.path.isfile(root) else []
        for folder, dirs, names in os.walk(root):
            dirs[:] = sorted(d for d in dirs if d != "__pycache__")
            files += [os.path.join(folder, n) for n in sorted(names) if not n.endswith(".pyc")]
        if not files:
            sys.exit("shared_pack: no input at " + root)
        for path in files:
            with open(path, "rb") as f:
                data = f.read()
            h.update(b"%s\0%d\0" % (path.encode(), len(data)) + data)
    return h.hexdigest()


def read(path):
    try:
        with open(path) as f:
            return f.read().strip()
    except FileNotFoundError:
        return None


def main(argv):
    ap = argparse.ArgumentParser(prog="shared_pack")
    ap.add_argument("--lock", required=True)
    ap.add_argument("--stamp", required=True)
    ap.add_argument("--input", action="append", required=True)
    ap.add_argument("--output", action="append", default=[], help="a file the command makes, beside the stamp")
    ap.add_argument("command", nargs=argparse.REMAINDER)
    args = ap.parse_args(argv)
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        ap.error("no command")
    want = digest(command, args.input)
    name = os.path.basename(args.stamp)

    os.makedirs(os.path.dirname(os.path.abspath(args.lock)), exist_ok=True)
    with open(args.lock, "a") as lock:
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            print("shared_pack: waiting for another build writing %s" % os.path.dirname(args.stamp), flush=True)
            fcntl.flock(lock, fcntl.LOCK_EX)
        # Checked under the lock: a build that waited finds what the other one made.
        if read(args.stamp) == want and all(os.path.exists(o) for o in args.output):
            print("shared_pack: %s up to date" % name)
            return 0
        os.makedirs(os.path.dirname(os.path.abspath(args.stamp)), exist_ok=True)
        # Gone while the folder is being written, so a run that stops half-way is redone.
        if os.path.exists(args.stamp):
            os.remove(args.stamp)
        result = subprocess.run(command)
        if result.returncode != 0:
            return result.returncode
        tmp = args.stamp + ".tmp"
        with open(tmp, "w") as f:
            f.write(want + "\n")
        os.replace(tmp, args.stamp)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
