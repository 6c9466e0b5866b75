SELECT id FROM computers WHERE name = $1
