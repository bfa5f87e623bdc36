#!/usr/bin/python3
# The SMTP server for tests (smtp_sink.py, same arguments and files), strict
# as many real servers are: a message holding a line of more than 998
# characters (RFC 5321 4.5.3.1.6) is refused with "500 Line too long", and,
# since a client that greets with HELO may send 7-bit mail only (RFC 6152,
# RFC 6531), a message holding a byte of 0x80 or more is refused with 550
# 5.6.0, naming the header or the body where it stands.
import os
import runpy

from aiosmtpd.smtp import SMTP

# 998 characters and the CR LF that ends the line.
SMTP.line_length_limit = 1000

sink = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "smtp_sink.py"),
                      run_name="strict")


def eight_bit_refusal(data):
    """The refusal for a message that is not 7-bit, or None."""
    if all(b < 0x80 for b in data):
        return None
    end = min((at for at in (data.find(b"\r\n\r\n"), data.find(b"\n\n")) if at >= 0), default=len(data))
    where = "header" if any(b >= 0x80 for b in data[:end]) else "body"
    return "550 5.6.0 improper use of 8-bit data in message " + where


class StrictHandler(sink["Handler"]):
    async def handle_DATA(self, server, session, envelope):
        refusal = eight_bit_refusal(envelope.original_content)
        if refusal is not None:
            return refusal
        return await super().handle_DATA(server, session, envelope)


sink["serve"](StrictHandler)
