"""Every message of a POP3 mailbox as the server sends it, read over a plain
socket: the data block of each RETR with the leading dot of a stuffed line
removed and every byte else, line ends included, as it came. Nothing is
deleted.

  pop3_mailbox.py HOST PORT USER PASSWORD FOLDER
      writes message n as FOLDER/NNNNNN.eml (from 000001)."""

import os
import socket
import sys


def main():
    host, port, user, password, folder = sys.argv[1:6]
    connection = socket.create_connection((host, int(port)), timeout=60)
    reader = connection.makefile("rb")

    def answer():
        line = reader.readline()
        if not line.startswith(b"+OK"):
            sys.exit("the server answered %r" % line)
        return line

    def command(text):
        connection.sendall(text.encode() + b"\r\n")
        return answer()

    answer()
    command("USER " + user)
    command("PASS " + password)
    count = int(command("STAT").split()[1])
    for number in range(1, count + 1):
        command("RETR %d" % number)
        data = bytearray()
        while True:
            line = reader.readline()
            if not line:
                sys.exit("the server closed the connection in message %d" % number)
            if line in (b".\r\n", b".\n"):
                break
            data += line[1:] if line.startswith(b".") else line
        with open(os.path.join(folder, "%06d.eml" % number), "wb") as out:
            out.write(data)
    command("QUIT")


main()
