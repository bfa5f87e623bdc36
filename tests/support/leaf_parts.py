"""Whether a message written from another holds every leaf part of it, as
Python's email package (default policy) reads both: a text part by its
characters (line ends and trailing blanks aside; it may stand inside a
longer text, as a forward's body follows its prefix lines), any other part
by its content type and decoded bytes.

  leaf_parts.py copies COUNT ORIGINALS... -- WRITTEN...
      one line for every original that fewer than COUNT of the written
      messages hold whole; nothing when each has its COUNT."""

import sys
from email import policy
from email.parser import BytesParser


def read(path):
    with open(path, "rb") as f:
        return BytesParser(policy=policy.default).parse(f)


def plain(text):
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    return "\n".join(line.rstrip() for line in lines).strip("\n")


def leaves(message):
    found = []
    for part in message.walk():
        if part.is_multipart():
            continue
        kind = part.get_content_type()
        if part.get_content_maintype() == "text":
            try:
                found.append(("text", kind, plain(part.get_content())))
                continue
            except Exception:
                pass  # a text that does not decode is compared as bytes
        data = part.get_payload(decode=True) or b""
        found.append(("bytes", kind, data))
    return found


def missing(original, written):
    """The leaf parts of the original that the written message lacks."""
    left = leaves(written)
    out = []
    for kind, content_type, value in leaves(original):
        if not value:
            continue  # an empty part carries nothing to lose
        if kind == "text":
            match = next((i for i, l in enumerate(left) if l[0] == "text" and value in l[2]), None)
        else:
            match = next((i for i, l in enumerate(left) if l[1:] == (content_type, value)), None)
        if match is None:
            shown = value[:80] if kind == "text" else "%d bytes" % len(value)
            out.append("%s %r" % (content_type, shown))
        else:
            del left[match]
    return out


def short_of_copies(count, originals, written):
    readings = [read(path) for path in written]
    out = []
    for path in originals:
        original = read(path)
        holders = sum(1 for w in readings if not missing(original, w))
        if holders < count:
            out.append("%s: %d of %d copies hold every part" % (path, holders, count))
    return out


if __name__ == "__main__":
    split = sys.argv.index("--")
    lines = short_of_copies(int(sys.argv[2]), sys.argv[3:split], sys.argv[split + 1:])
    sys.stdout.buffer.write("".join(line + "\n" for line in lines).encode("utf-8", "backslashreplace"))
