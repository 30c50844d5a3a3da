# Reads a dBase table with dbfread, an independent reader, and prints what it
# sees as JSON: the encoding taken from the language byte, the fields, the
# rows and the deleted rows. With --raw every value is the field's text as
# stored (what a reader that shows numbers as written shows).
#   dbf_read.py [--raw] TABLE.DBF
import datetime
import json
import sys

import dbfread


raw = sys.argv[1] == '--raw'
if raw:
    sys.argv.pop(1)


def value(v):
    if isinstance(v, bytes):
        return v.decode('latin-1')
    if isinstance(v, datetime.date):
        return v.isoformat()
    return v


table = dbfread.DBF(sys.argv[1], lowernames=False, char_decode_errors='strict', raw=raw)
print(json.dumps({
    'encoding': table.encoding,
    'fields': [[f.name, f.type, f.length, f.decimal_count] for f in table.fields],
    'records': [[value(v) for v in r.values()] for r in table],
    'deleted': [[value(v) for v in r.values()] for r in table.deleted],
}))
