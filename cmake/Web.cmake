# The browser build (scripts/web): targets of the same names as the desktop build's, on the static
# libraries built from Debian's source packages into TAPMARCH_WEB_PREFIX, and the page itself.
set(TAPMARCH_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the libraries built for the browser")
set(TAPMARCH_PACK "" CACHE FILEPATH "tapmarch-pack of a desktop build (the packing runs on the build machine)")
set(TAPMARCH_WEB_FONT /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH "The CJK font to subset")
if(NOT TAPMARCH_WEB_PREFIX OR NOT TAPMARCH_PACK)
  message(FATAL_ERROR "the browser build needs -DTAPMARCH_WEB_PREFIX and -DTAPMARCH_PACK (scripts/web sets them)")
endif()

# -O2 rather than -O3: nearly as fast, and a smaller download.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# Exceptions are the game's error path between a few layers; emscripten turns them off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(P ${TAPMARCH_WEB_PREFIX})
function(tapmarch_web_target name)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
# Full paths: a -lSDL2_mixer would be taken for emscripten's downloadable port.
tapmarch_web_target(PkgConfig::SDL2 ${P}/lib/libSDL2_ttf.a ${P}/lib/libSDL2_image.a ${P}/lib/libSDL2_mixer.a
                    ${P}/lib/libSDL2.a ${P}/lib/libfreetype.a ${P}/lib/libpng16.a ${P}/lib/libz.a)
set_target_properties(PkgConfig::SDL2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${P}/include/SDL2)
tapmarch_web_target(PkgConfig::PUGIXML ${P}/lib/libpugixml.a)
tapmarch_web_target(PkgConfig::LIBZIP ${P}/lib/libzip.a ${P}/lib/libz.a)
tapmarch_web_target(PkgConfig::LIBDEFLATE ${P}/lib/libdeflate.a)
tapmarch_web_target(OpenSSL::Crypto ${P}/lib/libcrypto.a)
tapmarch_web_target(ZLIB::ZLIB ${P}/lib/libz.a)
tapmarch_web_target(nlohmann_json::nlohmann_json)
foreach(target PkgConfig::PUGIXML PkgConfig::LIBZIP PkgConfig::LIBDEFLATE OpenSSL::Crypto ZLIB::ZLIB nlohmann_json::nlohmann_json)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${P}/include)
endforeach()
# No fontconfig (the page ships its font), no libcurl (fetch), no threads (see docs/web.md).
tapmarch_web_target(PkgConfig::FONTCONFIG)
tapmarch_web_target(CURL::libcurl)
tapmarch_web_target(Threads::Threads)

# The browser's forms of the platform files that reach the network, the disk's durability, the
# desktop's browser and the frame loop.
function(tapmarch_use_web_platform_sources list_name)
  set(sources ${${list_name}})
  list(FILTER sources EXCLUDE REGEX "/src/platform/(HttpClient|ServerTimeQuery|SystemBrowser|StorageSync)\\.cpp$")
  file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
  set(${list_name} ${sources} ${web_sources} PARENT_SCOPE)
endfunction()

# The page: index.html/js/wasm, index.data with what the first frames need (settings, the
# loading screen, the version files, the subset font), and the bundles beside it under assets/,
# fetched by the version check on the first start and kept in the browser's storage after it.
function(tapmarch_add_web_page)
  set(out ${TAPMARCH_PACKAGED_DIR})
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  add_custom_command(
    OUTPUT ${out}/AssetBundles/Version.xml ${out}/AssetBundles/AssetBundleConfig.xml
    COMMAND ${TAPMARCH_PACK} --assets ${CMAKE_SOURCE_DIR}/assets --map ${CMAKE_SOURCE_DIR}/assets/BundleMap.txt
            --settings ${out}/settings.ini --out ${out}/AssetBundles
    DEPENDS ${TAPMARCH_PACK} ${asset_files} ${out}/settings.ini
    COMMENT "Packing assets/ into ${out}/AssetBundles" VERBATIM)
  # Only the characters the game can show: every text of the content and of the code.
  file(GLOB_RECURSE text_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.prefab ${CMAKE_SOURCE_DIR}/assets/*.xml
       ${CMAKE_SOURCE_DIR}/assets/*.csv ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  set(font ${CMAKE_BINARY_DIR}/font/tapmarch.ttf)
  add_custom_command(
    OUTPUT ${font}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/font_chars.py ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/font/chars.txt
    COMMAND pyftsubset ${TAPMARCH_WEB_FONT} --font-number=0 --text-file=${CMAKE_BINARY_DIR}/font/chars.txt
            --output-file=${font} --no-hinting --desubroutinize --layout-features=*
    DEPENDS ${text_files} ${CMAKE_SOURCE_DIR}/web/font_chars.py
    COMMENT "Subsetting the font to the game's characters" VERBATIM)
  add_custom_target(tapmarch_web_files DEPENDS ${out}/AssetBundles/Version.xml ${font})
  add_dependencies(tapmarch_web_files tapmarch_settings tapmarch_builtin_assets)

  # SDL's audio needs these two; without them main() fails and the page stays black. (A file, as
  # the build tools would take the "$" for a variable.)
  set(library_funcs ${CMAKE_BINARY_DIR}/library_funcs.json)
  file(WRITE ${library_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  set_target_properties(tapmarch PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html;${CMAKE_SOURCE_DIR}/web/pre.js;${out}/AssetBundles/Version.xml;${font}")
  add_dependencies(tapmarch tapmarch_web_files)
  target_link_options(tapmarch PRIVATE
    -sFETCH=1 -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -sMINIFY_HTML=0
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
    "SHELL:-s EXPORTED_FUNCTIONS=[\"_main\",\"_tapmarch_automation\",\"_tapmarch_page_visible\"]"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[\"ccall\"]"
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${out}/settings.ini@/assets/settings.ini"
    "SHELL:--preload-file ${out}/BuiltIn@/assets/BuiltIn"
    "SHELL:--preload-file ${out}/AssetBundles/Version.xml@/assets/AssetBundles/Version.xml"
    "SHELL:--preload-file ${out}/AssetBundles/AssetBundleConfig.xml@/assets/AssetBundles/AssetBundleConfig.xml"
    "SHELL:--preload-file ${font}@/assets/Fonts/tapmarch.ttf")
endfunction()
