#!/usr/bin/env python3
"""damage_run.py BIN_DIR WORK [--cases N] [--post32 N] [--limit SECONDS] [--sweep]

Makes a data folder with the tools in BIN_DIR (tarsel-mkdata, then
tarsel-demo-setup, and a message waiting), then damages one byte of one
file at a time (each table, memo and index file) and runs postp and posta
(and post32 on a share of the cases) on each copy with a time limit. Prints
per program: cases, hangs (still running at the limit), ended naming the
damaged file, ended without naming it."""
import argparse, os, random, shutil, subprocess, sys, time

def tool(bin_dir, name):
    for sub in ("tools", "tools/demo_setup", "retriever", "agents", "manager/main"):
        path = os.path.join(bin_dir, sub, name)
        if os.path.exists(path):
            return path
    sys.exit("no " + name + " in " + bin_dir)

def make_folder(bin_dir, root):
    env = dict(os.environ, TARSEL_CONFIG_DIR=root + "/config/", TARSEL_HOME=root + "/home/")
    os.makedirs(root + "/config")
    subprocess.run([tool(bin_dir, "tarsel-mkdata"), root + "/home/data/"], env=env, check=True, stdout=subprocess.DEVNULL)
    out = subprocess.run([tool(bin_dir, "tarsel-demo-setup"), "--pop", "127.0.0.1:9", "--smtp", "127.0.0.1:9"],
                         env=env, check=True, capture_output=True, text=True).stdout
    account = out.split(", id ")[1].split(",")[0]
    pending = root + "/home/messages/" + account + "/Pending/"
    os.makedirs(pending, exist_ok=True)
    with open(pending + "order-1.eml", "w") as f:
        f.write("From: Ann <ann@example.org>\r\nTo: sales@demo.test\r\nSubject: Order 1\r\n"
                "Date: Mon, 9 Mar 2026 10:00:00 +0000\r\n\r\nPlease ship.\r\n")

def cases(data, count, rng):
    files = sorted(f for f in os.listdir(data) if os.path.getsize(os.path.join(data, f)) > 0)
    out = []
    for i in range(count):
        name = files[i % len(files)]
        size = os.path.getsize(os.path.join(data, name))
        # Headers and first pages more often: that is where one byte does most.
        offset = rng.randrange(min(size, 1024)) if rng.random() < 0.6 else rng.randrange(size)
        out.append((name, offset, rng.choice([0x01, 0x10, 0x20, 0x80, 0xFF])))
    return out

def sweep(data, count, rng):
    """Where one byte does most: table headers and first rows, index leaf
    and directory headers, memo headers; a shuffled share of them."""
    out = []
    for name in sorted(os.listdir(data)):
        path = os.path.join(data, name)
        size = os.path.getsize(path)
        if size == 0:
            continue
        low = name.lower()
        if low.endswith(".dbf"):
            with open(path, "rb") as f:
                head = f.read(12)
            header, record = head[8] | head[9] << 8, head[10] | head[11] << 8
            offsets = list(range(0, 32)) + list(range(header, min(size, header + 3 * record), 3))
        elif low.endswith(".cdx"):
            offsets = [o for page in range(1024, size, 512) for o in range(page, page + 24)]
            offsets += list(range(1024 + 400, 1536))
        else:
            offsets = list(range(0, min(size, 16)))
        out += [(name, o, m) for o in offsets if o < size for m in (0x01, 0x20)]
    rng.shuffle(out)
    return out[:count]

def cpu_ticks(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except OSError:
        return -1

def run(program, args, root, limit, waits):
    env = dict(os.environ, TARSEL_CONFIG_DIR=root + "/config/", TARSEL_HOME=root + "/home/",
               QT_QPA_PLATFORM="offscreen", ASAN_OPTIONS="detect_leaks=0")
    p = subprocess.Popen([program] + args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.time() + limit
    last, quiet = cpu_ticks(p.pid), 0
    while time.time() < end:
        if p.poll() is not None:
            return "ended"
        time.sleep(0.5)
        if waits:  # a window program settles at its box or window
            now = cpu_ticks(p.pid)
            quiet = quiet + 1 if 0 <= now - last < 5 else 0
            last = now
            if quiet >= 4:
                p.kill(); p.wait()
                return "settled"
    p.kill(); p.wait()
    return "hang"

def log_names(root, log, name):
    try:
        with open(root + "/home/" + log, errors="replace") as f:
            text = f.read()
    except OSError:
        return False
    return name.lower() in text.lower()

def main():
    a = argparse.ArgumentParser()
    a.add_argument("bin_dir"); a.add_argument("work")
    a.add_argument("--cases", type=int, default=200); a.add_argument("--post32", type=int, default=0)
    a.add_argument("--limit", type=float, default=15); a.add_argument("--seed", type=int, default=37)
    a.add_argument("--sweep", action="store_true", help="damage the bytes that matter most, not random ones")
    o = a.parse_args()
    rng = random.Random(o.seed)
    shutil.rmtree(o.work, ignore_errors=True)
    clean = o.work + "/clean"
    make_folder(o.bin_dir, clean)
    programs = [("postp", ["/SINGLEPASS"], "postproc.log", False), ("posta", ["/SINGLEPASS"], "agentproc.log", False)]
    figures = {}
    hangs = []
    chosen = (sweep if o.sweep else cases)(clean + "/home/data", o.cases, rng)
    for n, (name, offset, mask) in enumerate(chosen):
        for prog, args, log, waits in programs + ([("post32", [], None, True)] if n < o.post32 else []):
            root = o.work + "/case"
            shutil.rmtree(root, ignore_errors=True)
            shutil.copytree(clean, root, symlinks=True)
            with open(root + "/config/tarsel.ini") as f:
                ini = f.read().replace(clean, root)
            with open(root + "/config/tarsel.ini", "w") as f:
                f.write(ini)
            with open(root + "/home/data/" + name, "r+b") as f:
                f.seek(offset); b = f.read(1)[0]; f.seek(offset); f.write(bytes([b ^ mask]))
            result = run(tool(o.bin_dir, prog), args, root, o.limit, waits)
            if result == "ended":
                result = "named" if log_names(root, log, name.split(".")[0]) else "unnamed"
            f = figures.setdefault(prog, {"cases": 0, "hang": 0, "named": 0, "unnamed": 0, "settled": 0})
            f["cases"] += 1; f[result] += 1
            if result == "hang":
                hangs.append("%s %s@%d^0x%02X" % (prog, name, offset, mask))
    for prog, f in figures.items():
        print("%-6s cases %4d  hangs %3d  ended naming the file %4d  ended without naming it %4d  settled at its window %3d"
              % (prog, f["cases"], f["hang"], f["named"], f["unnamed"], f["settled"]))
    for h in hangs:
        print("hang:", h)
    return 1 if hangs else 0

if __name__ == "__main__":
    sys.exit(main())
