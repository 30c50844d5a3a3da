# Writes a dBase III table with python-dbf, an independent writer, from a JSON
# description on standard input:
#   {"path": "...", "fields": "NAME C(10); COUNT N(11,0); ...",
#    "rows": [[...], ...], "delete": [row numbers from 0]}
# Dates are given as "yyyy-mm-dd", blanks as null.
import datetime
import json
import sys

import dbf

spec = json.load(sys.stdin)
table = dbf.Table(spec['path'], spec['fields'], codepage='cp1252', dbf_type='db3')
table.open(dbf.READ_WRITE)
for row in spec['rows']:
    table.append(tuple(datetime.date.fromisoformat(v) if isinstance(v, str) and len(v) == 10 and v[4] == '-'
                       else v for v in row))
for number in spec.get('delete', []):
    with table[number] as record:
        dbf.delete(record)
table.close()
