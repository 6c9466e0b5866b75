-- The lines of every snapshot that may be of a name, or equal to it: $1 is
-- the name's compared form as a LIKE pattern, $2 its words with anything
-- between them (a line may hold runs of spaces). LIKE ignores the case of
-- ASCII letters; the program then judges each line by the --require rule.
SELECT snapshot, list, line FROM lines
WHERE name LIKE $1 ESCAPE '\' OR line LIKE $2 ESCAPE '\'
