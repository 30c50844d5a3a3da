# Reads a dBase table with dbfread, an independent reader, and prints what it
# sees as JSON: the encoding taken from the language byte, the fields, the
# rows and the deleted rows.
#   dbf_read.py TABLE.DBF
import datetime
import json
import sys

import dbfread


def value(v):
    if isinstance(v, datetime.date):
        return v.isoformat()
    return v


table = dbfread.DBF(sys.argv[1], lowernames=False, char_decode_errors='strict')
print(json.dumps({
    'encoding': table.encoding,
    'fields': [[f.name, f.type, f.length, f.decimal_count] for f in table.fields],
    'records': [[value(v) for v in r.values()] for r in table],
    'deleted': [[value(v) for v in r.values()] for r in table.deleted],
}))
