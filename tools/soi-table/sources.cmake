# The verbs that make and check a table file, which need the data library
# and the record's hashes (soi_table_digest) alone; the converter's
# fuzz targets build just these.
set(SOI_TABLE_FILE_SOURCES
  convert.cpp check.cpp check_rules.cpp check_figures.cpp table_rules.cpp table_layout.cpp whole_file.cpp ascii_text.cpp
  shown_text.cpp table_files.cpp blocks_ahead.cpp table_record.cpp table_record_check.cpp
  column_file.cpp)
list(TRANSFORM SOI_TABLE_FILE_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/")

# The record's hashes (file_digest.h), a library of their own made once,
# whoever includes this, so that the scans' floor and the tests hash as the
# tool does. The block hash's AVX2 form, chosen at run time where the
# processor has it, is the one source built for AVX2.
if(NOT TARGET soi_table_digest)
  add_library(soi_table_digest STATIC ${CMAKE_CURRENT_LIST_DIR}/file_digest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/block_hash_avx2.cpp)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/block_hash_avx2.cpp PROPERTIES COMPILE_OPTIONS -mavx2)
  target_include_directories(soi_table_digest PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(soi_table_digest PUBLIC ${FW_TABLE_DIGEST_LIBRARIES})
endif()

# The questions of the data beyond the window's one comparison (the ZIP codes
# of a state, rankings, years and dollars side by side), apart from the verbs
# and their writers, so that their tests can link them alone (with ascii_text).
set(SOI_TABLE_ANALYSIS_SOURCES analysis_measure.cpp zip_places.cpp place_ranking.cpp year_comparison.cpp)
list(APPEND SOI_TABLE_ANALYSIS_SOURCES place_rows.cpp place_standing.cpp)
list(TRANSFORM SOI_TABLE_ANALYSIS_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/")

# The table tool's sources but main.cpp: its executable's, and those of the
# fuzz targets that run its verbs in-process.
set(SOI_TABLE_SOURCES
  command_line.cpp verb_table.cpp verb_options.cpp verb_usage.cpp tool_version.cpp year_argument.cpp place_argument.cpp
  comparison_verbs.cpp analysis_verbs.cpp analysis_output.cpp table_source.cpp show.cpp
  synth.cpp synth_year_facts.cpp synth_geography.cpp synth_columns.cpp synth_value_model.cpp synth_state.cpp synth_csv.cpp
  table_record_verbs.cpp
  plain_output.cpp standard_output.cpp
  comparison_chart.cpp ranking_chart.cpp)
list(APPEND SOI_TABLE_SOURCES table_verb.cpp tidy_output.cpp states_verb.cpp where_verb.cpp column_walk.cpp)
list(TRANSFORM SOI_TABLE_SOURCES PREPEND "${CMAKE_CURRENT_LIST_DIR}/")
list(APPEND SOI_TABLE_SOURCES ${SOI_TABLE_FILE_SOURCES} ${SOI_TABLE_ANALYSIS_SOURCES})
set(SOI_TABLE_LIBRARIES fw_compare fw_locale_neutral soi_table_chart soi_table_digest)

# The charts of `--format svg`, a library of their own so that their geometry
# is tested without the tool around them; made once, whoever includes this.
if(NOT TARGET soi_table_chart)
  add_library(soi_table_chart STATIC)
  target_sources(soi_table_chart PRIVATE ${CMAKE_CURRENT_LIST_DIR}/chart/value_axis.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chart/svg_markup.cpp ${CMAKE_CURRENT_LIST_DIR}/chart/grouped_bars_svg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chart/ranked_bars_svg.cpp)
  target_sources(soi_table_chart PRIVATE ${CMAKE_CURRENT_LIST_DIR}/chart/tile_map_svg.cpp)
  target_include_directories(soi_table_chart PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(soi_table_chart PUBLIC fw_data)
endif()
