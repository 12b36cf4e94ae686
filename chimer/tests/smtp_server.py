#!/usr/bin/python3
"""An SMTP server for the notice-mail tests, on aiosmtpd.

Listens on 127.0.0.1 (port 25 by default), prints "ready" once it accepts
connections and serves until it is terminated. Every message it accepts is
written to the mail folder as <n>.eml (the bytes of DATA as received, dots
restored) and <n>.json: the envelope, the login used, and the message as
Python's e-mail parser reads it (decoded header values, MIME parts with their
charset and decoded text). The .json is written last, so a reader that sees
it finds the .eml complete.

Options:
  --user NAME:PASSWORD  accept AUTH LOGIN with these credentials and refuse
                        mail without authentication (may be repeated)
  --greeting CODE       greet with CODE instead of 220 (e.g. 554)
  --no-ehlo             answer EHLO with 502, as a server of the old protocol
"""
import argparse
import email
import email.header
import email.policy
import json
import logging
import os
import signal
import sys
import threading
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult


def decoded(value):
    if value is None:
        return None
    return str(email.header.make_header(email.header.decode_header(value)))


def describe(raw):
    message = email.message_from_bytes(raw, policy=email.policy.compat32)
    parts = []
    if message.is_multipart():
        for part in message.get_payload():
            charset = part.get_content_charset()
            payload = part.get_payload(decode=True)
            parts.append({
                "content_type": part.get_content_type(),
                "charset": charset,
                "transfer_encoding": part.get("Content-Transfer-Encoding"),
                "text": payload.decode(charset or "ascii"),
            })
    return {
        "from": decoded(message.get("From")),
        "to": decoded(message.get("To")),
        "subject": decoded(message.get("Subject")),
        "date": message.get("Date"),
        "x_mailer": message.get("X-Mailer"),
        "mime_version": message.get("MIME-Version"),
        "content_type": message.get_content_type(),
        "boundary": message.get_boundary(),
        "defects": [type(d).__name__ for d in message.defects],
        "parts": parts,
    }


class Store:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        self.lock = threading.Lock()

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            base = os.path.join(self.folder, str(self.count))
        raw = envelope.original_content
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        login = session.auth_data if session.authenticated else None
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": login.decode() if isinstance(login, bytes) else login,
            "message": describe(raw),
        }
        with open(base + ".json.part", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.rename(base + ".json.part", base + ".json")
        return "250 OK"


def make_server_class(greeting, no_ehlo):
    class TestSMTP(SMTP):
        greeted = False

        async def push(self, status):
            if greeting and not self.greeted and status.startswith("220 "):
                status = "%s No service here" % greeting
            self.greeted = True
            await super().push(status)

        if no_ehlo:
            async def smtp_EHLO(self, hostname):
                await self.push("502 5.5.1 EHLO not implemented")

    return TestSMTP


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=25)
    parser.add_argument("--maildir", required=True)
    parser.add_argument("--user", action="append", default=[])
    parser.add_argument("--greeting")
    parser.add_argument("--no-ehlo", action="store_true")
    args = parser.parse_args()
    # AUTH without TLS is what the tests ask for.
    warnings.simplefilter("ignore")
    logging.disable(logging.WARNING)

    users = dict(u.split(":", 1) for u in args.user)

    def authenticator(server, session, envelope, mechanism, auth_data):
        login = auth_data.login.decode()
        ok = users.get(login) == auth_data.password.decode()
        if not ok:
            return AuthResult(success=False, handled=False)
        return AuthResult(success=True, auth_data=auth_data.login)

    server_class = make_server_class(args.greeting, args.no_ehlo)
    kwargs = {"auth_require_tls": False}
    if users:
        kwargs.update(authenticator=authenticator, auth_required=True)

    class TestController(Controller):
        def factory(self):
            return server_class(self.handler, **self.SMTP_kwargs)

    controller = TestController(Store(args.maildir), hostname="127.0.0.1",
                                port=args.port, **kwargs)
    controller.start()
    print("ready", flush=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    stop.wait()
    controller.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
