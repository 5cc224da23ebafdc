# add_precompiled_headers(<target> LINKS <libraries> HEADERS <headers>)
# A target that only holds a precompiled header for others to reuse.
function(add_precompiled_headers target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;HEADERS")
    file(CONFIGURE OUTPUT ${target}.cpp CONTENT "")
    add_library(${target} STATIC ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
    target_link_libraries(${target} PRIVATE ${arg_LINKS})
    target_precompile_headers(${target} PRIVATE ${arg_HEADERS})
endfunction()

set(CORE_HEADERS
    <algorithm> <array> <functional> <map> <memory> <optional> <span> <variant> <vector>
    <QByteArray> <QDate> <QDir> <QFile> <QHash> <QString> <QStringList> <QVariant>)
set(COMMON_HEADERS ${CORE_HEADERS}
    <QApplication> <QComboBox> <QDialog> <QKeyEvent> <QLabel> <QLineEdit> <QPointer> <QPushButton> <QTimer>
    <QTreeWidget>)
add_precompiled_headers(qt_core_headers LINKS Qt6::Core HEADERS ${CORE_HEADERS})
add_precompiled_headers(qt_headers LINKS Qt6::Widgets HEADERS ${COMMON_HEADERS})

# add_folder_library(<target> <folder> QT <components>... [PUBLIC <libraries>...] [PRIVATE <libraries>...])
# One static library of all code below the folder, with its layouts as resources. The Qt components are
# public, as the folder's headers name their classes; a target without Widgets knows no widget, by the
# linker. A file named Main.cpp is left for an executable.
function(add_folder_library target folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "QT;PUBLIC;PRIVATE")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    add_library(${target} STATIC ${sources})
    list(TRANSFORM arg_QT PREPEND Qt6:: OUTPUT_VARIABLE qt)
    target_link_libraries(${target} PUBLIC ${qt} ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    if(Widgets IN_LIST arg_QT)
        target_precompile_headers(${target} REUSE_FROM qt_headers)
    else()
        target_precompile_headers(${target} REUSE_FROM qt_core_headers)
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC ON)

    file(GLOB_RECURSE layouts CONFIGURE_DEPENDS ${folder}/*.ui)
    foreach(layout IN LISTS layouts)
        cmake_path(GET layout FILENAME name)
        set_source_files_properties(${layout} PROPERTIES QT_RESOURCE_ALIAS ${name})
    endforeach()
    if(layouts)
        qt_add_resources(${target} ${target}_layouts PREFIX /c_tolvane/layouts FILES ${layouts})
    endif()
endfunction()
