"""Whether messages written from others (forwards, redirects, copies) hold
every leaf part of them, judged as mail_reading.py judges one written file
against its original; a text of the original may stand inside a longer
text, as a forward's body follows its prefix lines.

  leaf_parts.py copies COUNT ORIGINALS... -- WRITTEN...
      one line for every original that fewer than COUNT of the written
      messages hold whole; nothing when each has its COUNT."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mail_reading  # noqa: E402


def short_of_copies(count, originals, written):
    readings = [mail_reading.reading(path) for path in written]
    out = []
    for path in originals:
        original = mail_reading.reading(path)
        holders = sum(1 for w in readings if not mail_reading.missing_leaves(original, w, 0, within=True))
        if holders < count:
            out.append("%s: %d of %d copies hold every part" % (path, holders, count))
    return out


if __name__ == "__main__":
    split = sys.argv.index("--")
    lines = short_of_copies(int(sys.argv[2]), sys.argv[3:split], sys.argv[split + 1:])
    sys.stdout.buffer.write("".join(line + "\n" for line in lines).encode("utf-8", "backslashreplace"))
