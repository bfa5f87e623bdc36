"""What Python's email package reads from a mail file with its default
policy: the subject, the names and addresses of From, To and Cc, the text,
every other part's name and bytes, and how the file is laid out (whether
every header line is ASCII, the longest line without its break). Beside
each value stands whether it was read soundly: without a defect, an
unknown charset or bytes that are no text.

  mail_reading.py show FILE
      one record a line, fields separated by tabs (a tab, a line break and a
      backslash inside a field are written as backslash t, n and a doubled
      backslash):
      subject TEXT / from|to|cc NAME ADDRESS / text TEXT CHARSET /
      part NAME SHA256 SIZE / field NAME VALUE (every header, its name in
      lower case) / header_ascii yes|no / longest_line N / unsound FIELD
  mail_reading.py compare ORIGINAL WRITTEN [LINES]
      one line for every value the original carries soundly that the written
      file does not carry the same, every leaf part among them (its type and
      its text as characters or its other content as bytes); nothing when
      they agree. With LINES (lines put before the text, as a forward
      does), a written text counts also without its first LINES lines, and
      the addresses are not compared."""

import email
import email.errors
import email.header
import hashlib
import re
import subprocess
import sys
from email import policy


def sound_text(text):
    return isinstance(text, str) and "\ufffd" not in text and not any("\udc80" <= c <= "\udcff" for c in text)


def header(msg, name):
    try:
        value = msg[name]
    except Exception as error:  # a header the policy cannot parse at all
        return {"value": repr(error), "sound": False}
    if value is None:
        return {"value": None, "sound": True}
    text = " ".join(str(value).split())
    return {"value": text, "sound": sound_text(text) and not value.defects}


def comment_name(raw):
    """The name of "address (Name)", decoded; "" when there is none."""
    match = re.search(r"\(([^()]*)\)\s*$", raw)
    if not match:
        return ""
    return " ".join(str(email.header.make_header(email.header.decode_header(match.group(1)))).split())


def addresses(msg, name):
    """Every field of that name, as (name, address) pairs, the name of
    "address (Name)" taken from its comment. A group or an empty address is
    unsound."""
    try:
        values = msg.get_all(name) or []
        raws = [value for key, value in msg.raw_items() if key.lower() == name.lower()]
        found, sound = [], True
        for value, raw in zip(values, raws):
            sound = sound and not value.defects and not any(g.display_name is not None for g in value.groups)
            for address in value.addresses:
                display = " ".join(address.display_name.split())
                if not display and len(value.addresses) == 1:
                    display = comment_name(raw)
                found.append([display, address.addr_spec.lower()])
        sound = sound and all(sound_text(n) and sound_text(a) and a for n, a in found)
        return {"value": found, "sound": sound, "present": bool(values)}
    except Exception as error:
        return {"value": repr(error), "sound": False, "present": True}


def normalized(data):
    return data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").rstrip(b"\n")


def leaf_parts(msg):
    return [part for part in msg.walk() if not part.is_multipart()]


def comparable_text(text):
    """Text as characters, its line ends and trailing blanks aside."""
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    return "\n".join(line.rstrip(" \t") for line in lines).rstrip("\n")


def text_key(text):
    return "text:" + hashlib.sha256(text.encode()).hexdigest()


def comparable_bytes(data):
    """Bytes of a text as comparable_text takes its characters."""
    lines = data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n")
    return b"\n".join(line.rstrip(b" \t") for line in lines).rstrip(b"\n")


def windows_1252_bytes(text):
    """The bytes a text is the Windows-1252 reading of (the five bytes that
    code page leaves out read as the same code points), or None."""
    out = bytearray()
    for c in text:
        try:
            out += c.encode("cp1252")
        except UnicodeEncodeError:
            if ord(c) > 0xFF:
                return None
            out.append(ord(c))
    return bytes(out)


def iconv_text(part):
    """A text in a charset Python does not know, read by the system's iconv
    (glibc knows far more charsets); None when that cannot read it either."""
    payload = part.get_payload(decode=True)
    charset = part.get_content_charset()
    if not isinstance(payload, bytes) or not charset or not re.fullmatch(r"[A-Za-z0-9._:+-]+", charset):
        return None
    result = subprocess.run(["iconv", "-f", charset, "-t", "UTF-8"], input=payload, capture_output=True)
    return result.stdout.decode("utf-8") if result.returncode == 0 else None


