-- All lines of one new set in one statement: $2 is a JSON array of
-- [list_id, position, line, name, version, name_key, line_key].
INSERT INTO set_lines (line_set, list_id, position, line, name, version, name_key, line_key)
SELECT $1, json_extract(value, '$[0]'), json_extract(value, '$[1]'), json_extract(value, '$[2]'),
       json_extract(value, '$[3]'), json_extract(value, '$[4]'), json_extract(value, '$[5]'),
       json_extract(value, '$[6]')
FROM json_each($2)
