-- All lines of one new set in one statement: $2 is a JSON array of
-- [list_id, position, line, name, version, name_key, line_key].
INSERT INTO set_lines (line_set, list_id, position, line, name, version, name_key, line_key)
SELECT CAST($1 AS BIGINT), (e ->> 0)::integer, (e ->> 1)::integer, e ->> 2, e ->> 3, e ->> 4, e ->> 5, e ->> 6
FROM json_array_elements($2::json) AS e