def raw_key(data):
    return "raw:" + hashlib.sha256(data).hexdigest()


def leaf_of(part):
    """One leaf part as a reader shows it: its type, and its text as
    characters or its other content as bytes. A text Python cannot read as
    characters (no charset, an unknown one, bytes that are not of its
    charset) is compared by its bytes: a written text holds them when it is
    those bytes, or their Windows-1252 reading. Empty leaves carry nothing
    to lose."""
    kind = part.get_content_type()
    if part.get_content_maintype() == "text":
        try:
            text = part.get_content()
        except LookupError:
            text = iconv_text(part)
        except Exception:
            text = None
        if isinstance(text, str) and sound_text(text):
            text = comparable_text(text)
            alias = windows_1252_bytes(text)
            return {"type": kind, "key": text_key(text), "comparable": bool(text.strip()), "shown": text[:80],
                    "text": text, "bytes": alias, "aliases": [raw_key(alias)] if alias is not None else []}
        payload = part.get_payload(decode=True)
        data = comparable_bytes(payload if isinstance(payload, bytes) else b"")
        return {"type": kind, "key": raw_key(data), "comparable": bool(data.strip()),
                "shown": "%d bytes of text" % len(data), "bytes": data, "aliases": []}
    payload = part.get_payload(decode=True)
    data = payload if isinstance(payload, bytes) else b""
    coding = str(part.get("content-transfer-encoding", "")).strip().lower()
    if coding not in ("base64", "quoted-printable"):
        data = normalized(data)  # lines sent as they are end as the carrier's do
    return {"type": kind, "key": "bytes:" + hashlib.sha256(data).hexdigest(), "comparable": bool(data),
            "shown": "%d bytes" % len(data), "aliases": []}


def missing_leaves(original, written, lines_before, within=False):
    """Every leaf of the original (type and content) the written file lacks.
    A written text counts also without its first lines_before lines; with
    `within`, a text counts when it stands anywhere in a written text (a
    forward's body follows lines of its own)."""
    left = []
    for leaf in written["leaves"]:
        keys = [leaf["key"]] + leaf["aliases"]
        text = leaf.get("text")
        if lines_before and text is not None:
            rest = "\n".join(text.split("\n")[lines_before:])
            keys.append(text_key(rest))
            alias = windows_1252_bytes(rest)
            if alias is not None:
                keys.append(raw_key(alias))
        left.append({"type": leaf["type"], "keys": keys, "text": text, "bytes": leaf.get("bytes")})
    missing = []
    for leaf in original["leaves"]:
        if not leaf["comparable"]:
            continue
        match = next((w for w in left if w["type"] == leaf["type"] and leaf["key"] in w["keys"]), None)
        if match is None and within and leaf.get("text") is not None:
            match = next((w for w in left if w["text"] is not None and leaf["text"] in w["text"]), None)
        if match is None and within and leaf.get("text") is None and leaf.get("bytes"):
            match = next((w for w in left if w["bytes"] is not None and leaf["bytes"] in w["bytes"]), None)
        if match is not None:
            left.remove(match)
        else:
            same_content = [w["type"] for w in left if leaf["key"] in w["keys"]]
            found = (" (written as %s)" % ", ".join(same_content)) if same_content else ""
            missing.append("%s %r%s" % (leaf["type"], leaf["shown"], found))
    return missing


def text_of(part):
    try:
        text = part.get_content()
    except Exception as error:
        return {"value": repr(error), "charset": part.get_content_charset(), "sound": False}
    text = text.replace("\r\n", "\n").replace("\r", "\n").rstrip("\n")
    return {"value": text, "charset": part.get_content_charset(), "sound": sound_text(text)}


