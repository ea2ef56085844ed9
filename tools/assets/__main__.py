"""python3 -m assets --texts SRC --out DIR: writes the whole asset pack into DIR."""
import argparse
import os
import shutil
import sys
import time

from . import cannons, catalogue, contact, fonts, layouts, pack as pack_mod, packing, preview, particles, pictures, sounds, ui


def copy_texts(src, out):
    copied = []
    for folder, _, names in os.walk(src):
        for n in sorted(names):
            full = os.path.join(folder, n)
            rel = os.path.relpath(full, src)
            dest = os.path.join(out, rel)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.copyfile(full, dest)
            copied.append(rel)
    return copied


# Files in the pack folder that other build steps make (tools/shared_pack.py the stamps).
KEPT = {"TraceData.dat", ".pack.stamp", ".trace.stamp"}


def remove_stale(out, made):
    """Deletes what an earlier run wrote and this one did not, so the folder is the pack."""
    keep = set(made) | KEPT
    for folder, _, names in os.walk(out, topdown=False):
        for n in names:
            rel = os.path.relpath(os.path.join(folder, n), out)
            if rel not in keep:
                os.remove(os.path.join(folder, n))
        if folder != out and not os.listdir(folder):
            os.rmdir(folder)


def main(argv):
    ap = argparse.ArgumentParser(prog="assets")
    ap.add_argument("--texts", required=True, help="the hand-written text assets")
    ap.add_argument("--out", required=True)
    ap.add_argument("--oggenc", default="oggenc")
    ap.add_argument("--lame", default="lame")
    args = ap.parse_args(argv)
    start = time.monotonic()
    pack = pack_mod.Pack(args.out)
    texts = copy_texts(args.texts, args.out)
    cat = catalogue.read(os.path.join(args.texts, "content.plist"))
    catalogue.make(pack, cat)
    cannons.make(pack)
    pictures.make(pack)
    ui.make(pack)
    particles.make(pack)
    fonts.make(pack, args.texts)
    layouts.make(pack)
    sounds.make(pack, args.oggenc, args.lame)
    atlases = packing.make(pack)
    preview.make(pack)
    contact.make(pack, "review:contact_sheet.png")
    for group, label, img in pack.contact:
        if group == "layouts":
            pack.write_image("review:" + label.replace(".json", ".png"), img, counted=False)
    remove_stale(args.out, pack.files + texts)
    took = time.monotonic() - start
    for name, count, width, height, fill in atlases:
        print("assets: %s holds %d pictures in %dx%d (%.1f MiB, %.0f%% filled)"
              % (name, count, width, height, width * height * 4 / 1048576, fill * 100))
    print("assets: %d generated files + %d text files, %.1f MiB of texture memory, %.1f s"
          % (len(pack.files), len(texts), pack.texture_bytes / 1048576, took))


if __name__ == "__main__":
    main(sys.argv[1:])
