# Every layer of the program is one folder and one library. A layer's headers are included as
# "<folder>/File.h" through a folder in the build tree that holds nothing but a link to that layer's
# sources: a target sees the headers of the layers it links and no others, so an include of a layer
# above (or beside) it fails to build. A layer may be a subfolder of another ("extract/analysis"), included as
# "extract/analysis/File.h"; it sees its siblings only where it links them.
function(quillory_layer target folder)
    set(root ${CMAKE_BINARY_DIR}/layers/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()