def reading(path):
    with open(path, "rb") as f:
        raw = f.read()
    msg = email.message_from_bytes(raw, policy=policy.default)
    head = raw.split(b"\r\n\r\n", 1)[0] if b"\r\n\r\n" in raw else raw.split(b"\n\n", 1)[0]
    result = {
        "subject": header(msg, "Subject"),
        "from": addresses(msg, "From"),
        "to": addresses(msg, "To"),
        "cc": addresses(msg, "Cc"),
        "text": None,
        "parts": [],
        "leaves": [leaf_of(part) for part in leaf_parts(msg)],
        "fields": [[key.lower(), " ".join(str(value).split())] for key, value in msg.items()],
        "header_ascii": all(b < 128 for b in head),
        "longest_line": max((len(line.rstrip(b"\r")) for line in raw.split(b"\n")), default=0),
    }
    leaves = leaf_parts(msg)
    first = leaves[0] if leaves else None
    for part in leaves:
        if part is first and part.get_content_type() == "text/plain" and part.get_filename() is None:
            result["text"] = text_of(part)
            continue
        try:
            name = part.get_filename()
        except Exception:
            name = None
        payload = part.get_payload(decode=True)
        data = payload if isinstance(payload, bytes) else b""
        # Line ends of text, and of lines sent as they are, are the carrier's.
        coding = str(part.get("content-transfer-encoding", "")).strip().lower()
        if part.get_content_maintype() == "text" or coding not in ("base64", "quoted-printable"):
            data = normalized(data)
        try:
            type_name = part.get_param("name")
        except Exception:
            type_name = None
        result["parts"].append({"name": name, "name_sound": name is None or sound_text(name),
                                "sha256": hashlib.sha256(data).hexdigest(), "size": len(data),
                                "empty": payload is None or not data,
                                "two_names": isinstance(type_name, str) and name is not None and type_name != name})
    return result


def escaped(value):
    text = "" if value is None else str(value)
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def show(result):
    lines = []
    unsound = []
    if result["subject"]["value"] is not None:
        lines.append(["subject", result["subject"]["value"]])
    for field in ("from", "to", "cc"):
        if isinstance(result[field]["value"], list):
            lines += [[field, name, address] for name, address in result[field]["value"]]
        if not result[field]["sound"]:
            unsound.append(field)
    if not result["subject"]["sound"]:
        unsound.append("subject")
    if result["text"] is not None:
        lines.append(["text", result["text"]["value"], result["text"]["charset"]])
        if not result["text"]["sound"]:
            unsound.append("text")
    for part in result["parts"]:
        lines.append(["part", part["name"], part["sha256"], part["size"]])
    lines += [["field", name, value] for name, value in result["fields"]]
    lines.append(["header_ascii", "yes" if result["header_ascii"] else "no"])
    lines.append(["longest_line", result["longest_line"]])
    lines += [["unsound", field] for field in unsound]
    out = "".join("\t".join(escaped(field) for field in line) + "\n" for line in lines)
    sys.stdout.buffer.write(out.encode("utf-8", "backslashreplace"))


def missing_parts(original, written):
    """The named parts of the original that the written file lacks, by name
    and bytes. (Every part's type and content is compared as a leaf; a part
    with two names may go out under either.)"""
    left = [(p["name"], p["sha256"]) for p in written["parts"]]
    missing = []
    for part in original["parts"]:
        if part["name"] is None or part["two_names"] or not part["name_sound"]:
            continue
        if (part["name"], part["sha256"]) in left:
            left.remove((part["name"], part["sha256"]))
        else:
            missing.append((part["name"], part["sha256"]))
    return missing


def compare(original, written, lines_before=0):
    differences = []
    if original["subject"]["sound"] and original["subject"]["value"] != written["subject"]["value"]:
        differences.append("subject: %r became %r" % (original["subject"]["value"], written["subject"]["value"]))
    # Lines put before the text are a forward's, which has addresses of its own.
    for field in ("from", "to", "cc") if not lines_before else ():
        before, after = original[field], written[field]
        if before["present"] and before["sound"] and before["value"] != after["value"]:
            differences.append("%s: %r became %r" % (field, before["value"], after["value"]))
    missing = missing_leaves(original, written, lines_before)
    if missing:
        differences.append("leaves missing or changed: " + "; ".join(missing))
    missing = missing_parts(original, written)
    if missing:
        differences.append("named parts missing: %r" % missing)
    if not written["header_ascii"]:
        differences.append("a written header line is not ASCII")
    if written["longest_line"] > 998:
        differences.append("a written line has %d characters" % written["longest_line"])
    out = "".join(line + "\n" for line in differences)
    sys.stdout.buffer.write(out.encode("utf-8", "backslashreplace"))


if __name__ == "__main__":
    if sys.argv[1] == "show":
        show(reading(sys.argv[2]))
    else:
        compare(reading(sys.argv[2]), reading(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else 0)
