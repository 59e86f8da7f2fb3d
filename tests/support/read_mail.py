# Reads mail messages as a mail reader does (the standard library's email
# package, its strict policy) and writes what it read as JSON, one object
# per file named: the header fields decoded, the header lines as they came,
# the defects the parser found, the date, and each part's type, file name
# and content (Base64 of its decoded bytes).
import base64
import email
import email.policy
import json
import sys


def read(path):
    with open(path, "rb") as f:
        raw = f.read()
    message = email.message_from_bytes(raw, policy=email.policy.strict)
    defects = [type(d).__name__ + ": " + str(d) for d in message.defects]
    fields = []
    for name, value in message.items():
        fields.append([name, str(value)])
        defects += [name + ": " + type(d).__name__ + ": " + str(d) for d in value.defects]
    date = message["Date"]
    parts = []
    for part in message.walk():
        defects += [type(d).__name__ + ": " + str(d) for d in part.defects if part is not message]
        if part.is_multipart():
            continue
        content = part.get_content()
        if isinstance(content, str):
            content = content.encode("utf-8")
        parts.append({
            "type": part.get_content_type(),
            "filename": part.get_filename(),
            "content": base64.b64encode(content).decode("ascii"),
        })
    head = raw.split(b"\r\n\r\n", 1)[0]
    return {
        "fields": fields,
        "headerLines": [line.decode("utf-8", "replace") for line in head.split(b"\r\n")],
        "longestLine": max(len(line) for line in raw.split(b"\r\n")),
        "defects": defects,
        "date": date.datetime.isoformat() if date is not None and date.datetime is not None else "",
        "parts": parts,
    }


json.dump([read(path) for path in sys.argv[1:]], sys.stdout)
