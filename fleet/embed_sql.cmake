# Writes OUTPUT, a C++ table of every SQL file under SOURCE_DIR (sql/ and
# its dialect folders, migrations/), so that the program carries its named
# queries and migration steps as the files hold them.
file(GLOB_RECURSE sql_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/sql/*.sql ${SOURCE_DIR}/migrations/*.sql)
list(SORT sql_files)
set(body "// Generated from fleet/sql and fleet/migrations by fleet/embed_sql.cmake.\n")
string(APPEND body "#include \"fleet/sql_files.h\"\n\nnamespace runvane::fleet {\n\n")
string(APPEND body "const std::vector<SqlFile>& SqlFiles() {\n  static const std::vector<SqlFile> files = {\n")
foreach(f IN LISTS sql_files)
  file(READ ${SOURCE_DIR}/${f} text)
  string(APPEND body "      {\"${f}\", R\"runvane_sql(${text})runvane_sql\"},\n")
endforeach()
string(APPEND body "  };\n  return files;\n}\n\n}  // namespace runvane::fleet\n")
file(WRITE ${OUTPUT}.new "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new ${OUTPUT})
