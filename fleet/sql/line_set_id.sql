SELECT id FROM line_sets WHERE digest = $1
